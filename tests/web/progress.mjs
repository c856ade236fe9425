// The player's progress in the web page, in a real headless Chromium, each
// case in a browser context of its own (its own localStorage):
//   - ?test&keep keeps it in localStorage as a player's page does, the next
//     visit reads it back, and ?fresh starts afresh;
//   - two tabs on one record: a tab opened before another solves case 1 and
//     spends a hint afterwards keeps both; a store waiting for the tabs' lock
//     when its page is left is stored on the way out;
//   - records as a player's browser may hold them (damaged, written by hand
//     with a byte order mark and CRLF, refused by the browser) and a full
//     quota: what becomes of the record, and the notice the page shows.
// The pages run with ?test: their frames are stepped here, 1/60 s each; the
// only waits on the wall clock are for the browser's own tasks, each bounded.
//
//   node progress.mjs --page build-web/web --script tests/cases/scripts/case1_solved.txt
//       [--out DIR] [--browser /usr/bin/chromium]
// Exit 0 when every check holds, 1 when one fails, 77 as play.mjs.

import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import { driver, eachInContext, fail, failures, finish, logSince, needs, note, openGame, options, parseScript, playSteps,
         timeline, waitFor, withBrowser } from './harness.mjs';

const opt = options('progress.mjs', ['page', 'script', 'out', 'browser']);
const puppeteer = await needs(opt);
const out = opt.out || fs.mkdtempSync(path.join(os.tmpdir(), 'detective-web-progress-'));
fs.mkdirSync(out, { recursive: true });

const item = 'detective/progress.txt';
const solveCaseOne = () => timeline(parseScript(fs.readFileSync(opt.script, 'utf8')));
// From the title: Play, case 1's card, then the HINT label once per time given.
const spendHints = (...times) =>
  timeline(parseScript(['at 2.0 tap 418 348', 'at 3.0 tap 509 530', ...times.map((t) => `at ${t} tap 60 30`)].join('\n')));

const record = (page) => page.evaluate((k) => window.localStorage.getItem(k), item);
const hasLine = (text, line) => new RegExp(`^${line}$`, 'm').test(text || '');
// Waits, bounded, until the record holds `line` (a store runs in a later task of the page).
const keeps = (page, line, what, ms = 20000) =>
  waitFor(page, (k, l) => new RegExp(`^${l}$`, 'm').test(window.localStorage.getItem(k) || ''), what, ms, item, line);
const notices = (page) => page.evaluate(() => [...document.querySelectorAll('#notices .notice p')].map((p) => p.textContent));

// A page of its own in `context`, with what went wrong in it collected.
async function tab(context, errors) {
  const page = await context.newPage();
  page.on('pageerror', (e) => errors.push(String(e)));
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  return page;
}

// Plays `steps` in `page`, brought to the front first (a hidden page is paused).
async function playIn(page, steps) {
  await page.bringToFront();
  if (!(await waitFor(page, () => !document.hidden, 'the page did not come to the front', 10000))) return;
  await playSteps(page, await page.createCDPSession(), steps);
}

// ?test&keep keeps the solved case in localStorage; the next visit reads it
// back, and ?fresh starts afresh.
async function kept(context) {
  const page = await context.newPage();
  const open = async (query) => {
    await openGame(page, `${context.base}?${query}`);
    await page.evaluate(() => window.detective.step(1));
    return (await logSince(page)).filter((l) => l.startsWith('progress: '));
  };
  const first = await open('test&keep');
  if (!first.some((l) => l.startsWith('progress: no "progress.txt" yet'))) fail(`a first visit's progress: ${first.join(' | ') || '(nothing said)'}`);
  await playIn(page, solveCaseOne());
  if (!(await keeps(page, 'level1_complete 1', 'the solved case was not kept in localStorage'))) return;
  const again = await open('test&keep');
  if (!again.some((l) => /^progress: restored from "progress.txt": 1 of \d+ cases complete/.test(l))) fail(`the next visit's progress: ${again.join(' | ') || '(nothing said)'}`);
  const fresh = await open('test&keep&fresh');
  if (!fresh.some((l) => l.startsWith('progress: starting afresh'))) fail(`?fresh: ${fresh.join(' | ') || '(nothing said)'}`);
  else note('ok: the solved case kept in localStorage, read back on the next visit; ?fresh starts afresh');
}

// Two tabs on one record. B is opened and launched before A solves case 1,
// then spends a hint: the record keeps both. Then, while A keeps the tabs'
// lock, B spends another and is left: its store, still waiting for the
// lock, is made on the way out.
async function tabs(context, errors) {
  const url = `${context.base}?test&keep`;
  const b = await tab(context, errors);
  if (!(await openGame(b, url, 'tab B'))) return;
  await b.evaluate(() => window.detective.step(1));
  const a = await tab(context, errors);
  if (!(await openGame(a, url, 'tab A'))) return;
  await playIn(a, solveCaseOne());
  if (!(await keeps(a, 'level1_complete 1', 'tab A did not keep case 1 solved'))) return;

  await playIn(b, spendHints(4.0));
  if (!(await keeps(b, 'hint 1', 'tab B did not keep the hint it spent'))) return;
  const both = await record(b);
  if (!hasLine(both, 'level1_complete 1')) fail(`tab B's hint wrote over case 1 solved in tab A: ${JSON.stringify(both)}`);
  else note('ok: two tabs on one record: case 1 solved in one and a hint spent in the other are both kept');

  // A keeps the lock; B's store of its second hint waits for it.
  await a.evaluate((k) => new Promise((held) => {
    navigator.locks.request(k, () => { held(); return new Promise((letGo) => { window.letGoOfTheLock = letGo; }); });
  }), item);
  const { touch, step } = driver(b, await b.createCDPSession());
  await touch('began', 60, 30);
  await touch('ended', 60, 30);
  await step(1);
  const waits = await waitFor(a, async (k) => (await navigator.locks.query()).pending.some((l) => l.name === k),
                              'tab B\'s store did not ask for the tabs\' lock', 10000, item);
  if (waits && !hasLine(await record(b), 'hint 1')) fail(`tab B stored without the lock another tab held: ${JSON.stringify(await record(b))}`);
  // Left (pagehide): the store is made at once, before the page goes.
  const left = await b.evaluate((k) => {
    window.dispatchEvent(new PageTransitionEvent('pagehide', { persisted: false }));
    return window.localStorage.getItem(k);
  }, item);
  if (!hasLine(left, 'hint 0') || !hasLine(left, 'level1_complete 1')) fail(`the store waiting when tab B was left was lost: ${JSON.stringify(left)}`);
  else note('ok: a store waiting for the tabs\' lock is made as its page is left');
  await a.evaluate(() => window.letGoOfTheLock && window.letGoOfTheLock());
}

// Records a player's browser may hold, put there before the page loads: what
// the launch makes of each, and what the page tells the player.
const records = [
  {
    what: 'a damaged record',
    put: 'detective progress 1\nhint 2\nlevel1_complete 2\n',
    notice: /^The saved progress in "detective\/progress\.txt" in this site's local storage could not be used \(level1_complete is neither 0 nor 1\); it is kept as "detective\/progress\.txt\.unreadable-\d{8}-\d{6}".*a new game begins\.$/,
    shot: 'notice.png',
    check: (items, put) => {
      const aside = Object.keys(items).filter((k) => k.startsWith(`${item}.unreadable-`));
      if (item in items) return `the damaged record is still under "${item}"`;
      if (aside.length !== 1 || items[aside[0]] !== put) return `not moved aside whole: ${JSON.stringify(items)}`;
      return '';
    },
  },
  {
    what: 'a record written by hand (a byte order mark, CRLF line ends, a blank line)',
    put: '\uFEFFdetective progress 1\r\nhint 1\r\n\r\nlevel1_complete 1\r\n',
    log: /^progress: restored from "progress\.txt": 1 of 17 cases complete, 1 hints left$/,
    check: (items, put) => (items[item] === put ? '' : `the record was changed at launch: ${JSON.stringify(items)}`),
  },
  {
    what: 'a browser that keeps nothing for the page',
    refuse: true,
    notice: /^The saved progress in "detective\/progress\.txt" in this site's local storage cannot be read \(the browser keeps nothing for this page\); .*kept for this run only\.$/,
    check: () => '',
  },
];

async function launchWith(c, context, errors) {
  const failed = failures.length;
  const page = await tab(context, errors);
  await page.evaluateOnNewDocument((k, put, refuse) => {
    if (location.protocol !== 'http:') return;  // the blank page a tab opens on
    if (put !== null) window.localStorage.setItem(k, put);
    if (refuse) Storage.prototype.getItem = function() { throw new DOMException('the page may not use storage', 'SecurityError'); };
  }, item, c.put ?? null, !!c.refuse);
  if (!(await openGame(page, `${context.base}?test&keep`, c.what))) return;
  await page.evaluate(() => window.detective.step(1));
  const said = (await logSince(page)).filter((l) => l.startsWith('progress: '));
  const shown = await notices(page);
  if (c.notice ? shown.length !== 1 || !c.notice.test(shown[0]) : shown.length)
    fail(`${c.what}: the page shows ${shown.length ? shown.map((t) => `"${t}"`).join(', ') : 'no notice'}`);
  if (c.log && !said.some((l) => c.log.test(l))) fail(`${c.what}: the launch says ${said.join(' | ')}`);
  const problem = c.check(await page.evaluate(() => Object.fromEntries(Object.entries(window.localStorage))), c.put);
  if (problem) fail(`${c.what}: ${problem}`);
  if (c.notice && shown.length) {
    // The game plays on under the notice, and the player can dismiss it.
    await playIn(page, timeline(parseScript('at 1.0 tap 418 348')));
    const scene = await page.evaluate(() => window.detective.trace.filter((l) => / scene /.test(l)).pop());
    if (!/ scene levelselection$/.test(scene || '')) fail(`${c.what}: Play under the notice did not open level selection (${scene})`);
    if (c.shot) await page.screenshot({ path: path.join(out, c.shot) });
    await page.click('#notices .notice button');
    if ((await notices(page)).length) fail(`${c.what}: the notice stays when dismissed`);
  }
  if (failures.length === failed) note(`ok: ${c.what}: ${shown[0] ? `the page says "${shown[0]}"` : said.join(' | ')}`);
  await page.close();
}

// A full quota: the store fails, the player is told once; once there is
// room, the page hidden stores it again, and says so.
async function full(context, errors) {
  const page = await tab(context, errors);
  await page.evaluateOnNewDocument(() => {
    const setItem = Storage.prototype.setItem;
    window.storageFull = true;
    Storage.prototype.setItem = function(k, v) {
      if (window.storageFull && k.startsWith('detective/')) {
        window.refused = (window.refused || 0) + 1;
        throw new DOMException('the quota is full', 'QuotaExceededError');
      }
      return setItem.call(this, k, v);
    };
  });
  if (!(await openGame(page, `${context.base}?test&keep`, 'a full quota'))) return;
  await playIn(page, spendHints(4.0, 4.5));
  // Both hints' stores tried (the second may have taken the first's place while it waited).
  if (!(await waitFor(page, async () => window.refused >= 1 && (await navigator.locks.query()).pending.length === 0,
                      'a store refused by the browser was not tried', 10000))) return;
  const told = await notices(page);
  if (told.length !== 1 || !/^The progress could not be saved in "detective\/progress\.txt" .*\(the browser's storage for this site is full\)/.test(told[0]))
    fail(`a full quota: the page shows ${JSON.stringify(told)}`);
  await page.evaluate(() => { window.storageFull = false; });
  const other = await context.newPage();
  await other.bringToFront();
  const again = await keeps(page, 'hint 0', 'the page hidden did not store again once there was room', 10000);
  const now = await notices(page);
  if (again && !now.some((t) => /^The progress is saved in "detective\/progress\.txt" .* again\.$/.test(t))) fail(`saved again, the page shows ${JSON.stringify(now)}`);
  else if (again) note(`ok: a full quota told once ("${told[0]}"), stored when the page was hidden: "${now[now.length - 1]}"`);
  await other.close();
  await page.close();
}

try {
  await withBrowser(puppeteer, opt, (browser, base) => eachInContext(browser, base,
    [['kept', kept], ['tabs', tabs], ...records.map((c) => [c.what, launchWith.bind(null, c)]), ['full', full]]));
} catch (e) {
  fail(`the test stopped: ${e.stack || e}`);
}
finish(out);
