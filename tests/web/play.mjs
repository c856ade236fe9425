// Plays a script of the desktop's scripted mode in the web page, in a real
// headless Chromium, as touches at the same design coordinates, and checks the
// page against the scripted mode itself:
//   - the game's sounds, commands, log lines and scenes, in order and at the
//     same game times as in the scripted mode's trace;
//   - screenshots of the page against the scripted mode's of the same moments;
//   - (--lifecycle) the page hidden and shown: the game and its sounds pause
//     and resume; the WebGL context lost and restored: the frame comes back;
//   - (--live) the page without its test switch: the frame loop runs on
//     requestAnimationFrame and the game time is the time measured.
// The page runs with ?test: its frames are stepped here, 1/60 s each.
//
//   node play.mjs --page build-web/web --detective build/hosts/desktop/detective
//       --script tests/cases/scripts/case1_solved.txt [--shot 0.9:title] [--lifecycle] [--live]
//       [--out DIR] [--browser /usr/bin/chromium]
// Exit 0 when every check holds, 1 when one fails (each failure is named),
// 77 when what it needs is missing (no browser, no page, no driver) unless
// DETECTIVE_WEB_REQUIRED is set, when that is a failure too.

import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';

const args = process.argv.slice(2);
const opt = { shots: [], lifecycle: false, live: false, browser: '/usr/bin/chromium' };
for (let i = 0; i < args.length; ++i) {
  const a = args[i];
  const next = () => args[++i];
  if (a === '--page') opt.page = next();
  else if (a === '--detective') opt.detective = next();
  else if (a === '--script') opt.script = next();
  else if (a === '--shot') opt.shots.push(next());
  else if (a === '--out') opt.out = next();
  else if (a === '--browser') opt.browser = next();
  else if (a === '--lifecycle') opt.lifecycle = true;
  else if (a === '--live') opt.live = true;
  else { console.error(`play.mjs: unknown option ${a}`); process.exit(2); }
}

const required = !!process.env.DETECTIVE_WEB_REQUIRED;
function missing(what) {
  console.log(`${required ? 'FAIL' : 'SKIP'}: ${what}`);
  process.exit(required ? 1 : 77);
}
if (!opt.page || !fs.existsSync(path.join(opt.page, 'detective.wasm'))) missing(`no web page in ${opt.page} (build it with tools/web.sh --build-only)`);
if (!fs.existsSync(opt.browser)) missing(`no browser at ${opt.browser} (tools/install-deps.sh webtest)`);
if (!opt.detective || !fs.existsSync(opt.detective)) missing(`no desktop program at ${opt.detective}`);
let puppeteer, PNG;
try {
  puppeteer = (await import('puppeteer-core')).default;
  PNG = (await import('pngjs')).PNG;
} catch (e) {
  missing(`the browser driver is not installed (npm ci in tests/web): ${e.message}`);
}

const out = opt.out || fs.mkdtempSync(path.join(os.tmpdir(), 'detective-web-'));
fs.mkdirSync(out, { recursive: true });
const failures = [];
const fail = (what) => { failures.push(what); console.log(`FAIL: ${what}`); };
const note = (what) => console.log(what);

// ------------------------------------------------------------------ the script

const frameOf = (seconds) => Math.round(seconds * 60);
const dragSteps = 10;

function parseScript(text) {
  const events = [];
  text.split('\n').forEach((raw, n) => {
    const line = raw.replace(/#.*/, '').trim();
    if (!line) return;
    const w = line.split(/\s+/);
    if (w[0] !== 'at' || w.length < 3) throw new Error(`script line ${n + 1}: ${raw}`);
    const numbers = w.slice(3).map(Number);
    events.push({ time: Number(w[1]), kind: w[2], n: numbers });
  });
  return events;
}

// The scripted mode's timeline: screenshots first at a frame, then the script in its order.
function timeline(events, shots) {
  const steps = [];
  let order = 0;
  shots.forEach((s, i) => steps.push({ frame: Math.max(1, frameOf(s.time)), order: order++, what: 'shot', shot: i }));
  for (const e of events) {
    const f = frameOf(e.time);
    const [x, y, x1, y1] = e.n;
    switch (e.kind) {
      case 'tap':
        steps.push({ frame: f, order: order++, what: 'began', x, y });
        steps.push({ frame: f, order: order++, what: 'ended', x, y });
        break;
      case 'drag':
        steps.push({ frame: f, order: order++, what: 'began', x, y });
        for (let i = 1; i <= dragSteps; ++i) {
          const t = i / dragSteps;
          steps.push({ frame: f + i - 1, order: order++, what: 'moved', x: x + (x1 - x) * t, y: y + (y1 - y) * t });
        }
        steps.push({ frame: f + dragSteps, order: order++, what: 'ended', x: x1, y: y1 });
        break;
      case 'press': steps.push({ frame: f, order: order++, what: 'began', x, y }); break;
      case 'move': steps.push({ frame: f, order: order++, what: 'moved', x, y }); break;
      case 'release': steps.push({ frame: f, order: order++, what: 'ended', x, y }); break;
      default: steps.push({ frame: f, order: order++, what: e.kind });
    }
  }
  steps.sort((a, b) => (a.frame !== b.frame ? a.frame - b.frame : a.order - b.order));
  return steps;
}

// ------------------------------------------------------------------ pictures

function readPng(file) { return PNG.sync.read(fs.readFileSync(file)); }

// How far two screenshots of the same moment are apart: the mean difference
// per channel (0-255) and the share of pixels where some channel differs by
// more than 64. Two renderers (SwiftShader in the browser, llvmpipe on the
// desktop) filter and blend a little differently: a few levels on edges.
function compare(a, b) {
  if (a.width !== b.width || a.height !== b.height) return { mean: 255, far: 1, size: `${a.width}x${a.height} against ${b.width}x${b.height}` };
  let sum = 0, far = 0;
  const n = a.width * a.height;
  for (let i = 0; i < n; ++i) {
    let most = 0;
    for (let c = 0; c < 3; ++c) {
      const d = Math.abs(a.data[i * 4 + c] - b.data[i * 4 + c]);
      sum += d;
      if (d > most) most = d;
    }
    if (most > 64) ++far;
  }
  return { mean: sum / (n * 3), far: far / n };
}
const meanTolerance = 2.0, farTolerance = 0.01;
function checkPictures(what, a, b) {
  const d = compare(readPng(a), readPng(b));
  const text = `${what}: mean difference ${d.mean.toFixed(2)} levels, ${(100 * d.far).toFixed(2)} % of pixels far apart` + (d.size ? ` (${d.size})` : '');
  if (d.mean > meanTolerance || d.far > farTolerance) fail(`${text}; allowed ${meanTolerance} and ${100 * farTolerance} %`);
  else note(`ok: ${text}`);
}

// ------------------------------------------------------------------ the page

function serve(dir) {
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream' };
  const server = http.createServer((req, res) => {
    let name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '');
    // Under nodata/ the same page, with its packed content missing.
    const noData = name.startsWith('nodata/');
    if (noData) name = name.slice('nodata/'.length);
    name = name || 'index.html';
    const file = noData && name.endsWith('.data') ? '' : path.join(dir, path.normalize(name));
    if (!file || !file.startsWith(path.resolve(dir)) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

function browserArgs(profile) {
  const a = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-first-run', '--disable-background-networking',
             '--disable-component-update', '--disable-sync', '--disable-default-apps', '--mute-audio',
             `--user-data-dir=${profile}`, '--window-size=1024,768'];
  if (process.getuid && process.getuid() === 0) a.push('--no-sandbox');
  return a;
}

const GAME_KINDS = /^(sound|command|log|scene) /;
const gameLines = (lines) => lines.filter((l) => GAME_KINDS.test(l.slice(l.indexOf(' ') + 1)));

async function waitFor(page, fn, what, ms = 20000) {
  try {
    await page.waitForFunction(fn, { timeout: ms, polling: 20 });
    return true;
  } catch (e) {
    fail(`${what} (waited ${ms / 1000} s)`);
    return false;
  }
}

// Touches at design coordinates on the 1024 x 768 page, frames stepped, screenshots.
function driver(page, cdp) {
  const touch = async (what, x, y) => {
    const type = { began: 'touchStart', moved: 'touchMove', ended: 'touchEnd' }[what];
    await cdp.send('Input.dispatchTouchEvent', { type, touchPoints: what === 'ended' ? [] : [{ x, y: 768 - y, id: 0 }] });
  };
  const step = (n) => page.evaluate((k) => window.detective.step(k), n);
  // The frame stepped last is on show once the browser has drawn the page
  // twice more (on a loaded machine it may not have been yet).
  const shoot = async (file) => {
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
    await page.screenshot({ path: file, clip: { x: 0, y: 0, width: 1024, height: 768 } });
  };
  return { touch, step, shoot };
}

// The scripted mode's loop: at each frame its steps, then the frame.
async function playSteps(page, cdp, steps, shootAt) {
  const { touch, step } = driver(page, cdp);
  let last = 1;
  for (const s of steps) last = Math.max(last, s.what === 'shot' ? s.frame : s.frame + 1);
  let frame = 0, next = 0, stop = false;
  while (!stop) {
    for (; next < steps.length && steps[next].frame <= frame && !stop; ++next) {
      const s = steps[next];
      if (s.what === 'shot') await shootAt(s.shot);
      else if (s.what === 'began' || s.what === 'moved' || s.what === 'ended') await touch(s.what, s.x, s.y);
      else if (s.what === 'back') await page.keyboard.press('Escape');
      else if (s.what === 'end') stop = true;
      else fail(`the page test does not play "${s.what}" from a script`);
    }
    if (stop || frame >= last) break;
    const until = Math.min(last, next < steps.length ? steps[next].frame : last);
    await step(until - frame);
    frame = until;
  }
}

async function main() {
  const absPage = path.resolve(opt.page);
  const shots = opt.shots.map((s) => {
    const [t, name] = s.split(':');
    return { time: Number(t), name };
  });
  const events = opt.script ? parseScript(fs.readFileSync(opt.script, 'utf8')) : [];

  // The scripted mode's run of the same script: its trace and its screenshots.
  const refTrace = path.join(out, 'desktop-trace.txt');
  const ref = spawnSync(opt.detective, ['--headless', '--script', opt.script, '--trace', refTrace,
    ...shots.flatMap((s) => ['--shot', `${s.time}:${path.join(out, `desktop-${s.name}.png`)}`])], { encoding: 'utf8' });
  if (ref.status !== 0) { fail(`the scripted mode failed (${ref.status}): ${ref.stderr}`); return; }

  const server = await serve(absPage);
  const base = `http://127.0.0.1:${server.address().port}/`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'detective-chromium-'));
  const browser = await puppeteer.launch({ executablePath: opt.browser, headless: true, args: browserArgs(profile),
                                           protocolTimeout: 60000 });
  try {
    const page = await browser.newPage();
    const pageErrors = [];
    page.on('pageerror', (e) => pageErrors.push(String(e)));
    page.on('console', (m) => { if (m.type() === 'error') pageErrors.push(m.text()); });
    await page.setViewport({ width: 1024, height: 768, deviceScaleFactor: 1, hasTouch: true });
    await page.goto(`${base}?test`);
    if (!(await waitFor(page, () => window.detective && typeof window.detective.step === 'function', 'the page never started the game'))) return;
    const cdp = await page.createCDPSession();

    const { step, shoot } = driver(page, cdp);
    const steps = timeline(events, shots);
    await playSteps(page, cdp, steps, (i) => shoot(path.join(out, `web-${shots[i].name}.png`)));

    // The game's own record against the scripted mode's.
    const webTrace = await page.evaluate(() => window.detective.trace.slice());
    fs.writeFileSync(path.join(out, 'web-trace.txt'), webTrace.join('\n') + '\n');
    const want = gameLines(fs.readFileSync(refTrace, 'utf8').split('\n').filter(Boolean));
    const got = gameLines(webTrace);
    let same = 0;
    while (same < want.length && same < got.length && want[same] === got[same]) ++same;
    if (same < want.length || same < got.length)
      fail(`the game's record parts from the scripted mode's at line ${same + 1} of ${want.length}: ` +
           `page "${got[same] ?? '(end)'}", scripted mode "${want[same] ?? '(end)'}" (both in ${out})`);
    else note(`ok: ${got.length} lines of sounds, commands, log and scenes as the scripted mode's, in order and time`);
    const solved = got.filter((l) => l.endsWith(' command charstboost')).length;
    note(`cases solved in the page: ${solved}`);

    for (const s of shots) checkPictures(`screenshot ${s.name} at ${s.time} s`, path.join(out, `web-${s.name}.png`), path.join(out, `desktop-${s.name}.png`));

    if (opt.lifecycle) {
      await lifecycle(browser, page, step, shoot);
      await input(page, cdp, step);
      await kept(browser, base, timeline(events, []));
    }
    // Every loop the game started was stopped by its handle when its case was left.
    const loops = (await page.evaluate(() => window.detective.sound())).effects.filter((e) => e.loop);
    if (loops.length) fail(`looping sounds still play at the end: ${JSON.stringify(loops)}`);
    if (pageErrors.length) fail(`the page reported errors: ${pageErrors.slice(0, 5).join(' | ')}`);
    if (opt.live) await live(browser, base);
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

// The page hidden and shown, then its WebGL context lost and restored.
async function lifecycle(browser, page, step, shoot) {
  const traceSince = (n) => page.evaluate((k) => window.detective.trace.slice(k), n);
  const traceLength = () => page.evaluate(() => window.detective.trace.length);
  const kinds = (lines) => lines.map((l) => l.slice(l.indexOf(' ') + 1));

  // Hidden: another tab comes to the front, as a player switching away.
  let mark = await traceLength();
  const before = await page.evaluate(() => window.detective.gameTime());
  const other = await browser.newPage();
  await other.bringToFront();
  if (await waitFor(page, () => document.hidden, 'the page did not become hidden behind another tab', 10000)) {
    await step(60);
    const hidden = kinds(await traceSince(mark));
    const paused = ['host pause', 'sound pause music', 'sound pause effects'];
    if (paused.some((l, i) => hidden[i] !== l)) fail(`hiding the page: wanted ${paused.join(', ')}; got ${hidden.join(', ')}`);
    const t = await page.evaluate(() => window.detective.gameTime());
    if (t !== before) fail(`the game ran on while the page was hidden: ${before} s to ${t} s`);
    const sound = await page.evaluate(() => window.detective.sound());
    if (!sound.music || !sound.music.paused || sound.effects.some((e) => !e.paused)) fail(`the sound did not pause with the page: ${JSON.stringify(sound)}`);
    else note('ok: the hidden page paused the game (no game time in 60 frames), the music and the effects');
  }
  mark = await traceLength();
  await page.bringToFront();
  await other.close();
  if (await waitFor(page, () => !document.hidden, 'the page did not come back to the front', 10000)) {
    await step(30);
    const shown = kinds(await traceSince(mark));
    const resumed = ['host resume', 'sound resume music', 'sound resume effects'];
    if (resumed.some((l, i) => shown[i] !== l)) fail(`showing the page: wanted ${resumed.join(', ')}; got ${shown.join(', ')}`);
    const t = await page.evaluate(() => window.detective.gameTime());
    if (!(t > before)) fail(`the game did not go on after the page came back (${t} s)`);
    const sound = await page.evaluate(() => window.detective.sound());
    // The touches were the page's first gestures: the sound runs since then.
    if (!sound.music || sound.music.paused || !sound.music.playing || sound.context !== 'running')
      fail(`the music did not resume: ${JSON.stringify(sound)}`);
    else note(`ok: shown again, the game went on (${before.toFixed(3)} s to ${t.toFixed(3)} s) and the music resumed`);
  }

  // The context lost and given back: the frame comes back as it was.
  const beforeLoss = path.join(out, 'web-before-loss.png'), afterLoss = path.join(out, 'web-after-restore.png');
  await step(1);
  await shoot(beforeLoss);
  mark = await traceLength();
  await page.evaluate(() => {
    const gl = document.getElementById('canvas').getContext('webgl');
    window.detectiveLoseContext = gl.getExtension('WEBGL_lose_context');
    window.detectiveLoseContext.loseContext();
  });
  if (!(await waitFor(page, () => window.detective.trace.some((l) => l.endsWith('host context lost')), 'the lost context never reached the game', 10000))) return;
  await step(10);
  await page.evaluate(() => window.detectiveLoseContext.restoreContext());
  if (!(await waitFor(page, () => window.detective.trace.some((l) => l.endsWith('host context restored')), 'the restored context never reached the game', 10000))) return;
  await step(1);
  await shoot(afterLoss);
  const logged = kinds(await traceSince(mark)).filter((l) => /^log .*(shader|GL error|cannot|failed)/i.test(l));
  if (logged.length) fail(`after the restored context the log says: ${logged.join(' | ')}`);
  checkPictures('the frame after the WebGL context was lost and restored, against the frame before', afterLoss, beforeLoss);
}

// With ?keep the test page keeps its progress as a player's page does, in the
// browser's localStorage: the script played there is read back on the next
// visit, and ?fresh starts afresh.
async function kept(browser, base, steps) {
  const page = await browser.newPage();
  await page.bringToFront();
  await page.setViewport({ width: 1024, height: 768, deviceScaleFactor: 1, hasTouch: true });
  const open = async (query) => {
    await page.goto(`${base}?${query}`);
    await waitFor(page, () => window.detective && typeof window.detective.step === 'function', `the ?${query} page never started`);
    await page.evaluate(() => window.detective.step(1));
    return (await page.evaluate(() => window.detective.trace.slice())).filter((l) => / log progress: /.test(l)).map((l) => l.replace(/^\S+ log /, ''));
  };
  const first = await open('test&keep');
  if (!first.some((l) => l.startsWith('progress: no "progress.txt" yet'))) fail(`a first visit's progress: ${first.join(' | ') || '(nothing said)'}`);
  await playSteps(page, await page.createCDPSession(), steps, () => {});
  const record = await page.evaluate(() => window.localStorage.getItem('detective/progress.txt'));
  if (!record) fail('the solved case left nothing in the page\'s localStorage');
  const again = await open('test&keep');
  if (!again.some((l) => /^progress: restored from "progress.txt": 1 of \d+ cases complete/.test(l))) fail(`the next visit's progress: ${again.join(' | ') || '(nothing said)'}`);
  const fresh = await open('test&keep&fresh');
  if (!fresh.some((l) => l.startsWith('progress: starting afresh'))) fail(`?fresh: ${fresh.join(' | ') || '(nothing said)'}`);
  if (record && failures.length === 0) note(`ok: the progress kept in localStorage (${JSON.stringify(record).slice(0, 60)}…), read back on the next visit; ?fresh starts afresh`);
  await page.close();
}

// Two fingers at once, the mouse as one more, and Escape as the Back key.
async function input(page, cdp, step) {
  const mark = await page.evaluate(() => window.detective.trace.length);
  const lines = async () => (await page.evaluate((k) => window.detective.trace.slice(k), mark)).map((l) => l.slice(l.indexOf(' ') + 1));
  // In the empty corners of the frame, where nothing answers.
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: 10, y: 10, id: 0 }, { x: 1014, y: 10, id: 1 }] });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x: 20, y: 12, id: 0 }, { x: 1004, y: 12, id: 1 }] });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await step(1);
  await page.mouse.move(512, 5);
  await page.mouse.down();
  await page.mouse.move(520, 6);
  await page.mouse.up();
  await step(1);
  await page.keyboard.press('Escape');
  await step(2);
  const got = (await lines()).filter((l) => /^(touch|key|scene)/.test(l)).map((l) => l.replace(/ at .*/, ''));
  const want = ['touch began 0', 'touch began 1', 'touch moved 0', 'touch moved 1', 'touch ended 0', 'touch ended 1',
                'touch began -1', 'touch moved -1', 'touch ended -1', 'key back', 'scene levelselection'];
  if (JSON.stringify(got) !== JSON.stringify(want)) fail(`two fingers, the mouse and Escape reached the game as: ${got.join(', ')}; wanted ${want.join(', ')}`);
  else note('ok: two fingers with their ids, the mouse as one finger, Escape as the Back key');
}

// Without the test switch: the frame loop is the browser's, and the game's
// time is the time measured between frames (nothing like the page's age).
async function live(browser, base) {
  const page = await browser.newPage();
  await page.bringToFront();
  await page.setViewport({ width: 800, height: 450, deviceScaleFactor: 2 });
  await page.goto(base);
  if (!(await waitFor(page, () => window.detective && window.detective.firstFrameMs > 0, 'the live page drew no frame', 30000))) return;
  if (!(await waitFor(page, () => window.detective.gameTime() > 0.5, 'the live page\'s game time did not run', 30000))) return;
  const r = await page.evaluate(() => ({ game: window.detective.gameTime(), since: (performance.now() - window.detective.firstFrameBegan) / 1000,
    canvas: [document.getElementById('canvas').width, document.getElementById('canvas').height], cover: document.getElementById('cover').className }));
  // Frames are stamped when they begin: the game can be at most the frame on show behind.
  if (r.game > r.since + 0.001) fail(`the live page's game time (${r.game.toFixed(3)} s) is ahead of the time since its first frame began (${r.since.toFixed(3)} s)`);
  if (r.canvas[0] !== 1600 || r.canvas[1] !== 900) fail(`the canvas is ${r.canvas.join(' x ')} pixels on an 800 x 450 page at a pixel ratio of 2`);
  if (!/gone/.test(r.cover)) fail('the loading cover still hides the live page');
  if (failures.length === 0) note(`ok: the live page runs on its own frames (game time ${r.game.toFixed(2)} s, ${r.since.toFixed(2)} s since its first frame), canvas ${r.canvas.join(' x ')}`);
  await page.close();

  // The content cannot be fetched: the page says so, in words.
  const bare = await browser.newPage();
  await bare.bringToFront();
  await bare.goto(`${base}nodata/`);
  if (await waitFor(bare, () => window.detective && window.detective.failed, 'a page without its content said nothing', 30000)) {
    const text = await bare.evaluate(() => document.getElementById('message').textContent);
    if (!/could not be loaded.*detective\.data/.test(text)) fail(`a page without its content says: "${text}"`);
    else note(`ok: without its content the page says: "${text}"`);
  }
  await bare.close();
}

try {
  await main();
} catch (e) {
  fail(`the test stopped: ${e.stack || e}`);
}
console.log(failures.length ? `${failures.length} check(s) failed; outputs in ${out}` : `all checks passed; outputs in ${out}`);
process.exit(failures.length ? 1 : 0);
