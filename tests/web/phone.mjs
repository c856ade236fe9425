// The web page as a phone's player meets it, in a real headless Chromium,
// each case in a browser context of its own (its own localStorage):
//   - the frame keeps its 4:3 shape inside a 19.5:9 phone held landscape and
//     inside a squarer window (measured on the page's screenshot), a touch at
//     a design point reaches it there, one in the bars reaches nothing, and
//     the canvas's pixels stay within what a phone can afford; ?stretch fills;
//   - held upright, the page asks to be turned and the game's clock stands
//     still; turned back, it goes on;
//   - the mute silences the page's mixer (its master gain) and is remembered;
//   - case 1 played by touch and a storm of fingers leave nothing in the
//     console (errors, the browser's interventions, exceptions); the first
//     touch goes full screen where the browser offers it, and the corner's
//     button comes back out;
//   - the how-to-play card at the first visit only, held over a still game,
//     and again from the "?";
//   - a second tab of the page says the game is open elsewhere and takes it
//     over: the first stores what waited, stands still and says so.
// The pages run with ?test (&player for what the page adds around the game):
// frames are stepped here, 1/60 s each; waits on the wall clock are for the
// browser's own tasks, each bounded.
//
//   node phone.mjs --page build-web/web --script tests/cases/scripts/case1_solved.txt [--out DIR] [--browser /usr/bin/chromium]
// Exit 0 when every check holds, 1 when one fails, 77 as play.mjs.

import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import { driver, eachInContext, fail, failures, finish, frameBox, logSince, needs, note, onPage, openGame, options,
         parseScript, playSteps, pngReader, timeline, waitFor, withBrowser } from './harness.mjs';

const opt = options('phone.mjs', ['page', 'script', 'out', 'browser']);
const puppeteer = await needs(opt);
const PNG = await pngReader();
const out = opt.out || fs.mkdtempSync(path.join(os.tmpdir(), 'detective-web-phone-'));
fs.mkdirSync(out, { recursive: true });

const landscape = { width: 915, height: 412, deviceScaleFactor: 2.6, hasTouch: true };
const portrait = { width: 412, height: 915, deviceScaleFactor: 2.6, hasTouch: true };
const squarer = { width: 800, height: 700, deviceScaleFactor: 1.5, hasTouch: true };
const bars = [16, 16, 24];  // the page's colour (index.html)
const mostPixels = 1024 * 768;  // the canvas's pixels at most (page.js)
const seenItem = 'detective/how-to-play-seen';

const trace = (page, from = 0) => page.evaluate((k) => window.detective.trace.slice(k).map((l) => l.slice(l.indexOf(' ') + 1)), from);
const traceLength = (page) => page.evaluate(() => window.detective.trace.length);
const gameTime = (page) => page.evaluate(() => window.detective.gameTime());
const step = (page, n) => page.evaluate((k) => window.detective.step(k), n);
const shown = (page, selector) => page.evaluate((s) => {
  const e = document.querySelector(s);
  return !!e && !e.hidden && e.getClientRects().length > 0;
}, selector);
const tap = async (cdp, at) => {
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ ...at, id: 0 }] });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
};
// A page that has seen the how-to-play card (it opens at a first visit).
const seen = (page) => page.evaluateOnNewDocument((k) => { if (location.protocol === 'http:') localStorage.setItem(k, '1'); }, seenItem);

// The part of the page's screenshot that is not the bars' colour, in device pixels.
function drawnArea(file) {
  const png = PNG.sync.read(fs.readFileSync(file));
  let left = png.width, right = -1, top = png.height, bottom = -1;
  for (let y = 0; y < png.height; ++y) {
    for (let x = 0; x < png.width; ++x) {
      const i = (y * png.width + x) * 4;
      if (bars.every((c, k) => Math.abs(png.data[i + k] - c) <= 6)) continue;
      if (x < left) left = x;
      if (x > right) right = x;
      if (y < top) top = y;
      if (y > bottom) bottom = y;
    }
  }
  return right < 0 ? null : { left, top, width: right - left + 1, height: bottom - top + 1, page: [png.width, png.height] };
}

// The frame at its shape, touches through it, nothing in the bars, the
// canvas's pixels capped; `bar` is a page point in a bar.
async function fits(context, name, viewport, bar) {
  const failed = failures.length;
  const page = await context.newPage();
  if (!(await openGame(page, `${context.base}?test`, name, viewport))) return;
  const cdp = await page.createCDPSession();
  await step(page, 60);
  const file = path.join(out, `${name}.png`);
  // The compositor may show the canvas a moment late on a loaded machine: a few tries, bounded.
  let area = null;
  for (let i = 0; i < 20 && !area; ++i) {
    await page.screenshot({ path: file });
    area = drawnArea(file);
  }
  if (!area) { fail(`${name}: the screenshot shows no frame`); return; }
  const shape = area.width / area.height / (4 / 3);
  if (Math.abs(shape - 1) > 0.01) fail(`${name}: the frame drawn is ${area.width} x ${area.height} device pixels, ${((shape - 1) * 100).toFixed(1)} % off 4:3`);
  const [pw, ph] = area.page;
  const sides = [area.left, pw - area.left - area.width, area.top, ph - area.top - area.height];
  if (Math.abs(sides[0] - sides[1]) > 3 || Math.abs(sides[2] - sides[3]) > 3 || Math.min(sides[0] + sides[1], sides[2] + sides[3]) > 3)
    fail(`${name}: the frame is not centred whole on the page (bars left, right, top, bottom: ${sides.join(', ')} device pixels)`);
  const pixels = await page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
  if (pixels[0] * pixels[1] > mostPixels || pixels[0] * 3 !== pixels[1] * 4) fail(`${name}: the canvas has ${pixels.join(' x ')} pixels`);

  let mark = await traceLength(page);
  await tap(cdp, bar);
  await step(page, 10);
  const inBars = (await trace(page, mark)).filter((l) => /^(touch|scene)/.test(l));
  if (inBars.length) fail(`${name}: a touch in the bars reached the game: ${inBars.join(', ')}`);

  mark = await traceLength(page);
  const box = await frameBox(page);
  await tap(cdp, onPage(box, 418, 348));  // Play
  await step(page, 60);
  const got = await trace(page, mark);
  const began = got.find((l) => l.startsWith('touch began'));
  const m = / \(design ([\d.-]+) ([\d.-]+)\)/.exec(began || '');
  if (!m || Math.abs(m[1] - 418) > 1.5 || Math.abs(m[2] - 348) > 1.5) fail(`${name}: a touch at the design point 418 348 reached the game as ${began || 'nothing'}`);
  if (!got.includes('scene levelselection')) fail(`${name}: the title's Play did not open level selection: ${got.join(', ')}`);
  if (failures.length === failed)
    note(`ok: ${name}: the frame drawn ${area.width} x ${area.height} device pixels (4:3 within ${(Math.abs(shape - 1) * 100).toFixed(2)} %), ` +
         `canvas ${pixels.join(' x ')}; Play touched through it, the bars untouched`);
}

// ?stretch: the frame over the whole page, as before.
async function stretched(context) {
  const page = await context.newPage();
  if (!(await openGame(page, `${context.base}?test&stretch`, '?stretch', landscape))) return;
  const box = await frameBox(page);
  const pixels = await page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
  if (box.left !== 0 || box.top !== 0 || box.width !== landscape.width || box.height !== landscape.height)
    fail(`?stretch: the canvas covers ${JSON.stringify(box)} of a ${landscape.width} x ${landscape.height} page`);
  else if (pixels[0] * pixels[1] > mostPixels || Math.abs(pixels[0] / pixels[1] - landscape.width / landscape.height) > 0.01)
    fail(`?stretch: the canvas has ${pixels.join(' x ')} pixels`);
  else note(`ok: ?stretch: the frame covers the whole page, canvas ${pixels.join(' x ')}`);
}

// Upright: the turn picture over a game that stands still, from the launch
// on; turned, the game goes on; upright again, it stands still again.
async function upright(context) {
  const failed = failures.length;
  const page = await context.newPage();
  if (!(await openGame(page, `${context.base}?test`, 'upright', portrait))) return;
  await step(page, 60);
  if (!(await shown(page, '#turn'))) fail('upright: the page does not ask to turn the phone');
  await page.screenshot({ path: path.join(out, 'portrait.png') });
  if ((await gameTime(page)) !== 0) fail(`upright: the game ran ${await gameTime(page)} s while the phone was held upright`);
  if (!(await trace(page)).includes('host pause')) fail('upright: the game was not paused');
  let mark = await traceLength(page);
  await page.setViewport(landscape);
  if (!(await waitFor(page, () => document.getElementById('turn').hidden, 'turned: the turn picture stays', 10000))) return;
  await step(page, 31);
  let t = await gameTime(page);
  if (Math.abs(t - 0.5) > 1e-3) fail(`turned: the game ran ${t} s in 31 frames (the first after the pause has no time)`);
  if (!(await trace(page, mark)).includes('host resume')) fail('turned: the game did not resume');
  mark = await traceLength(page);
  await page.setViewport(portrait);
  if (!(await waitFor(page, () => !document.getElementById('turn').hidden, 'upright again: no turn picture', 10000))) return;
  await step(page, 30);
  if ((await gameTime(page)) !== t) fail(`upright again: the game ran on to ${await gameTime(page)} s`);
  if (failures.length === failed) note('ok: upright the page asks to be turned and the game stands still (no game time in 60 frames); turned, it goes on');
}

// The mute: the page's master gain at 0 with the game's own sound calls and
// volumes as ever, remembered for the next visit, and undone.
async function mute(context) {
  const failed = failures.length;
  const page = await context.newPage();
  await seen(page);
  const url = `${context.base}?test&player`;
  if (!(await openGame(page, url, 'mute', landscape))) return;
  await step(page, 30);
  const corner = await page.evaluate(() => [document.getElementById('corner').getBoundingClientRect().left,
                                            document.getElementById('canvas').getBoundingClientRect().right]);
  if (corner[0] < corner[1]) fail(`mute: the corner's buttons cover the frame (at ${corner[0]}, the frame's right edge at ${corner[1]})`);
  const before = await page.evaluate(() => window.detective.sound());
  if (before.master !== 1 || before.muted) fail(`mute: the sound starts muted: ${JSON.stringify(before)}`);
  await page.click('#mute');
  await step(page, 30);
  const muted = await page.evaluate(() => window.detective.sound());
  if (muted.master !== 0 || !muted.muted || JSON.stringify(muted.volumes) !== JSON.stringify(before.volumes) || !muted.music || muted.music.paused)
    fail(`mute: muted, the sound is ${JSON.stringify(muted)}`);
  if (!(await trace(page)).some((l) => /^sound music /.test(l))) fail('mute: the game\'s music was not asked for');
  await openGame(page, url, 'mute, the next visit', landscape);
  await step(page, 30);
  const again = await page.evaluate(() => ({ sound: window.detective.sound(), pressed: document.getElementById('mute').getAttribute('aria-pressed') }));
  if (again.sound.master !== 0 || again.pressed !== 'true') fail(`mute: not remembered on the next visit: ${JSON.stringify(again)}`);
  await page.click('#mute');
  const undone = await page.evaluate((k) => ({ master: window.detective.sound().master, item: localStorage.getItem(k) }), 'detective/muted');
  if (undone.master !== 1 || undone.item !== null) fail(`mute: undone, ${JSON.stringify(undone)}`);
  if (failures.length === failed) note('ok: the mute sets the master gain to 0 (the game\'s sound calls and volumes unchanged), is remembered, and undone');
}

// Case 1 played by touch, then a storm of fingers (one to five, in the frame
// and in the bars, moved, ended and cancelled) and touches the browser
// says cannot be cancelled: nothing in the console. The first touch went
// full screen (the landscape lock tried, refused here quietly); the
// corner's button comes back out.
async function quiet(context) {
  const failed = failures.length;
  const page = await context.newPage();
  await seen(page);
  // Every preventDefault() asked of an event that cannot be cancelled (what the browser's intervention reports).
  await page.evaluateOnNewDocument(() => {
    window.uncancellable = [];
    const prevent = Event.prototype.preventDefault;
    Event.prototype.preventDefault = function() {
      if (!this.cancelable) window.uncancellable.push(this.type);
      return prevent.call(this);
    };
    window.locked = [];
    if (window.screen && screen.orientation && screen.orientation.lock) {
      const lock = screen.orientation.lock;
      screen.orientation.lock = function(o) { window.locked.push(o); return lock.call(this, o); };
    }
  });
  const said = [];
  const cdp = await page.createCDPSession();
  await cdp.send('Log.enable');
  await cdp.send('Runtime.enable');
  cdp.on('Log.entryAdded', ({ entry }) => { if (entry.level === 'error' || entry.source === 'intervention') said.push(`${entry.source}: ${entry.text}`); });
  cdp.on('Runtime.exceptionThrown', ({ exceptionDetails: d }) => said.push(`exception: ${d.exception ? d.exception.description : d.text}`));
  page.on('console', (m) => { if (m.type() === 'error') said.push(`console: ${m.text()}`); });
  page.on('pageerror', (e) => said.push(`page: ${e}`));
  if (!(await openGame(page, `${context.base}?test&player`, 'case 1 by touch', landscape))) return;
  const box = await frameBox(page);
  await playSteps(page, cdp, timeline(parseScript(fs.readFileSync(opt.script, 'utf8'))), () => {}, box);
  if (!(await trace(page)).includes('command charstboost')) fail('case 1 by touch: the case was not solved');
  const full = await page.evaluate(() => ({ full: !!document.fullscreenElement, locked: window.locked, pressed: document.getElementById('fullscreen').getAttribute('aria-pressed') }));
  if (!full.full || full.pressed !== 'true' || full.locked.join() !== 'landscape') fail(`the first touch: full screen ${JSON.stringify(full)}`);

  // The storm, from the level selection the solved case went back to.
  const fingers = (k, n) => Array.from({ length: n }, (_, i) => ({ x: (37 + 181 * i + 13 * k) % landscape.width, y: 20 + ((53 * i + 29 * k) % 370), id: i }));
  for (let k = 0; k < 40; ++k) {
    const n = 1 + (k % 5);
    const at = fingers(k, n);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: at });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: at.map((p) => ({ ...p, x: Math.max(1, p.x - 25), y: p.y + 12 })) });
    await cdp.send('Input.dispatchTouchEvent', { type: k % 7 === 3 ? 'touchCancel' : 'touchEnd', touchPoints: [] });
    if (k % 4 === 0) await step(page, 2);
  }
  // Touches a phone busy with a gesture sends: they cannot be cancelled.
  await page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    for (const type of ['touchstart', 'touchmove', 'touchend']) {
      const t = new Touch({ identifier: 7, target: canvas, clientX: 400, clientY: 200 });
      canvas.dispatchEvent(new TouchEvent(type, { cancelable: false, bubbles: true, touches: type === 'touchend' ? [] : [t], changedTouches: [t] }));
    }
  });
  await step(page, 10);
  const refused = await page.evaluate(() => window.uncancellable);
  if (refused.length) fail(`the page asked to cancel touches that cannot be: ${refused.join(', ')}`);
  if (said.length) fail(`case 1 by touch and the storm left in the console: ${said.slice(0, 5).join(' | ')}`);

  await page.click('#fullscreen');
  if (await waitFor(page, () => !document.fullscreenElement, 'the corner\'s button did not leave full screen', 10000)) {
    if ((await page.$eval('#fullscreen', (b) => b.getAttribute('aria-pressed'))) !== 'false') fail('out of full screen, the button still says it is in');
  }
  if (failures.length === failed) note('ok: case 1 by touch and a storm of fingers: nothing in the console; the first touch went full screen and the button came out');
}

// The how-to-play card: at the first visit, over a game that stands still,
// with its pictures; closed, the game goes on and the next visit has none;
// the "?" brings it back and Escape closes it (not the game's Back).
async function card(context) {
  const failed = failures.length;
  const page = await context.newPage();
  const url = `${context.base}?test&player`;
  if (!(await openGame(page, url, 'the first visit', landscape))) return;
  // The card opens over the first frame drawn.
  const first = await step(page, 1);
  await step(page, 30);
  if (!(await shown(page, '#card'))) { fail('the first visit: no how-to-play card'); return; }
  await page.screenshot({ path: path.join(out, 'card.png') });
  const pictures = await page.$$eval('#card img', (imgs) => imgs.map((i) => (i.complete ? i.naturalWidth : 0)));
  if (pictures.length !== 6 || pictures.some((w) => w !== 240)) fail(`the card's pictures: ${JSON.stringify(pictures)}`);
  if ((await gameTime(page)) !== first) fail(`the game ran from ${first} s to ${await gameTime(page)} s under the card`);
  await page.click('#card [data-close]');
  await step(page, 31);
  const t0 = await gameTime(page);
  if ((await shown(page, '#card')) || Math.abs(t0 - first - 0.5) > 1e-3) fail(`the card closed: shown ${await shown(page, '#card')}, game time ${first} s to ${t0} s in 31 frames`);

  await openGame(page, url, 'the next visit', landscape);
  await step(page, 30);
  if (await shown(page, '#card')) fail('the next visit shows the card again');
  await page.click('#help');
  await step(page, 1);
  const t = await gameTime(page);
  await step(page, 30);
  if (!(await shown(page, '#card')) || (await gameTime(page)) !== t) fail('the "?" did not bring the card back over a still game');
  // On a smaller phone the card scrolls under a finger (the page around it takes no gestures).
  await page.setViewport({ width: 740, height: 360, deviceScaleFactor: 3, hasTouch: true });
  const cdp = await page.createCDPSession();
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: 370, y: 250 }] });
  for (let i = 1; i <= 10; ++i) await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x: 370, y: 250 - 15 * i }] });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  if (!(await waitFor(page, () => document.querySelector('#card .sheet').scrollTop > 0, 'the card does not scroll under a finger on a 740 x 360 phone', 5000))) return;
  const mark = await traceLength(page);
  await page.keyboard.press('Escape');
  await step(page, 5);
  if ((await shown(page, '#card')) || (await trace(page, mark)).includes('key back')) fail('Escape did not close the card alone');
  if (failures.length === failed) note('ok: the how-to-play card at the first visit only, over a still game, with its six pictures; "?" brings it back, it scrolls under a finger, Escape closes it');
}

// A page of the context in a window of its own: both stay in view, as two
// windows side by side (a page behind another tab would be hidden, and paused).
async function windowOf(context) {
  const session = await context.browser().target().createCDPSession();
  const { targetId } = await session.send('Target.createTarget', { url: 'about:blank', newWindow: true, browserContextId: context.id });
  const target = await context.waitForTarget((t) => t._targetId === targetId);
  return target.page();
}

// Two tabs: A plays; B, opened after, says so; B takes over while A's store
// of a hint waits for the record's lock: A stores it, stands still and says
// so, and B starts from it; A takes the game back (reloaded).
async function tabs(context, errors) {
  const failed = failures.length;
  const url = `${context.base}?test&player&keep`;
  const a = await windowOf(context), b = await windowOf(context);
  for (const p of [a, b]) {
    await seen(p);
    p.on('pageerror', (e) => errors.push(String(e)));
    p.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  }
  if (!(await openGame(a, url, 'tab A', landscape))) return;
  await playSteps(a, await a.createCDPSession(), timeline(parseScript('at 2.0 tap 418 348\nat 3.0 tap 509 530')), () => {}, await frameBox(a));
  await b.setViewport(landscape);
  await b.goto(url);
  if (!(await waitFor(b, () => !document.getElementById('tabs').hidden, 'tab B does not say the game is open in another tab', 10000))) return;
  const words = await b.$eval('#tabs [data-words]', (p) => p.textContent);
  if (!/open in another tab/.test(words) || (await b.evaluate(() => !!window.detective.launched))) fail(`tab B: "${words}", launched ${await b.evaluate(() => window.detective.launched)}`);
  await b.screenshot({ path: path.join(out, 'second-tab.png') });
  const t = await step(a, 60);
  if (!(t > 3.5)) fail(`tab A stood still while B waited (${t} s)`);

  // B holds the record's lock, so A's store of the hint it spends waits.
  await b.evaluate(() => new Promise((held) => {
    navigator.locks.request('detective/progress.txt', () => { held(); return new Promise((letGo) => { window.letGoOfTheRecord = letGo; }); });
  }));
  const { touch } = driver(a, await a.createCDPSession(), await frameBox(a));
  await touch('began', 60, 30);
  await touch('ended', 60, 30);
  await step(a, 1);
  const mark = await traceLength(a);
  await b.click('#tabs [data-play]');
  if (!(await waitFor(b, () => window.detective.launched, 'tab B did not take the game over', 15000))) return;
  await step(b, 1);
  const restored = (await logSince(b)).filter((l) => l.startsWith('progress: '));
  if (!restored.some((l) => / 1 hints left$/.test(l))) fail(`tab B did not start from the hint A spent: ${restored.join(' | ')}`);
  const gave = await trace(a, mark);
  if (!gave.includes('host pause') || !gave.includes('host gave the game to another tab')) fail(`tab A gave the game up as: ${gave.join(', ')}`);
  const at = await gameTime(a);
  await step(a, 30);
  if ((await gameTime(a)) !== at || !(await shown(a, '#tabs'))) fail(`tab A: game time ${at} to ${await gameTime(a)}, its notice shown ${await shown(a, '#tabs')}`);
  await a.screenshot({ path: path.join(out, 'gave-up.png') });
  await b.evaluate(() => window.letGoOfTheRecord());

  // A takes it back: reloaded, it plays, and B stands still.
  await a.click('#tabs [data-play]');
  if (!(await waitFor(a, () => window.detective && window.detective.launched, 'tab A did not take the game back', 20000))) return;
  if (!(await waitFor(b, () => /went on in another tab/.test(document.querySelector('#tabs [data-words]').textContent), 'tab B did not give the game back', 10000))) return;
  if (failures.length === failed) note('ok: a second tab says the game is open in another tab; taking over, the first stored its waiting hint and stood still; taken back');
}

try {
  await withBrowser(puppeteer, opt, (browser, base) => eachInContext(browser, base, [
    ['landscape', (c) => fits(c, 'landscape', landscape, { x: 60, y: 200 })],
    ['squarer', (c) => fits(c, 'squarer', squarer, { x: 400, y: 20 })],
    ['stretch', stretched], ['upright', upright], ['mute', mute], ['quiet', quiet], ['card', card], ['tabs', tabs],
  ]));
} catch (e) {
  fail(`the test stopped: ${e.stack || e}`);
}
finish(out);
