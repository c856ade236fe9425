// A phone's frame against the design frame's, in a real headless Chromium on
// this machine: case 1's search (its waving water, objects flying home)
// stepped on the test page at 915 x 412 at a pixel ratio of 2.6 (a 19.5:9
// phone held landscape) and at 1024 x 768 at a ratio of 1. The two pages
// take turns in one browser, each brought to the front (a page behind another
// is paused) to step 60 frames of 1/60 s back to back and read one pixel
// back, which waits until the browser has drawn them all; the first rounds
// find an object each, the same in both pages. Goal: the phone's frame at
// most 1.5 x the design frame's. The machine's load is printed before and
// after: a loaded machine slows both sizes, not their ratio much.
//   node bench/web/phone_frames.mjs [--page build-web/web] [--browser /usr/bin/chromium] [--rounds 12]
// Uses the browser driver that tests/web installs (npm ci there).
import os from 'node:os';
import path from 'node:path';

import { needs, options, withBrowser } from '../../tests/web/harness.mjs';

const here = path.dirname(new URL(import.meta.url).pathname);
const opt = options('phone_frames.mjs', ['page', 'browser', 'rounds'], { page: path.resolve(here, '../../build-web/web'), rounds: '12' });
opt.rounds = Number(opt.rounds);
const puppeteer = await needs(opt);

const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };
const load = () => os.loadavg().map((l) => l.toFixed(1)).join(' ');
const range = (xs, digits = 2) => `${Math.min(...xs).toFixed(digits)}-${Math.max(...xs).toFixed(digits)}`;
// Case 1's objects, at design coordinates (origin bottom left).
const objects = [[619.8, 549.6], [546.9, 628.5], [996.3, 572.6], [802.5, 546.6]];
const sizes = [
  { name: 'phone 915 x 412 at 2.6', viewport: { width: 915, height: 412, deviceScaleFactor: 2.6, hasTouch: true } },
  { name: 'design 1024 x 768 at 1', viewport: { width: 1024, height: 768, deviceScaleFactor: 1, hasTouch: true } },
];

const loadBefore = load();
await withBrowser(puppeteer, opt, async (browser, base) => {
  for (const s of sizes) {
    s.page = await browser.newPage();
    await s.page.bringToFront();
    await s.page.setViewport(s.viewport);
    await s.page.goto(`${base}?test`);
    await s.page.waitForFunction(() => window.detective && typeof window.detective.step === 'function', { timeout: 60000 });
    const cdp = await s.page.createCDPSession();
    // A design point on the page, through the canvas's box.
    s.tap = async (x, y) => {
      const r = await s.page.evaluate(() => {
        const b = document.getElementById('canvas').getBoundingClientRect();
        return [b.left, b.top, b.width, b.height];
      });
      const at = { x: r[0] + (x * r[2]) / 1024, y: r[1] + ((768 - y) * r[3]) / 768, id: 0 };
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [at] });
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    };
    const step = (n) => s.page.evaluate((k) => window.detective.step(k), n);
    await step(120);
    await s.tap(418, 348);  // Play
    await step(60);
    await s.tap(509, 530);  // card 1
    await step(60);
    s.pixels = await s.page.evaluate(() => `${document.getElementById('canvas').width} x ${document.getElementById('canvas').height}`);
    s.costs = [];
  }
  for (let r = 0; r < opt.rounds; ++r) {
    // The order swaps every round, so neither size always goes first.
    for (const s of r % 2 ? [...sizes].reverse() : sizes) {
      await s.page.bringToFront();
      await s.page.waitForFunction(() => !document.hidden, { timeout: 10000 });
      if (r < objects.length) await s.tap(...objects[r]);
      s.costs.push(await s.page.evaluate(() => {
        const gl = document.getElementById('canvas').getContext('webgl');
        const px = new Uint8Array(4);
        window.detective.step(1);  // the frame the page resumes on, not counted
        gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, px);
        const t0 = performance.now();
        window.detective.step(60);
        gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, px);
        return (performance.now() - t0) / 60;
      }));
    }
  }
});

const [phone, design] = sizes;
const ratios = phone.costs.map((c, i) => c / design.costs[i]);
for (const s of sizes)
  console.log(`${s.name} (canvas ${s.pixels} pixels): median ${median(s.costs).toFixed(2)} ms a frame (${range(s.costs)}, ${opt.rounds} rounds of 60 frames)`);
console.log(`the phone's frame against the design frame's: ${median(ratios).toFixed(2)} x at the median of the rounds (${range(ratios)}); goal at most 1.5 x`);
console.log(`load average ${loadBefore} before, ${load()} after (${os.cpus().length} cores)`);
