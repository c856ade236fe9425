// The web page installed, played offline and updated, in a real headless
// Chromium, the page served by its own server (hosts/web/serve.py):
//   - what the server sends: the compressed copy the browser takes, with
//     Content-Encoding and Vary, the types, immutable caching for versioned
//     addresses and none for index.html and the worker, 304 when unchanged;
//   - installable: Chromium's own check (Page.getInstallabilityErrors)
//     finds nothing wanting once the service worker runs;
//   - offline: with the server stopped, a reload reaches the title and plays
//     case 1's first objects from the worker's copies, frame for frame and
//     line for line as it played online;
//   - a new build on the server: the open game and its reloads keep the old
//     files while the new worker waits; once the old tab is closed the next
//     visit has every new file and none of the old, and the old copies are gone;
//   - damaged content (cut short, a byte changed, another build's) stops the
//     page with its message before the game starts;
//   - no worker where none is asked for (?test) or the browser has none.
// The pages run with ?test (&worker where the worker is wanted): frames are
// stepped here, 1/60 s each; waits on the wall clock are for the browser's
// own tasks, each bounded.
//
//   node offline.mjs --page build-web/web --server hosts/web/serve.py --maker hosts/web/make_page.mjs
//       [--out DIR] [--browser /usr/bin/chromium]
// Exit 0 when every check holds, 1 when one fails, 77 as play.mjs.

import { spawn, spawnSync } from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

import { driver, fail, failures, finish, missing, needs, note, openGame, parseScript, playSteps, serve, timeline,
         waitFor, withBrowser } from './harness.mjs';

const args = process.argv.slice(2);
const opt = { browser: '/usr/bin/chromium' };
for (let i = 0; i < args.length; ++i) {
  const a = args[i];
  const next = () => args[++i];
  if (a === '--page') opt.page = next();
  else if (a === '--server') opt.server = next();
  else if (a === '--maker') opt.maker = next();
  else if (a === '--out') opt.out = next();
  else if (a === '--browser') opt.browser = next();
  else { console.error(`offline.mjs: unknown option ${a}`); process.exit(2); }
}
const puppeteer = await needs(opt);
if (!opt.server || !fs.existsSync(opt.server)) missing(`no page server at ${opt.server}`);
if (!opt.maker || !fs.existsSync(opt.maker)) missing(`no page maker at ${opt.maker}`);
if (!fs.existsSync(path.join(path.dirname(opt.maker), 'node_modules', 'workbox-build'))) missing('the page maker\'s Workbox is not installed (tools/install-deps.sh web)');
if (!fs.existsSync(path.join(opt.page, 'sw.js'))) missing(`the page in ${opt.page} has no service worker (an old build?)`);
const out = opt.out || fs.mkdtempSync(path.join(os.tmpdir(), 'detective-web-offline-'));
fs.mkdirSync(out, { recursive: true });
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'detective-web-sites-'));

// ------------------------------------------------------------------ the server

// serve.py on `dir` (port 0: a free one); stop() ends it and waits, bounded.
async function startServer(dir, port = 0) {
  const child = spawn('python3', [opt.server, '--port', String(port), '--dir', dir, '--quiet'], { stdio: ['ignore', 'pipe', 'inherit'] });
  const found = await new Promise((resolve) => {
    const timer = setTimeout(() => resolve(0), 15000);
    let text = '';
    child.stdout.on('data', (d) => {
      text += d;
      const m = /http:\/\/127\.0\.0\.1:(\d+)\//.exec(text);
      if (m) { clearTimeout(timer); resolve(Number(m[1])); }
    });
    child.on('exit', () => { clearTimeout(timer); resolve(0); });
  });
  if (!found) { child.kill(); throw new Error(`serve.py did not start on ${dir}`); }
  const stop = () => new Promise((resolve) => {
    if (child.exitCode !== null || child.signalCode !== null) return resolve();
    const timer = setTimeout(resolve, 5000);
    child.on('exit', () => { clearTimeout(timer); resolve(); });
    child.kill('SIGTERM');
  });
  return { port: found, base: `http://127.0.0.1:${found}/`, stop };
}

function get(url, headers = {}) {
  return new Promise((resolve, reject) => {
    http.get(url, { headers }, (res) => {
      const parts = [];
      res.on('data', (d) => parts.push(d));
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(parts) }));
    }).on('error', reject);
  });
}
const decoded = (r) => (r.headers['content-encoding'] === 'br' ? zlib.brotliDecompressSync(r.body)
  : r.headers['content-encoding'] === 'gzip' ? zlib.gunzipSync(r.body) : r.body);

// What the build wrote into a page's index.html.
const buildOf = (dir) => JSON.parse(/var build = (\{.*\});/.exec(fs.readFileSync(path.join(dir, 'index.html'), 'utf8'))[1]);

async function headers(site) {
  const build = buildOf(opt.page);
  const file = (name) => fs.readFileSync(path.join(opt.page, name));
  const versioned = (name) => `${name}?v=${build.files[name]}`;
  const etag = (await get(`${site.base}sw.js`, { 'Accept-Encoding': 'gzip' })).headers.etag;
  const cases = [
    { what: 'the page, to a browser that takes brotli', url: '', ask: { 'Accept-Encoding': 'gzip, deflate, br' },
      status: 200, type: /^text\/html/, encoding: 'br', cache: /^no-cache$/, body: file('index.html') },
    { what: 'the program, versioned, to one that takes gzip', url: versioned('detective.wasm'), ask: { 'Accept-Encoding': 'gzip' },
      status: 200, type: /^application\/wasm$/, encoding: 'gzip', cache: /max-age=31536000.*immutable/, body: file('detective.wasm') },
    { what: 'the content, versioned, to one that takes none', url: versioned('detective.data'), ask: {},
      status: 200, type: /^application\/octet-stream$/, encoding: undefined, cache: /immutable/, body: file('detective.data') },
    { what: 'the service worker', url: 'sw.js', ask: { 'Accept-Encoding': 'br;q=0, gzip' },
      status: 200, type: /^text\/javascript/, encoding: 'gzip', cache: /^no-cache$/, body: file('sw.js') },
    { what: 'the app manifest', url: 'manifest.webmanifest', ask: { 'Accept-Encoding': 'gzip' },
      status: 200, type: /^application\/manifest\+json$/, encoding: 'gzip', cache: /^no-cache$/, body: file('manifest.webmanifest') },
    { what: 'the worker again, unchanged', url: 'sw.js', ask: { 'Accept-Encoding': 'gzip', 'If-None-Match': etag }, status: 304 },
    { what: 'an address whose version is not the file\'s', url: 'detective.data?v=0123456789abcdef', ask: {}, status: 404 },
    { what: 'a compressed copy asked for by its own name', url: 'detective.js.gz', ask: {}, status: 404 },
  ];
  const failed = failures.length;
  for (const c of cases) {
    const r = await get(site.base + c.url, c.ask);
    const h = r.headers;
    const wrong = [];
    if (r.status !== c.status) wrong.push(`status ${r.status}`);
    if (c.status === 200) {
      if (!c.type.test(h['content-type'] || '')) wrong.push(`Content-Type ${h['content-type']}`);
      if (h['content-encoding'] !== c.encoding) wrong.push(`Content-Encoding ${h['content-encoding']}`);
      if (h.vary !== 'Accept-Encoding') wrong.push(`Vary ${h.vary}`);
      if (!c.cache.test(h['cache-control'] || '')) wrong.push(`Cache-Control ${h['cache-control']}`);
      if (!decoded(r).equals(c.body)) wrong.push('a body that is not the file');
    }
    if (wrong.length) fail(`served ${c.what} (/${c.url}): ${wrong.join(', ')}`);
  }
  if (failures.length === failed) note(`ok: the server's answers: ${cases.map((c) => c.what).join('; ')}`);
}

// ------------------------------------------------------------------ playing

const firstObjects = ['at 2.0 tap 418 348', 'at 3.0 tap 509 530', 'at 4.0 tap 619.8 549.6', 'at 5.5 tap 546.9 628.5'].join('\n');
const GAME_KINDS = /^(sound|command|log|scene) /;

// From the title: Play, case 1's card and its first two objects; the game's
// lines and the frame at 7 s (after both objects flew home).
async function playFirstObjects(page, shot) {
  const cdp = await page.createCDPSession();
  await playSteps(page, cdp, timeline(parseScript(firstObjects), [{ time: 7.0 }]), () => driver(page, cdp).shoot(shot));
  const lines = (await page.evaluate(() => window.detective.trace.slice())).filter((l) => GAME_KINDS.test(l.slice(l.indexOf(' ') + 1)));
  return { lines, frame: fs.readFileSync(shot) };
}

// The versions of the page's files this page was given (the ?v= of each address it fetched).
const versionsIn = (page) => page.evaluate(() => [...new Set(performance.getEntriesByType('resource').map((e) => e.name)
  .filter((n) => /\/detective\.\w+\?v=/.test(n)).map((n) => n.replace(/^.*\//, '')))]);
const registration = (page) => page.evaluate(async () => {
  const r = await navigator.serviceWorker.getRegistration();
  return r ? { active: !!r.active && r.active.state, waiting: !!r.waiting } : null;
});

// The next build: a changed comment in the content's manifest (the game
// plays the same), the program with a line more, made into a page again by
// the build's own step (its index.html, worker and compressed copies).
function nextBuild(from, to) {
  fs.cpSync(from, to, { recursive: true });
  const js = fs.readFileSync(path.join(to, 'detective.js'), 'utf8');
  const m = /"filename":"\/assets\/manifest\.txt","start":(\d+),"end":(\d+)/.exec(js);
  if (!m) throw new Error('detective.js does not say where the manifest lies in detective.data');
  const data = fs.readFileSync(path.join(to, 'detective.data'));
  const text = data.subarray(Number(m[1]), Number(m[2])).toString('latin1');
  const comment = Number(m[1]) + /# [A-Za-z]/.exec(text).index + 2;
  data[comment] = data[comment] === 0x41 ? 0x42 : 0x41;
  fs.writeFileSync(path.join(to, 'detective.data'), data);
  fs.appendFileSync(path.join(to, 'detective.js'), '\n// the next build\n');
  const made = spawnSync(process.execPath, [opt.maker, '--page', to], { encoding: 'utf8' });
  if (made.status !== 0) throw new Error(`make_page.mjs on the next build: ${made.stderr}`);
}

async function installedOfflineUpdated(browser) {
  const site = path.join(scratch, 'site'), next = path.join(scratch, 'next');
  fs.cpSync(opt.page, site, { recursive: true });
  nextBuild(opt.page, next);
  const old = buildOf(site), neu = buildOf(next);
  const oldVersions = Object.entries(old.files).map(([n, v]) => `${n}?v=${v}`);
  const newVersions = Object.entries(neu.files).map(([n, v]) => `${n}?v=${v}`);
  const errors = [];
  const watch = (page) => {
    page.on('pageerror', (e) => errors.push(String(e)));
    page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
    return page;
  };
  // The default context: Chromium's check calls a page in an off-the-record one not installable.
  const context = browser.defaultBrowserContext();
  let server = await startServer(site);
  await headers(server);
  const url = `${server.base}?test&worker`;
  try {
    let page = watch(await context.newPage());
    if (!(await openGame(page, url, 'the first visit'))) return;
    const online = await playFirstObjects(page, path.join(out, 'online-7.0.png'));
    if (!online.lines.some((l) => l.endsWith(' scene level1'))) fail(`online, case 1 did not open: ${online.lines.join(' | ')}`);
    if (!(await waitFor(page, async () => (await navigator.serviceWorker.ready).active.state === 'activated',
                        'the service worker was not running after the first visit', 30000))) return;

    const cdp = await page.createCDPSession();
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    if (installabilityErrors.length) fail(`Chromium says the page cannot be installed: ${JSON.stringify(installabilityErrors)}`);
    else note('ok: installable: Chromium\'s check finds nothing wanting');

    // Offline: nothing answers at the page's address any more.
    await server.stop();
    if (!(await openGame(page, url, 'the offline reload'))) return;
    const offline = await playFirstObjects(page, path.join(out, 'offline-7.0.png'));
    const same = online.lines.length === offline.lines.length && online.lines.every((l, i) => l === offline.lines[i]);
    if (!same) fail(`offline, the game's lines part from the online ones: ${offline.lines.join(' | ')}`);
    if (!offline.frame.equals(online.frame)) fail(`offline, the frame at 7 s is not the online one (both in ${out})`);
    if (same && offline.frame.equals(online.frame))
      note(`ok: offline, the reload played case 1's first objects as online (${offline.lines.length} lines, the same frame at 7 s)`);

    // A new build on the server, at the same address.
    fs.cpSync(next, site, { recursive: true, force: true });
    server = await startServer(site, server.port);
    if (!(await openGame(page, url, 'the visit after the new build'))) return;
    await page.evaluate(() => window.detective.step(1));
    await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update().catch(() => {}));
    if (!(await waitFor(page, async () => !!(await navigator.serviceWorker.getRegistration()).waiting,
                        'the new build\'s worker was not installed', 30000))) return;
    if (!(await openGame(page, url, 'a reload while the new worker waits'))) return;
    await page.evaluate(() => window.detective.step(1));
    const waiting = await versionsIn(page);
    if (waiting.some((v) => !oldVersions.includes(v)) || oldVersions.some((v) => !waiting.includes(v)))
      fail(`while the new worker waits, the open game was given ${waiting.join(', ')}; its own are ${oldVersions.join(', ')}`);

    // The old tab closed: the next visit is the new build, whole.
    await page.close();
    let got = [];
    for (let attempt = 0; attempt < 20; ++attempt) {
      page = watch(await context.newPage());
      if (!(await openGame(page, url, 'the visit after the old tab closed'))) return;
      await page.evaluate(() => window.detective.step(1));
      got = await versionsIn(page);
      const whole = (set) => set.every((v) => got.includes(v)) && got.every((v) => set.includes(v));
      if (!whole(oldVersions) && !whole(newVersions)) { fail(`a visit was given a mix of two builds: ${got.join(', ')}`); return; }
      if (whole(newVersions)) break;
      await page.close();  // the new worker has not taken over yet: the old build, whole
      page = null;
      await new Promise((r) => setTimeout(r, 250));
    }
    if (!page) { fail(`the new build never took over: ${got.join(', ')}`); return; }
    const index = await page.evaluate(() => document.documentElement.outerHTML);
    const kept = await page.evaluate(async () => {
      const urls = [];
      for (const name of await caches.keys()) for (const r of await (await caches.open(name)).keys()) urls.push(r.url);
      return urls;
    });
    const left = kept.filter((u) => oldVersions.some((v) => u.endsWith(v) && !newVersions.includes(v)));
    if (!index.includes(neu.content.sha256)) fail('the new build\'s files came under the old index.html');
    else if (left.length) fail(`the old build's copies are still kept: ${left.join(', ')}`);
    else if (await page.evaluate(() => window.detective.failed)) fail(`the new build says: ${await page.evaluate(() => window.detective.failed)}`);
    else note(`ok: a new build: kept off the open game and its reloads while its worker waited, then taken whole (${got.length} versioned files and index.html), the old copies gone`);
    await page.close();
  } finally {
    await server.stop();
    if (errors.length) fail(`the pages reported errors: ${errors.slice(0, 5).join(' | ')}`);
  }
}

// ------------------------------------------------------------------ damaged content

const sha256 = (bytes) => crypto.createHash('sha256').update(bytes).digest('hex');
const damages = [
  { what: 'a content file cut short', damage: (d) => d.subarray(0, d.length >> 1), says: /arrived damaged \(\d+ bytes of \d+\)/ },
  { what: 'a content file with one byte changed', damage: (d) => { const c = Buffer.from(d); c[c.length >> 1] ^= 0xff; return c; },
    says: /arrived damaged \(its checksum is not the one built\)/ },
  // Written into index.html as if built so: only the program's own record of its content tells.
  { what: 'the content of another build', damage: (d) => Buffer.concat([d, Buffer.alloc(16)]), restamp: true, says: /two different builds/ },
];

async function damaged(browser) {
  for (const c of damages) {
    const dir = fs.mkdtempSync(path.join(scratch, 'damaged-'));
    fs.cpSync(opt.page, dir, { recursive: true });
    const data = c.damage(fs.readFileSync(path.join(dir, 'detective.data')));
    fs.writeFileSync(path.join(dir, 'detective.data'), data);
    if (c.restamp) {
      const index = path.join(dir, 'index.html');
      const build = buildOf(dir);
      build.content = { size: data.length, sha256: sha256(data) };
      fs.writeFileSync(index, fs.readFileSync(index, 'utf8').replace(/var build = \{.*\};/, `var build = ${JSON.stringify(build)};`));
    }
    // A plain static host: whatever file it has, under any address.
    const server = await serve(dir);
    const context = await browser.createBrowserContext();
    try {
      const page = await context.newPage();
      await page.goto(`http://127.0.0.1:${server.address().port}/?test`);
      if (!(await waitFor(page, () => window.detective && window.detective.failed, `${c.what}: the page said nothing`, 30000))) continue;
      const said = await page.evaluate(() => document.getElementById('message').textContent);
      const started = await page.evaluate(() => !!(window.detective.trace && window.detective.trace.length) || typeof window.detective.step === 'function');
      if (!/^The game could not be loaded: /.test(said) || !c.says.test(said)) fail(`${c.what}: the page says "${said}"`);
      else if (started) fail(`${c.what}: the game started all the same`);
      else note(`ok: ${c.what}: "${said}"`);
      if (c === damages[0]) await page.screenshot({ path: path.join(out, 'damaged.png') });
    } finally {
      await context.close();
      server.close();
    }
  }
}

// ------------------------------------------------------------------ no worker

async function noWorker(browser, base) {
  const cases = [
    { what: 'the test page', query: '?test', hide: false },
    { what: 'a browser without service workers', query: '?test&worker', hide: true },
  ];
  for (const c of cases) {
    const context = await browser.createBrowserContext();
    try {
      const page = await context.newPage();
      const errors = [];
      page.on('pageerror', (e) => errors.push(String(e)));
      if (c.hide) await page.evaluateOnNewDocument(() => { Object.defineProperty(Navigator.prototype, 'serviceWorker', { get: () => undefined }); });
      if (!(await openGame(page, base + c.query, c.what))) continue;
      await page.evaluate(() => window.detective.step(2));
      const drawn = await page.evaluate(() => window.detective.firstFrameMs > 0 && !window.detective.failed);
      // A registration would be there well within this (bounded: a slow one only lets the check pass).
      const registered = !c.hide && await page.evaluate(() => Promise.race([
        navigator.serviceWorker.ready.then(() => true), new Promise((r) => setTimeout(() => r(false), 3000))]));
      if (!drawn || errors.length) fail(`${c.what}: the game did not play (${errors.join(' | ')})`);
      else if (registered) fail(`${c.what}: a service worker was registered`);
      else note(`ok: ${c.what}: the game plays, with no service worker`);
    } finally {
      await context.close();
    }
  }
}

try {
  await withBrowser(puppeteer, opt, async (browser, base) => {
    await installedOfflineUpdated(browser);
    await damaged(browser);
    await noWorker(browser, base);
  });
} catch (e) {
  fail(`the test stopped: ${e.stack || e}`);
} finally {
  fs.rmSync(scratch, { recursive: true, force: true });
}
finish(out);
