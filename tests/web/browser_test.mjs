// The browser test of the web build: Debian's chromium, headless, driven
// through the DevTools protocol (puppeteer-core, never a browser of its own),
// plays the page that tools/web/serve.py serves from build/web/.
//
//   node tests/web/browser_test.mjs
//
// Environment: KO_CHROMIUM (default: chromium on PATH), KO_KNOCKOUT (the
// desktop binary, default build/debug/knockout; it makes a desktop save and
// reads the browser's), KO_WEB_TEST_OUT (default build/web-test: screenshots
// and the measured figures).
//
// What it checks, as a player would see it:
//  1. the page loads, shows its first frame, takes its loading bar away and
//     carries its title and icon; sound waits for the first touch;
//  2. a save made by the desktop game, put into the browser's storage, shows
//     its coins in the menu after a reload (the same bytes on both);
//  3. a touch on Play starts the sound and the run; touches on the hinted
//     side strike and the score rises; a screenshot is taken;
//  4. coins the bot earns in the browser are still there after a reload,
//     and the desktop game reads the browser's save with the same coins;
//  5. the page going to the background pauses a run;
//  6. a damaged stored save is kept aside and the game starts afresh;
//  7. a second tab does not run a second copy.
// It prints the measured figures (first frame after load, script time of
// steady frames, sizes) as one JSON line.

import { spawn, execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import puppeteer from 'puppeteer-core';

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const webDir = path.join(repo, 'build', 'web');
const outDir = process.env.KO_WEB_TEST_OUT || path.join(repo, 'build', 'web-test');
const desktop = process.env.KO_KNOCKOUT || path.join(repo, 'build', 'debug', 'knockout');
const size = { width: 720, height: 1280 };
const figures = {};

let failures = 0;
function check(ok, what, detail = '') {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${detail ? ` (${detail})` : ''}`);
  if (!ok) failures++;
  return ok;
}
function fatal(what) {
  console.error(`FAIL ${what}`);
  process.exit(1);
}
const sleep = ms => new Promise(resolve => setTimeout(resolve, ms));

function findChromium() {
  if (process.env.KO_CHROMIUM) return process.env.KO_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(':')) {
    const candidate = path.join(dir, 'chromium');
    if (fs.existsSync(candidate)) return candidate;
  }
  fatal('no chromium on PATH (scripts/test installs Debian\'s chromium)');
}

// The desktop game's data folder after a short bot run that earns a coin.
function desktopSave(dir) {
  const out = execFileSync(desktop, ['--headless', '--scene', 'Main', '--autoplay', '--seed', '3', '--fixed-dt', '0.05',
    '--frames', '400', '--summary', '--data-dir', dir], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] });
  return JSON.parse(out.trim().split('\n').pop());
}
// What the desktop game reads from a data folder.
function desktopReads(dir) {
  const out = execFileSync(desktop, ['--headless', '--scene', 'Menu', '--frames', '3', '--summary', '--data-dir', dir],
    { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] });
  return JSON.parse(out.trim().split('\n').pop());
}
// The files of a data folder that hold the player's data (not the lock).
function dataFiles(dir, { withSettings }) {
  const files = {};
  for (const name of fs.readdirSync(dir)) {
    if (name === 'knockout.lock' || (!withSettings && name === 'settings.json')) continue;
    if (!fs.statSync(path.join(dir, name)).isFile()) continue;
    files[name] = [...fs.readFileSync(path.join(dir, name))];
  }
  return files;
}

async function startServer() {
  const server = spawn('python3', [path.join(repo, 'tools', 'web', 'serve.py'), '--port', '0', '--root', webDir],
    { stdio: ['ignore', 'pipe', 'inherit'] });
  const line = await new Promise((resolve, reject) => {
    server.stdout.once('data', data => resolve(String(data)));
    server.once('exit', code => reject(new Error(`the server ended with ${code}`)));
  });
  const url = line.trim().split(' ')[1];
  if (!/^http:\/\/127\.0\.0\.1:\d+\/$/.test(url)) fatal(`the server said "${line.trim()}"`);
  return { server, url };
}

// --- page helpers ---------------------------------------------------------
const summary = page => page.evaluate(() => JSON.parse(Module.UTF8ToString(Module._ko_summary())));
async function waitFor(page, what, fn, arg, timeout = 20000) {
  try {
    await page.waitForFunction(fn, { timeout, polling: 50 }, arg);
    return true;
  } catch {
    return false;
  }
}
async function firstFrame(page) {
  if (!await waitFor(page, 'first frame', () => window.Module && Module.koFirstFrameTime > 0))
    fatal('the page showed no frame within 20 s');
  return page.evaluate(() => Module.koFirstFrameTime - performance.getEntriesByType('navigation')[0].loadEventStart);
}
// Waits until the summary satisfies `test` (checked in the page).
async function waitSummary(page, test, timeout = 10000) {
  const deadline = Date.now() + timeout;
  let last;
  while (Date.now() < deadline) {
    last = await summary(page);
    if (test(last)) return last;
    await sleep(50);
  }
  return last;
}
const tap = (page, x, y) => page.touchscreen.tap(x, y);
const storageIdle = page => page.evaluate(() => Module.koStorageIdle());
async function plant(page, files) {
  await page.evaluate(async files => {
    for (const [name, bytes] of Object.entries(files)) Module.FS.writeFile('/persistent/' + name, new Uint8Array(bytes));
    await Module.koFlushStorage();
  }, files);
}
const storedNames = page => page.evaluate(() => Module.FS.readdir('/persistent').filter(n => n !== '.' && n !== '..'));

// --- the test ---------------------------------------------------------------
async function main() {
  for (const f of ['index.html', 'knockout.js', 'knockout.wasm', 'knockout.data'])
    if (!fs.existsSync(path.join(webDir, f))) fatal(`build/web/${f} is missing: run scripts/web`);
  if (!fs.existsSync(desktop)) fatal(`no desktop binary at ${desktop}`);
  fs.mkdirSync(outDir, { recursive: true });
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'knockout-web-'));

  figures.buildBytes = fs.readdirSync(webDir).reduce((n, f) => n + fs.statSync(path.join(webDir, f)).size, 0);
  check(figures.buildBytes <= 5 * 1000 * 1000, 'build/web/ holds at most 5 MB', `${figures.buildBytes} bytes`);

  const made = desktopSave(path.join(scratch, 'desktop'));
  if (!check(made.gold >= 1, 'the desktop bot run earned coins', `gold ${made.gold}`)) return;

  const { server, url } = await startServer();
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--autoplay-policy=user-gesture-required',
    `--window-size=${size.width},${size.height}`];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: findChromium(), headless: true, args, userDataDir: path.join(scratch, 'profile'),
  });
  const errors = [];
  try {
    const page = await browser.newPage();
    // The damaged save is reported as the error "cash" (game_manager_data.h):
    // expected there, and nowhere else.
    let expectedError = null;
    page.on('pageerror', e => errors.push(e.message));
    page.on('console', m => { if (m.type() === 'error' && m.text() !== expectedError) errors.push(m.text()); });
    await page.setViewport({ ...size, deviceScaleFactor: 1, hasTouch: true, isMobile: true });
    // Headless chromium lets sound start without a gesture; a phone's browser
    // does not. Its rule, played here: a new audio context starts suspended and
    // resume() works only while the page has a user activation (a touch's
    // end, a click, a key; not a touch's start).
    await page.evaluateOnNewDocument(() => {
      const Original = window.AudioContext;
      const resume = Original.prototype.resume;
      window.AudioContext = function (options) {
        const context = new Original(options);
        context.suspend();
        return context;
      };
      window.AudioContext.prototype = Original.prototype;
      Original.prototype.resume = function () {
        if (!navigator.userActivation.isActive) return Promise.reject(new DOMException('no gesture', 'NotAllowedError'));
        return resume.call(this);
      };
    });

    // 1. Loading.
    await page.goto(url, { waitUntil: 'load' });
    figures.firstFrameAfterLoadMs = Math.round(await firstFrame(page));
    check(true, 'the first frame is drawn', `${figures.firstFrameAfterLoadMs} ms after the load event`);
    check(await page.title() === 'Knockout Tower', 'the page is titled "Knockout Tower"');
    check(await page.$eval('link[rel=icon]', l => l.href.endsWith('icon.svg')), 'the page has an icon');
    const icon = await page.evaluate(async () => (await fetch('icon.svg')).status);
    check(icon === 200, 'the icon is served');
    check(await page.$eval('#loading', e => getComputedStyle(e).display === 'none'), 'the loading bar is gone');
    const canvas = await page.$eval('#canvas', c => ({ w: c.width, h: c.height }));
    check(canvas.w === size.width && canvas.h === size.height, 'the canvas fills the portrait window',
      `${canvas.w}x${canvas.h}`);
    check(await waitSummary(page, s => s.shownGold === '0').then(s => s.shownGold === '0'), 'a new player has no coins');
    const audioBefore = await page.evaluate(() => Module.koAudioState());
    check(audioBefore === 'suspended', 'sound waits for the first touch', audioBefore);

    // 2. The desktop's save, in the browser.
    await plant(page, dataFiles(path.join(scratch, 'desktop'), { withSettings: false }));
    await page.reload({ waitUntil: 'load' });
    figures.firstFrameAfterReloadMs = Math.round(await firstFrame(page));
    const menu = await waitSummary(page, s => s.shownGold === String(made.gold));
    check(menu.shownGold === String(made.gold), 'the desktop save\'s coins show in the browser',
      `desktop ${made.gold}, menu shows ${menu.shownGold}`);

    // 3. Play: the first touch starts the sound, the tutorial's hint is struck.
    await tap(page, 360, 1050);  // the Play button
    check(await waitFor(page, 'sound', () => Module.koAudioState() === 'running', undefined, 3000),
      'the first touch starts the sound');
    const inRun = await waitSummary(page, s => s.status !== undefined);
    check(inRun.status !== undefined, 'Play starts a run', `status ${inRun.status}`);
    let run = await summary(page);
    let sounded = false;
    for (let i = 0; i < 80 && !(run.score >= 1); i++) {  // the hint takes a moment to type
      await tap(page, 180, 900);
      sounded = sounded || await page.evaluate(() => Module.koSoundsPlaying() > 0);
      await sleep(100);
      run = await summary(page);
    }
    check(run.score >= 1, 'a touch on the hinted side strikes and the score rises', `score ${run.score}`);
    check(sounded, 'the first strike is heard');
    await page.screenshot({ path: path.join(outDir, 'play.png') });

    await storageIdle(page);
    check(await page.evaluate(() => Module.koStoredFlushes > 0), 'the browser stored the save it wrote');

    // 5. A page sent to the background pauses the run (no tutorial now).
    await plant(page, { 'settings.json': dataFiles(path.join(scratch, 'desktop'), { withSettings: true })['settings.json'] });
    await page.reload({ waitUntil: 'load' });
    await firstFrame(page);
    await tap(page, 360, 1050);
    const ready = await waitSummary(page, s => s.status === 'BeforeGameStart');
    check(ready.status === 'BeforeGameStart', 'the run waits for its first touch', `status ${ready.status}`);
    await sleep(300);
    check((await summary(page)).status === 'BeforeGameStart', 'a visible page leaves the run waiting');
    const hide = hidden => page.evaluate(hidden => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => hidden });
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (hidden ? 'hidden' : 'visible') });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    await hide(true);
    const paused = await waitSummary(page, s => s.status === 'Paused', 3000);
    check(paused.status === 'Paused', 'a hidden page pauses the run', `status ${paused.status}`);
    await hide(false);
    await sleep(300);
    check((await summary(page)).status === 'Paused', 'the run stays paused when the page comes back');
    await page.screenshot({ path: path.join(outDir, 'paused.png') });

    // 6. A damaged stored save is kept aside.
    const saveName = Object.keys(dataFiles(path.join(scratch, 'desktop'), { withSettings: false }))[0];
    await plant(page, { [saveName]: [...Buffer.from('not a save at all')] });
    expectedError = 'ERROR: cash';
    await page.goto(url, { waitUntil: 'load' });
    await firstFrame(page);
    await storageIdle(page);
    const kept = (await storedNames(page)).filter(n => n.startsWith(saveName + '.damaged'));
    check(kept.length === 1, 'the damaged save is kept aside', kept.join(', ') || 'nothing kept');
    await page.reload({ waitUntil: 'load' });
    await firstFrame(page);
    const still = (await storedNames(page)).filter(n => n.startsWith(saveName + '.damaged'));
    check(still.length === 1, 'the kept copy is in the browser\'s storage', still.join(', ') || 'gone after a reload');
    expectedError = null;

    // Steady frames: the bot plays a run (script time of each frame).
    await page.goto(url + '?autoplay&scene=Main', { waitUntil: 'load' });
    await firstFrame(page);
    const playing = await waitSummary(page, s => s.botStrikes >= 3);
    check(playing.botStrikes >= 3, 'the bot plays in the browser', `${playing.botStrikes} strikes`);
    await page.evaluate(() => Module._ko_frame_stats_reset());
    await sleep(3000);
    figures.steadyFrames = await page.evaluate(() => JSON.parse(Module.UTF8ToString(Module._ko_frame_stats())));
    const played = await summary(page);
    check(played.botStrikes > playing.botStrikes, 'the bot goes on striking', `${playing.botStrikes} then ${played.botStrikes}`);
    await page.screenshot({ path: path.join(outDir, 'autoplay.png') });

    // 4. Coins the browser earned (the save was made afresh above) survive a
    // reload, and the desktop game reads them from the browser's bytes.
    const earned = await waitSummary(page, s => s.gold >= 1, 40000);
    check(earned.gold >= 1, 'the bot earns coins in the browser', `gold ${earned.gold}`);
    // The bot plays on and picks up more coins; pause the run (a hidden page
    // does that) so the coins on screen are the ones the storage holds.
    await hide(true);
    const held = await waitSummary(page, s => s.status === 'Paused', 3000);
    check(held.status === 'Paused', 'the hidden page pauses the bot\'s run', `status ${held.status}`);
    await storageIdle(page);
    const before = await summary(page);
    const stored = await page.evaluate(() => {
      const files = {};
      for (const name of Module.FS.readdir('/persistent'))
        if (name !== '.' && name !== '..' && name !== 'knockout.lock' && !name.includes('.damaged'))
          files[name] = Array.from(Module.FS.readFile('/persistent/' + name));
      return files;
    });
    await page.goto(url, { waitUntil: 'load' });
    await firstFrame(page);
    const after = await waitSummary(page, s => s.shownGold === String(before.gold));
    check(after.shownGold === String(before.gold), 'the saved coins survive a reload',
      `${before.gold} before, ${after.shownGold} after`);
    const back = path.join(scratch, 'from-browser');
    fs.mkdirSync(back);
    for (const [name, bytes] of Object.entries(stored)) fs.writeFileSync(path.join(back, name), Buffer.from(bytes));
    const read = desktopReads(back);
    check(read.shownGold === String(before.gold), 'the desktop game reads the browser\'s save',
      `browser ${before.gold}, desktop ${read.shownGold}`);

    // 7. One tab at a time.
    const second = await browser.newPage();
    await second.setViewport({ ...size, deviceScaleFactor: 1, hasTouch: true, isMobile: true });
    await second.goto(url, { waitUntil: 'load' });
    await sleep(1500);
    const secondState = await second.evaluate(() => ({
      inUse: !!Module.koInUse, frames: Module._ko_frames ? Module._ko_frames() : 0,
      text: document.querySelector('#loading .status').textContent,
    }));
    check(secondState.inUse && secondState.frames === 0 && /another tab/.test(secondState.text),
      'a second tab says the game is open elsewhere and does not start', secondState.text);
    await second.close();
    check(errors.length === 0, 'no script errors on the page', errors.slice(0, 3).join(' | '));
  } finally {
    await browser.close();
    server.kill();
    fs.rmSync(scratch, { recursive: true, force: true });
  }
}

const started = Date.now();
await main();
figures.testSeconds = Math.round((Date.now() - started) / 100) / 10;
fs.writeFileSync(path.join(outDir, 'figures.json'), JSON.stringify(figures, null, 2) + '\n');
console.log('figures ' + JSON.stringify(figures));
if (failures) {
  console.error(`browser test: ${failures} check(s) failed`);
  process.exit(1);
}
console.log('browser test: all checks passed');
