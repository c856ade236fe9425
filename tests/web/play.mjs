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
import os from 'node:os';
import path from 'node:path';

import { driver, fail, failures, finish, missing, needs, note, openGame, parseScript, playSteps, pngReader, timeline,
         waitFor, withBrowser } from './harness.mjs';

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

const puppeteer = await needs(opt);
if (!opt.detective || !fs.existsSync(opt.detective)) missing(`no desktop program at ${opt.detective}`);
const PNG = await pngReader();

const out = opt.out || fs.mkdtempSync(path.join(os.tmpdir(), 'detective-web-'));
fs.mkdirSync(out, { recursive: true });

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

const GAME_KINDS = /^(sound|command|log|scene) /;
const gameLines = (lines) => lines.filter((l) => GAME_KINDS.test(l.slice(l.indexOf(' ') + 1)));

async function main() {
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

  await withBrowser(puppeteer, opt, async (browser, base) => {
    const page = await browser.newPage();
    const pageErrors = [];
    page.on('pageerror', (e) => pageErrors.push(String(e)));
    page.on('console', (m) => { if (m.type() === 'error') pageErrors.push(m.text()); });
    if (!(await openGame(page, `${base}?test`))) return;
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
    }
    // Every loop the game started was stopped by its handle when its case was left.
    const loops = (await page.evaluate(() => window.detective.sound())).effects.filter((e) => e.loop);
    if (loops.length) fail(`looping sounds still play at the end: ${JSON.stringify(loops)}`);
    if (pageErrors.length) fail(`the page reported errors: ${pageErrors.slice(0, 5).join(' | ')}`);
    if (opt.live) await live(browser, base);
  });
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
// time is the time measured between frames (nothing like the page's age);
// the frame fitted whole in the 16:9 page, at the device's pixel ratio up to
// the frame's own pixels. The
// how-to-play card is seen already (it holds the game at a first visit).
async function live(browser, base) {
  const page = await browser.newPage();
  await page.bringToFront();
  await page.setViewport({ width: 800, height: 450, deviceScaleFactor: 2 });
  await page.evaluateOnNewDocument(() => { if (location.protocol === 'http:') localStorage.setItem('detective/how-to-play-seen', '1'); });
  await page.goto(base);
  if (!(await waitFor(page, () => window.detective && window.detective.firstFrameMs > 0, 'the live page drew no frame', 30000))) return;
  if (!(await waitFor(page, () => window.detective.gameTime() > 0.5, 'the live page\'s game time did not run', 30000))) return;
  const r = await page.evaluate(() => ({ game: window.detective.gameTime(), since: (performance.now() - window.detective.firstFrameBegan) / 1000,
    canvas: [document.getElementById('canvas').width, document.getElementById('canvas').height], cover: document.getElementById('cover').className }));
  // Frames are stamped when they begin: the game can be at most the frame on show behind.
  if (r.game > r.since + 0.001) fail(`the live page's game time (${r.game.toFixed(3)} s) is ahead of the time since its first frame began (${r.since.toFixed(3)} s)`);
  // 1200 x 900 at the ratio, but never more pixels than the frame's own.
  if (r.canvas[0] !== 1024 || r.canvas[1] !== 768) fail(`the canvas is ${r.canvas.join(' x ')} pixels for a 600 x 450 frame on an 800 x 450 page at a pixel ratio of 2`);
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
finish(out);
