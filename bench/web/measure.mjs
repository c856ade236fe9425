// The web page's figures, in a real headless Chromium on this machine:
//   - the download: detective.js, .wasm and .data (and the page), as they are
//     and gzipped (level 9, as a static host would serve them compressed);
//   - the time from navigation to the title's first frame drawn, with an
//     empty cache each time (a new browser context in a browser already
//     running) and with a warm one;
//   - frames per second on the busy scene: case 1's search with its waving
//     water, objects flying home and the hint's sparkle, on the live page
//     (requestAnimationFrame, real time, 1024 x 768);
//   - served by the page's own server (hosts/web/serve.py, the build's
//     compressed copies): the bytes a first visit takes (the page, and the
//     service worker's copies), the bytes a second visit takes, and the
//     navigation to the first frame with the server stopped (the worker's
//     copies alone).
//   node bench/web/measure.mjs [--page build-web/web] [--browser /usr/bin/chromium] [--runs 10]
// Uses the browser driver that tests/web installs (npm ci there).
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { createRequire } from 'node:module';

const here = path.dirname(new URL(import.meta.url).pathname);
const root = path.resolve(here, '../..');
const args = process.argv.slice(2);
const opt = { page: path.join(root, 'build-web/web'), browser: '/usr/bin/chromium', runs: 10 };
for (let i = 0; i < args.length; ++i) {
  if (args[i] === '--page') opt.page = args[++i];
  else if (args[i] === '--browser') opt.browser = args[++i];
  else if (args[i] === '--runs') opt.runs = Number(args[++i]);
}
opt.page = path.resolve(opt.page);  // the server below compares absolute paths
const require = createRequire(path.join(root, 'tests/web/package.json'));
const puppeteer = require('puppeteer-core');

const kb = (n) => `${(n / 1024).toFixed(0)} KB`;
const mb = (n) => `${(n / 1048576).toFixed(2)} MB`;
const load = () => os.loadavg().map((l) => l.toFixed(1)).join(' ');
console.log(`load average at the start: ${load()} (${os.cpus().length} cores)`);

// ---- the download
let raw = 0, gz = 0, br = 0;
for (const f of ['index.html', 'detective.js', 'detective.wasm', 'detective.data']) {
  const bytes = fs.readFileSync(path.join(opt.page, f));
  const z = zlib.gzipSync(bytes, { level: 9 }).length;
  const b = fs.existsSync(path.join(opt.page, `${f}.br`)) ? fs.statSync(path.join(opt.page, `${f}.br`)).size : bytes.length;
  raw += bytes.length;
  gz += z;
  br += b;
  console.log(`${f.padEnd(16)} ${kb(bytes.length).padStart(9)}   gzip ${kb(z).padStart(9)}   brotli (as built) ${kb(b).padStart(9)}`);
}
console.log(`${'in all'.padEnd(16)} ${mb(raw).padStart(9)}   gzip ${mb(gz).padStart(9)}   brotli (as built) ${mb(br).padStart(9)}`);

// ---- a server like any static host (no compression: 127.0.0.1 is not the bottleneck)
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };
const server = http.createServer((req, res) => {
  const name = new URL(req.url, 'http://x').pathname.replace(/^\/+/, '') || 'index.html';
  const file = path.join(opt.page, path.normalize(name));
  if (!file.startsWith(path.resolve(opt.page)) || !fs.existsSync(file)) { res.writeHead(404); res.end(); return; }
  res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'max-age=3600' });
  fs.createReadStream(file).pipe(res);
});
await new Promise((r) => server.listen(0, '127.0.0.1', r));
const base = `http://127.0.0.1:${server.address().port}/`;

// Each measurement in a browser of its own, with a fresh profile: a headless
// browser that has opened and closed dozens of WebGL pages was once seen to
// leave the next page without frames.
const profiles = [];
async function launch() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'detective-bench-'));
  profiles.push(profile);
  const flags = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-first-run', '--disable-background-networking',
                 '--disable-component-update', '--disable-sync', '--mute-audio', `--user-data-dir=${profile}`, '--window-size=1024,768'];
  if (process.getuid() === 0) flags.push('--no-sandbox');
  return puppeteer.launch({ executablePath: opt.browser, headless: true, args: flags });
}

const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };
// A new tab in the context, in front (a page behind another is hidden and draws nothing).
async function firstFrame(context) {
  const page = await context.newPage();
  await page.bringToFront();
  await page.setViewport({ width: 1024, height: 768, deviceScaleFactor: 1 });
  page.on('pageerror', (e) => console.log('page error:', String(e)));
  await page.goto(base);
  try {
    await page.waitForFunction(() => window.detective && window.detective.firstFrameMs > 0, { timeout: 60000, polling: 5 });
  } catch (e) {
    const state = await page.evaluate(async () => JSON.stringify({ hidden: document.hidden, failed: window.detective && window.detective.failed,
      started: !!(window.detective && window.detective.gameTime), frames: window.detective && window.detective.frames && window.detective.frames(),
      ran: !!(window.Module && window.Module.calledRun), fill: document.getElementById('fill').style.width,
      raf: await new Promise((r) => { requestAnimationFrame(() => r('fires')); setTimeout(() => r('silent'), 2000); }) }));
    throw new Error(`no first frame in 60 s: ${state}`);
  }
  const ms = await page.evaluate(() => window.detective.firstFrameMs);
  await page.close();
  return ms;
}

// ---- navigation to the first title frame
const cold = [], warm = [];
for (let i = 0; i < opt.runs; ++i) {
  // A browser already running, its GPU process started, as a visitor's is.
  const browser = await launch();
  const blank = await browser.newPage();
  await blank.evaluate(() => document.createElement('canvas').getContext('webgl') !== null);
  await blank.close();
  const context = await browser.createBrowserContext();
  cold.push(await firstFrame(context));
  warm.push(await firstFrame(context));  // the same context again: its cache holds the files now
  await context.close();
  await browser.close();
}
const f = (xs) => `median ${median(xs).toFixed(0)} ms (${Math.min(...xs).toFixed(0)}-${Math.max(...xs).toFixed(0)})`;
console.log(`navigation to the title's first frame, empty cache: ${f(cold)}; warm cache: ${f(warm)} (${opt.runs} runs each)`);

// ---- frames per second on the busy scene
let browser = await launch();
const page = await browser.newPage();
await page.bringToFront();
await page.setViewport({ width: 1024, height: 768, deviceScaleFactor: 1, hasTouch: true });
// A player who has seen the how-to-play card (at a first visit it holds the game).
await page.evaluateOnNewDocument(() => { if (location.protocol === 'http:') localStorage.setItem('detective/how-to-play-seen', '1'); });
await page.goto(base);
// (gameTime comes with the program, once the content has arrived and been checked)
await page.waitForFunction(() => window.detective && window.detective.gameTime && window.detective.gameTime() > 1.0, { timeout: 60000 });
const cdp = await page.createCDPSession();
async function tap(x, y) {
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y: 768 - y, id: 0 }] });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
await tap(418, 348);   // Play
await sleep(1000);
await tap(509, 530);   // card 1
await sleep(1000);
const objects = [[619.8, 549.6], [546.9, 628.5], [996.3, 572.6], [802.5, 546.6]];
const start = await page.evaluate(() => ({ frames: window.detective.frames(), at: performance.now(), game: window.detective.gameTime() }));
for (const [x, y] of objects) {  // each object flies home over 1.1 s while the water waves
  await tap(x, y);
  await sleep(1000);
}
const end = await page.evaluate(() => ({ frames: window.detective.frames(), at: performance.now(), game: window.detective.gameTime() }));
const seconds = (end.at - start.at) / 1000;
console.log(`busy scene (case 1's search, objects flying home): ${((end.frames - start.frames) / seconds).toFixed(1)} frames per second ` +
            `over ${seconds.toFixed(1)} s (game time ${(end.game - start.game).toFixed(2)} s)`);
await page.screenshot({ path: path.join(os.tmpdir(), 'detective-bench-busy.png') });
await page.close();
await browser.close();

// ---- the same scene drawn as fast as it goes: the page's test switch steps
// frames of 1/60 s back to back, and a one-pixel read-back at the end waits
// until the browser has drawn every one of them.
browser = await launch();
const fast = await browser.newPage();
await fast.bringToFront();
await fast.setViewport({ width: 1024, height: 768, deviceScaleFactor: 1, hasTouch: true });
await fast.goto(`${base}?test`);
await fast.waitForFunction(() => window.detective && typeof window.detective.step === 'function', { timeout: 60000 });
const fcdp = await fast.createCDPSession();
async function ftap(x, y) {
  await fcdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y: 768 - y, id: 0 }] });
  await fcdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}
const fstep = (n) => fast.evaluate((k) => window.detective.step(k), n);
await fstep(120); await ftap(418, 348);   // Play at 2.0 s
await fstep(60); await ftap(509, 530);    // card 1 at 3.0 s
await fstep(60);
const costs = [];
for (const [x, y] of objects) {
  await ftap(x, y);
  costs.push(await fast.evaluate(() => {
    const gl = document.getElementById('canvas').getContext('webgl');
    const px = new Uint8Array(4);
    const t0 = performance.now();
    window.detective.step(60);
    gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, px);
    return (performance.now() - t0) / 60;
  }));
}
console.log(`the same, drawn back to back: ${costs.map((c) => c.toFixed(2)).join(', ')} ms a frame ` +
            `(${(1000 / median(costs)).toFixed(0)} frames per second at the median)`);

await browser.close();
server.close();

// ---- a first visit, a second and an offline one, served by the page's own
// server, whose log gives the bytes of each answer's body
const served = [];
let site = spawn('python3', [path.join(root, 'hosts/web/serve.py'), '--port', '0', '--dir', opt.page], { stdio: ['ignore', 'pipe', 'pipe'] });
site.stderr.on('data', (d) => {
  for (const m of String(d).matchAll(/"GET (\S+) [^"]*" (\d+) (\d+) (\S+)/g)) served.push({ url: m[1], bytes: Number(m[3]), encoding: m[4] });
});
const siteBase = await new Promise((resolve, reject) => {
  const timer = setTimeout(() => reject(new Error('serve.py did not start')), 15000);
  site.stdout.on('data', (d) => { const m = /http:\/\/127\.0\.0\.1:\d+\//.exec(String(d)); if (m) { clearTimeout(timer); resolve(m[0]); } });
});
const sum = (from) => served.slice(from).reduce((n, r) => n + r.bytes, 0);
const which = (from) => served.slice(from).map((r) => `${r.url.replace(/\?v=.*/, '')} ${kb(r.bytes)}${r.encoding === 'identity' ? '' : ` (${r.encoding})`}`).join(', ');
// Until the server has sent nothing for half a second (at most 10 s).
async function quiet() {
  for (let i = 0, n = -1; i < 40 && n !== served.length; ++i) { n = served.length; await sleep(500); }
}
browser = await launch();
const context = browser.defaultBrowserContext();
let visit = await context.newPage();
await visit.setViewport({ width: 1024, height: 768, deviceScaleFactor: 1 });
await visit.goto(siteBase);
await visit.waitForFunction(() => window.detective && window.detective.firstFrameMs > 0, { timeout: 60000 });
await visit.waitForFunction(async () => (await navigator.serviceWorker.ready).active.state === 'activated', { timeout: 60000 });
await quiet();
const first = served.length;
console.log(`a first visit takes ${mb(sum(0))} (the page and the service worker's copies): ${which(0)}`);
await visit.goto(siteBase);
await visit.waitForFunction(() => window.detective && window.detective.firstFrameMs > 0, { timeout: 60000 });
await quiet();
const second = served.slice(first).filter((r) => r.url !== '/sw.js');
console.log(`a second visit takes ${kb(second.reduce((n, r) => n + r.bytes, 0))} of the page's files ` +
            `(${second.length} asked for), and the worker's own check for a new build ${which(first) || 'nothing'}`);
await visit.close();
site.kill('SIGTERM');
await new Promise((r) => site.on('exit', r));
const offline = [];
for (let i = 0; i < opt.runs; ++i) {
  const page = await context.newPage();
  await page.bringToFront();
  await page.setViewport({ width: 1024, height: 768, deviceScaleFactor: 1 });
  await page.goto(siteBase);
  await page.waitForFunction(() => window.detective && window.detective.firstFrameMs > 0 && !window.detective.failed, { timeout: 60000 });
  offline.push(await page.evaluate(() => window.detective.firstFrameMs));
  await page.close();
}
console.log(`navigation to the title's first frame offline (the server stopped, the worker's copies): ${f(offline)} (${opt.runs} runs)`);
console.log(`load average at the end: ${load()}`);
await browser.close();
for (const p of profiles) fs.rmSync(p, { recursive: true, force: true });
