// What the web page's tests share: the checks' tally, the page served from
// its build folder, Chromium started headless with a profile of its own,
// scripts of the desktop's scripted mode played as touches, and frames of
// exactly 1/60 s stepped through the page's test switch (?test).

import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';

// ------------------------------------------------------------------ checks

export const required = !!process.env.DETECTIVE_WEB_REQUIRED;
// Exit 77 (skipped) when what a test needs is missing, unless DETECTIVE_WEB_REQUIRED is set.
export function missing(what) {
  console.log(`${required ? 'FAIL' : 'SKIP'}: ${what}`);
  process.exit(required ? 1 : 77);
}

// The options `--NAME VALUE` a test takes (`names`), into `opt` (which holds
// the defaults); an unknown one stops the test with status 2.
export function options(script, names, opt = {}) {
  const args = process.argv.slice(2);
  opt.browser = opt.browser || '/usr/bin/chromium';
  for (let i = 0; i < args.length; ++i) {
    const name = args[i].replace(/^--/, '');
    if (!args[i].startsWith('--') || !names.includes(name)) {
      console.error(`${script}: unknown option ${args[i]}`);
      process.exit(2);
    }
    opt[name] = args[++i];
  }
  return opt;
}

export const failures = [];
export const fail = (what) => { failures.push(what); console.log(`FAIL: ${what}`); };
export const note = (what) => console.log(what);

// The last line and the exit status: 0 when every check held, 1 otherwise.
export function finish(out) {
  console.log(failures.length ? `${failures.length} check(s) failed; outputs in ${out}` : `all checks passed; outputs in ${out}`);
  process.exit(failures.length ? 1 : 0);
}

// What every test needs before it starts: the page, the browser and the driver.
export async function needs(opt) {
  if (!opt.page || !fs.existsSync(path.join(opt.page, 'detective.wasm'))) missing(`no web page in ${opt.page} (build it with tools/web.sh --build-only)`);
  if (!fs.existsSync(opt.browser)) missing(`no browser at ${opt.browser} (tools/install-deps.sh webtest)`);
  try {
    return (await import('puppeteer-core')).default;
  } catch (e) {
    missing(`the browser driver is not installed (npm ci in tests/web): ${e.message}`);
  }
}

// The PNG reader the tests compare pictures with (from `npm ci` here, as the driver).
export async function pngReader() {
  try {
    return (await import('pngjs')).PNG;
  } catch (e) {
    missing(`pngjs is not installed (npm ci in tests/web): ${e.message}`);
  }
}

// ------------------------------------------------------------------ the script

export const frameOf = (seconds) => Math.round(seconds * 60);
const dragSteps = 10;

export function parseScript(text) {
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
export function timeline(events, shots = []) {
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

// ------------------------------------------------------------------ the page

// The page's folder on 127.0.0.1 (a port of its own); under nodata/ the same
// page with its packed content missing.
export function serve(dir) {
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream' };
  const server = http.createServer((req, res) => {
    let name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '');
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

// Chromium headless on SwiftShader with a profile of its own; `run(browser, base)`
// with the page served at `base`; everything closed and removed afterwards.
export async function withBrowser(puppeteer, opt, run) {
  const server = await serve(path.resolve(opt.page));
  const base = `http://127.0.0.1:${server.address().port}/`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'detective-chromium-'));
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', '--disable-default-apps', '--mute-audio',
                `--user-data-dir=${profile}`, '--window-size=1024,768'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: opt.browser, headless: true, args, protocolTimeout: 60000 });
  try {
    await run(browser, base);
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

// Each of `cases` ([name, run]) run as `run(context, errors)` in a browser
// context of its own (its own localStorage), the page's base address as
// `context.base`; what the pages reported as errors into `errors` fails it.
export async function eachInContext(browser, base, cases) {
  for (const [name, run] of cases) {
    const context = await browser.createBrowserContext();
    context.base = base;
    const errors = [];
    try {
      await run(context, errors);
    } finally {
      await context.close();
    }
    if (errors.length) fail(`${name}: the page reported errors: ${errors.slice(0, 5).join(' | ')}`);
  }
}

// Waits, at most `ms` of the wall clock, for `fn` to hold in the page; a failure when it never does.
export async function waitFor(page, fn, what, ms = 20000, ...args) {
  try {
    await page.waitForFunction(fn, { timeout: ms, polling: 20 }, ...args);
    return true;
  } catch (e) {
    fail(`${what} (waited ${ms / 1000} s)`);
    return false;
  }
}

const designScreen = { width: 1024, height: 768, deviceScaleFactor: 1, hasTouch: true };

// The page at `url` in front, on a touch screen (1024 x 768 unless told), its game launched.
export async function openGame(page, url, what = url, viewport = designScreen) {
  await page.bringToFront();
  await page.setViewport(viewport);
  await page.goto(url);
  return waitFor(page, () => window.detective && typeof window.detective.step === 'function' && window.detective.launched,
                 `${what}: the page never started the game`);
}

// Where the game's frame lies on the page: the canvas's box in CSS pixels.
export const frameBox = (page) => page.evaluate(() => {
  const r = document.getElementById('canvas').getBoundingClientRect();
  return { left: r.left, top: r.top, width: r.width, height: r.height };
});
// A design point (origin bottom left) on the page through that box; the
// 1024 x 768 page's own when there is none.
export const onPage = (box, x, y) => (box ? { x: box.left + (x * box.width) / 1024, y: box.top + ((768 - y) * box.height) / 768 }
                                          : { x, y: 768 - y });

// Touches at design coordinates on the page (through `box`, the frame's
// place; the 1024 x 768 page's own without one), frames stepped, screenshots.
export function driver(page, cdp, box = null) {
  const touch = async (what, x, y) => {
    const type = { began: 'touchStart', moved: 'touchMove', ended: 'touchEnd' }[what];
    await cdp.send('Input.dispatchTouchEvent', { type, touchPoints: what === 'ended' ? [] : [{ ...onPage(box, x, y), id: 0 }] });
  };
  const step = (n) => page.evaluate((k) => window.detective.step(k), n);
  // The frame stepped last, read from the canvas itself: the test page keeps
  // its drawing buffer, so this is that frame however far behind the
  // browser's compositing is on a loaded machine (a screenshot of the page
  // then may still show an older picture, or none).
  const shoot = async (file) => {
    const png = await page.evaluate(() => document.getElementById('canvas').toDataURL('image/png'));
    fs.writeFileSync(file, Buffer.from(png.slice(png.indexOf(',') + 1), 'base64'));
  };
  return { touch, step, shoot };
}

// The scripted mode's loop: at each frame its steps, then the frame.
export async function playSteps(page, cdp, steps, shootAt = () => {}, box = null) {
  const { touch, step } = driver(page, cdp, box);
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

// The game's log lines in the page's record since line `from`, without their times.
export async function logSince(page, from = 0) {
  return (await page.evaluate((k) => window.detective.trace.slice(k), from))
    .filter((l) => / log /.test(l)).map((l) => l.replace(/^\S+ log /, ''));
}
