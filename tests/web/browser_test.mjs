// The browser test of the web build: Debian's chromium, headless, driven
// through the DevTools protocol (puppeteer-core, never a browser of its own),
// plays the page that tools/web/serve.py serves from a copy of build/web/.
//
//   node tests/web/browser_test.mjs
//
// Environment: KO_CHROMIUM (default: chromium on PATH), KO_KNOCKOUT (the
// desktop binary, default build/debug/knockout; it makes a desktop save and
// reads the browser's), KO_WEB_TEST_OUT (default build/web-test: screenshots
// and the measured figures).
//
// What it checks, as a player would see it, one named section each:
//  serving      the server's validators, 304s, Vary, pre-compressed files
//               and ranges, as the README asks of any host;
//  loading      the page loads, shows its first frame, takes its loading bar
//               away and carries its title and icon; sound waits for the
//               first touch;
//  installable  the manifest and its icons, the apple-touch icon;
//  desktopSave  a save made by the desktop game, put into the browser's
//               storage, shows its coins in the menu after a reload;
//  play         a touch on Play starts the sound and the run; touches on the
//               hinted side strike and the score rises;
//  background   the page going to the background pauses a run and suspends
//               the sound, which comes back with the next touch;
//  damaged      a damaged stored save is kept aside and the game starts afresh;
//  botRun       the bot plays (script time of steady frames, a quiet
//               console, the screen kept on, vibrations on coins), and the
//               coins it earns survive a reload and read the same on the
//               desktop;
//  offline      with the server gone, a reload plays and reads the save;
//  secondVisit  a visit after the first transfers only the worker's check;
//  newBuild     a new build published replaces the cached one, whole;
//  closeWindow  a page closed the moment a coin is picked up keeps the coin
//               (on an emulated phone, 360 x 800 at 3x, touch);
//  storage      without IndexedDB, with it throwing, refusing to open, never
//               answering or refusing writes: the game starts, plays, says
//               once that progress is not kept, and reports "saved": false;
//  phoneLoad    the first frame on a phone, first visit, reload and over a
//               slow network, and the longest task after it (figures);
//  phoneShapes  safe-area insets keep the canvas (and its HUD) clear of a
//               notch; a phone held sideways shows the turn hint and taps
//               beside the column play;
//  secondTab    a second tab waits and starts by itself when the first closes.
// It prints the measured figures (first frame after load, script time of
// steady frames, bytes of the first and second visits, the storage cases,
// the close window) as one JSON line.

import { spawn, execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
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

// The server, on a port of its own (0: any free one; the same port again
// for the same origin after it was stopped), logging what it sends.
async function startServer(root, log, port = 0) {
  const server = spawn('python3', [path.join(repo, 'tools', 'web', 'serve.py'), '--port', String(port), '--root', root,
    '--log', log], { stdio: ['ignore', 'pipe', 'inherit'] });
  const line = await new Promise((resolve, reject) => {
    server.stdout.once('data', data => resolve(String(data)));
    server.once('exit', code => reject(new Error(`the server ended with ${code}`)));
  });
  const url = line.trim().split(' ')[1];
  if (!/^http:\/\/127\.0\.0\.1:\d+\/$/.test(url)) fatal(`the server said "${line.trim()}"`);
  return { server, url, port: Number(new URL(url).port) };
}
const stopServer = server => new Promise(resolve => {
  if (server.exitCode !== null) return resolve();
  server.once('exit', resolve);
  server.kill();
});
// The answers the server logged since `from` (a byte offset of the log).
function logged(log, from = 0) {
  const text = fs.existsSync(log) ? fs.readFileSync(log, 'utf8').slice(from) : '';
  return text.split('\n').filter(Boolean).map(line => {
    const [method, target, status, bytes] = line.split(' ');
    return { method, target, status: Number(status), bytes: Number(bytes) };
  });
}
const logSize = log => (fs.existsSync(log) ? fs.statSync(log).size : 0);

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

// Pretends the page went to the background (or came back), as a phone
// does when another app comes up.
const hide = (page, hidden) => page.evaluate(hidden => {
  Object.defineProperty(document, 'hidden', { configurable: true, get: () => hidden });
  Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (hidden ? 'hidden' : 'visible') });
  document.dispatchEvent(new Event('visibilitychange'));
}, hidden);
const phone = { width: 360, height: 800, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
const gestureRule = () => {
  // Headless chromium lets sound start without a gesture; a phone's browser
  // does not. Its rule, played here: a new audio context starts suspended and
  // resume() works only while the page has a user activation (a touch's
  // end, a click, a key; not a touch's start).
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
};
// A phone's wake lock and vibrator, recorded (headless chromium has neither
// that works without a screen).
const phoneFeatures = () => {
  const wake = window.koTestWake = { requests: 0, releases: 0, held: 0 };
  Object.defineProperty(navigator, 'wakeLock', { configurable: true, value: {
    request: type => {
      wake.requests++;
      wake.held++;
      const listeners = [];
      const lock = { type, released: false, addEventListener: (t, f) => listeners.push(f),
        release: () => {
          if (!lock.released) { lock.released = true; wake.held--; wake.releases++; listeners.forEach(f => f()); }
          return Promise.resolve();
        } };
      return Promise.resolve(lock);
    } } });
  window.koTestVibrations = [];
  navigator.vibrate = ms => { window.koTestVibrations.push(ms); return true; };
};
async function newPage(context, { viewport = { ...size, deviceScaleFactor: 1, hasTouch: true, isMobile: true }, before = [] } = {}) {
  const page = await context.newPage();
  await page.setViewport(viewport);
  await page.evaluateOnNewDocument(gestureRule);
  for (const script of before) await page.evaluateOnNewDocument(script);
  return page;
}
// Waits until the page's service worker controls it and has its cache.
async function workerReady(page) {
  return waitFor(page, 'worker', async () => {
    if (!navigator.serviceWorker.controller) return false;
    const names = await caches.keys();
    return names.some(n => n.startsWith('knockout-'));
  }, undefined, 30000);
}
const cacheNames = page => page.evaluate(async () => (await caches.keys()).filter(n => n.startsWith('knockout-')));
const versionOf = root => /var VERSION = '([0-9a-f]+)'/.exec(fs.readFileSync(path.join(root, 'sw.js'), 'utf8'))[1];

// --- serving --------------------------------------------------------------
// What a host must send (README): validators, 304s, Vary, the pre-compressed
// copies, ranges. Plain HTTP from node, no browser.
async function serving(url, site) {
  const wasm = new URL('knockout.wasm', url);
  const plain = fs.readFileSync(path.join(site, 'knockout.wasm'));
  const first = await fetch(wasm, { headers: { 'Accept-Encoding': 'gzip' } });
  const body = Buffer.from(await first.arrayBuffer());  // fetch undoes the gzip
  const etag = first.headers.get('etag');
  check(first.status === 200 && body.equals(plain), 'the wasm is served whole');
  check(/^"[^"]+"$/.test(etag || ''), 'a strong ETag is sent', etag);
  check(first.headers.get('vary') === 'Accept-Encoding', 'Vary: Accept-Encoding is sent', first.headers.get('vary'));
  check(first.headers.get('content-encoding') === 'gzip', 'gzip goes to a browser that takes it');
  check(first.headers.get('cache-control') === 'no-cache', 'the unhashed file is revalidated', first.headers.get('cache-control'));
  // The pre-compressed copy is what goes out, byte for byte.
  const raw = await new Promise((resolve, reject) => {
    http.get(wasm, { headers: { 'Accept-Encoding': 'gzip' } }, res => {
      const parts = [];
      res.on('data', d => parts.push(d));
      res.on('end', () => resolve({ status: res.statusCode, body: Buffer.concat(parts), version: res.httpVersion }));
    }).on('error', reject);
  });
  check(raw.body.equals(fs.readFileSync(path.join(site, 'knockout.wasm.gz'))), 'the pre-compressed file is sent as it is');
  check(raw.version === '1.1', 'the server speaks HTTP/1.1', raw.version);
  const again = await fetch(wasm, { headers: { 'Accept-Encoding': 'gzip', 'If-None-Match': etag } });
  check(again.status === 304 && (await again.arrayBuffer()).byteLength === 0, 'If-None-Match answers 304 with no body', String(again.status));
  const since = await fetch(wasm, { headers: { 'If-Modified-Since': first.headers.get('last-modified') } });
  check(since.status === 304, 'If-Modified-Since answers 304', String(since.status));
  const stale = await fetch(wasm, { headers: { 'If-None-Match': '"not-this-one"' } });
  check(stale.status === 200, 'another ETag gets the file', String(stale.status));
  const range = await fetch(wasm, { headers: { Range: 'bytes=4-11' } });
  const part = Buffer.from(await range.arrayBuffer());
  check(range.status === 206 && part.equals(plain.subarray(4, 12)) &&
    range.headers.get('content-range') === `bytes 4-11/${plain.length}`, 'a byte range answers 206 with those bytes');
  const outside = await fetch(wasm, { headers: { Range: `bytes=${plain.length + 10}-` } });
  check(outside.status === 416, 'a range outside the file answers 416', String(outside.status));
  const manifest = await fetch(new URL('manifest.webmanifest', url));
  check(manifest.headers.get('content-type') === 'application/manifest+json', 'the manifest has its type');
  const missing = await fetch(new URL('nothing-here.js', url));
  check(missing.status === 404, 'a missing file answers 404');
  const escape = await fetch(new URL('/../../etc/passwd', url));
  check(escape.status === 404, 'nothing outside the build folder is served');
}

// --- installable ------------------------------------------------------------
async function installable(page) {
  const found = await page.evaluate(async () => {
    const link = document.querySelector('link[rel=manifest]');
    const manifest = await (await fetch(link.href)).json();
    const icons = [];
    for (const icon of manifest.icons.filter(i => i.type === 'image/png')) {
      const blob = await (await fetch(new URL(icon.src, link.href))).blob();
      const bitmap = await createImageBitmap(blob);
      const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
      const g = canvas.getContext('2d');
      g.drawImage(bitmap, 0, 0);
      const corner = Array.from(g.getImageData(1, 1, 1, 1).data);
      const art = g.getImageData(0, 0, bitmap.width, bitmap.height).data;
      let drawn = 0;
      for (let i = 0; i < art.length; i += 4) if (art[i] > 150) drawn++;
      icons.push({ sizes: icon.sizes, purpose: icon.purpose, width: bitmap.width, height: bitmap.height, corner,
        drawnShare: drawn / (bitmap.width * bitmap.height) });
    }
    const touch = document.querySelector('link[rel=apple-touch-icon]');
    const touchBitmap = await createImageBitmap(await (await fetch(touch.href)).blob());
    return { manifest, icons, touch: { width: touchBitmap.width, height: touchBitmap.height } };
  });
  const m = found.manifest;
  check(m.name === 'Knockout Tower' && m.short_name === 'Knockout', 'the manifest names the game', `${m.name} / ${m.short_name}`);
  check(m.display === 'standalone' && m.orientation === 'portrait', 'it opens standalone, in portrait');
  check(/^#[0-9a-f]{6}$/i.test(m.theme_color) && /^#[0-9a-f]{6}$/i.test(m.background_color), 'it has theme and background colours');
  for (const want of [192, 512]) {
    const icon = found.icons.find(i => i.sizes === `${want}x${want}`);
    check(icon && icon.width === want && icon.height === want, `a ${want} px PNG icon decodes at its size`,
      icon ? `${icon.width}x${icon.height}` : 'none');
    // The page's colour behind the glove, the glove's red and white drawn on it.
    check(icon && icon.corner.slice(0, 3).join() === '43,29,46' && icon.drawnShare > 0.15,
      `the ${want} px icon is the glove on the page's colour`, icon ? `${icon.corner} ${icon.drawnShare.toFixed(2)}` : '');
  }
  check(found.touch.width === 180 && found.touch.height === 180, 'the apple-touch icon is 180 px', `${found.touch.width}`);
}

// --- the test ---------------------------------------------------------------
async function main() {
  for (const f of ['index.html', 'knockout.js', 'knockout.wasm', 'knockout.data', 'sw.js', 'manifest.webmanifest'])
    if (!fs.existsSync(path.join(webDir, f))) fatal(`build/web/${f} is missing: run scripts/web`);
  if (!fs.existsSync(desktop)) fatal(`no desktop binary at ${desktop}`);
  fs.mkdirSync(outDir, { recursive: true });
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'knockout-web-'));
  // The site is a copy of the build, so a "new build" can be published.
  const site = path.join(scratch, 'site');
  fs.cpSync(webDir, site, { recursive: true });
  const log = path.join(scratch, 'served.log');

  const pageFiles = fs.readdirSync(webDir).filter(f => !f.endsWith('.gz'));
  figures.buildBytes = pageFiles.reduce((n, f) => n + fs.statSync(path.join(webDir, f)).size, 0);
  check(figures.buildBytes <= 5 * 1000 * 1000, 'build/web/ holds at most 5 MB', `${figures.buildBytes} bytes`);

  const made = desktopSave(path.join(scratch, 'desktop'));
  if (!check(made.gold >= 1, 'the desktop bot run earned coins', `gold ${made.gold}`)) return;

  let { server, url, port } = await startServer(site, log);
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--autoplay-policy=user-gesture-required',
    `--window-size=${size.width},${size.height}`];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: findChromium(), headless: true, args, userDataDir: path.join(scratch, 'profile'),
  });
  const errors = [];
  // The damaged save is reported as the error "cash" (game_manager_data.h):
  // expected there, and nowhere else.
  let expectedError = null;
  const infoLines = [];
  const watch = page => {
    page.on('pageerror', e => errors.push(e.message));
    page.on('console', m => {
      if (m.type() === 'error' && m.text() !== expectedError) errors.push(m.text());
      if (/^(INFO|DEBUG|VERBOSE): /.test(m.text())) infoLines.push(m.text());
    });
  };
  try {
    // serving
    await serving(url, site);

    const page = await newPage(browser, { before: [phoneFeatures] });
    watch(page);
    const firstMark = logSize(log);

    // loading: a first visit, every byte counted on the server.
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
    check(await workerReady(page), 'the service worker takes the page and caches the build');
    await installable(page);
    await sleep(500);
    const firstVisit = logged(log, firstMark);
    figures.firstVisitBytes = firstVisit.reduce((n, r) => n + r.bytes, 0);
    figures.firstVisitRequests = firstVisit.length;
    check(figures.firstVisitBytes <= 1500 * 1000, 'the first visit takes at most 1.5 MB on the wire',
      `${figures.firstVisitBytes} bytes in ${firstVisit.length} answers`);

    // desktopSave: the desktop's save, in the browser.
    await plant(page, dataFiles(path.join(scratch, 'desktop'), { withSettings: false }));
    await page.reload({ waitUntil: 'load' });
    figures.firstFrameAfterReloadMs = Math.round(await firstFrame(page));
    const menu = await waitSummary(page, s => s.shownGold === String(made.gold));
    check(menu.shownGold === String(made.gold), 'the desktop save\'s coins show in the browser',
      `desktop ${made.gold}, menu shows ${menu.shownGold}`);

    // play: the first touch starts the sound, the tutorial's hint is struck.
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
    check(await waitFor(page, 'stored', () => Module.koStoreTimes.length > 0, undefined, 5000),
      'the browser stored the save it wrote (committed on its own)');

    // background: a page sent to the background pauses the run (no tutorial
    // now) and its sound; the sound comes back with the next touch.
    await plant(page, { 'settings.json': dataFiles(path.join(scratch, 'desktop'), { withSettings: true })['settings.json'] });
    await page.reload({ waitUntil: 'load' });
    await firstFrame(page);
    await tap(page, 360, 1050);
    const ready = await waitSummary(page, s => s.status === 'BeforeGameStart');
    check(ready.status === 'BeforeGameStart', 'the run waits for its first touch', `status ${ready.status}`);
    await sleep(300);
    check((await summary(page)).status === 'BeforeGameStart', 'a visible page leaves the run waiting');
    check(await page.evaluate(() => Module.koAudioState()) === 'running', 'the sound plays in the menu and the run');
    await hide(page, true);
    const paused = await waitSummary(page, s => s.status === 'Paused', 3000);
    check(paused.status === 'Paused', 'a hidden page pauses the run', `status ${paused.status}`);
    check(await waitFor(page, 'suspended', () => Module.koAudioState() === 'suspended', undefined, 3000),
      'a hidden page\'s sound is suspended', await page.evaluate(() => Module.koAudioState()));
    await hide(page, false);
    await sleep(300);
    check((await summary(page)).status === 'Paused', 'the run stays paused when the page comes back');
    await tap(page, 40, 40);  // a touch that does not resume the run
    check(await waitFor(page, 'resumed', () => Module.koAudioState() === 'running', undefined, 3000),
      'the sound comes back with the next touch');
    await page.screenshot({ path: path.join(outDir, 'paused.png') });

    // damaged: a damaged stored save is kept aside.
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

    // botRun: steady frames (script time of each), a quiet console, the
    // screen kept on during the run, a vibration for each coin.
    infoLines.length = 0;
    await page.goto(url + '?autoplay&scene=Main', { waitUntil: 'load' });
    await firstFrame(page);
    const playing = await waitSummary(page, s => s.botStrikes >= 3);
    check(playing.botStrikes >= 3, 'the bot plays in the browser', `${playing.botStrikes} strikes`);
    await waitFor(page, 'wake lock', () => Module.koScreenKeptOn(), undefined, 3000);
    const wakeInRun = await page.evaluate(() => ({ ...window.koTestWake, kept: Module.koScreenKeptOn(),
      status: JSON.parse(Module.UTF8ToString(Module._ko_summary())).status, visible: document.visibilityState }));
    check(wakeInRun.requests >= 1 && wakeInRun.held === 1 && wakeInRun.kept, 'the screen is kept on during a run',
      JSON.stringify(wakeInRun));
    await page.evaluate(() => Module._ko_frame_stats_reset());
    await sleep(3000);
    figures.steadyFrames = await page.evaluate(() => JSON.parse(Module.UTF8ToString(Module._ko_frame_stats())));
    const played = await summary(page);
    check(played.botStrikes > playing.botStrikes, 'the bot goes on striking', `${playing.botStrikes} then ${played.botStrikes}`);
    await page.screenshot({ path: path.join(outDir, 'autoplay.png') });
    // coins the browser earned (the save was made afresh above) survive a
    // reload, and the desktop game reads them from the browser's bytes.
    const earned = await waitSummary(page, s => s.gold >= 2, 40000);
    check(earned.gold >= 2, 'the bot earns coins in the browser', `gold ${earned.gold}`);
    const buzzed = await page.evaluate(() => window.koTestVibrations.length);
    check(buzzed >= earned.gold, 'each coin picked up is felt (navigator.vibrate)', `${buzzed} pulses for ${earned.gold} coins`);
    check(infoLines.length === 0, 'the console holds no information lines in play', infoLines.slice(0, 2).join(' | '));
    // The bot plays on and picks up more coins; pause the run (a hidden page
    // does that) so the coins on screen are the ones the storage holds.
    await hide(page, true);
    const held = await waitSummary(page, s => s.status === 'Paused', 3000);
    check(held.status === 'Paused', 'the hidden page pauses the bot\'s run', `status ${held.status}`);
    const wakePaused = await page.evaluate(() => ({ ...window.koTestWake, kept: Module.koScreenKeptOn() }));
    check(wakePaused.held === 0 && !wakePaused.kept, 'the screen may dim once the page is hidden', JSON.stringify(wakePaused));
    await hide(page, false);
    await sleep(300);
    const wakeBack = await page.evaluate(() => ({ ...window.koTestWake }));
    check(wakeBack.held === 0, 'a paused run does not keep the screen on', JSON.stringify(wakeBack));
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

    // offline: the server is gone; a reload plays and reads the save.
    await stopServer(server);
    await page.reload({ waitUntil: 'load' });
    const offlineFrame = await waitFor(page, 'first frame', () => window.Module && Module.koFirstFrameTime > 0);
    const offline = offlineFrame ? await waitSummary(page, s => s.shownGold === String(before.gold)) : {};
    figures.offlineReload = offlineFrame && offline.shownGold === String(before.gold);
    check(figures.offlineReload, 'with the server gone, a reload plays and reads the save',
      `frame ${offlineFrame}, coins ${offline.shownGold}`);
    await tap(page, 360, 1050);
    const offlineRun = await waitSummary(page, s => s.status === 'BeforeGameStart');
    check(offlineRun.status === 'BeforeGameStart', 'offline, Play starts a run', `status ${offlineRun.status}`);
    ({ server } = await startServer(site, log, port));

    // secondVisit: only the worker's check goes over the wire.
    const mark = logSize(log);
    await page.goto(url, { waitUntil: 'load' });
    await firstFrame(page);
    await sleep(1500);
    const second = logged(log, mark);
    figures.secondVisitBytes = second.reduce((n, r) => n + r.bytes, 0);
    figures.secondVisitRequests = second.map(r => `${r.target} ${r.status}`);
    check(second.every(r => r.target === '/sw.js') && figures.secondVisitBytes <= 4000,
      'a second visit transfers only the worker\'s check', `${figures.secondVisitBytes} bytes: ${figures.secondVisitRequests.join(', ')}`);

    await page.close();

    // newBuild, in a browser and profile of its own
    await newBuild(() => puppeteer.launch({ executablePath: findChromium(), headless: true, args,
      userDataDir: path.join(scratch, 'profile-new-build') }), site, log, url, watch);


    // closeWindow: the page closed the moment a coin is picked up, on a
    // phone (360 x 800 at 3x, touch). Each time a new page opens the menu
    // and counts the coins.
    const trials = [];
    for (let trial = 0; trial < 4; trial++) {
      const run = await newPage(browser, { viewport: phone });
      watch(run);
      await run.goto(url + '?autoplay&scene=Main', { waitUntil: 'load' });
      await firstFrame(run);
      const picked = await run.evaluate(() => new Promise(resolve => {
        const gold = () => JSON.parse(Module.UTF8ToString(Module._ko_summary())).gold;
        const start = gold();
        const look = () => {
          const now = gold();
          if (now !== undefined && start !== undefined && now > start) resolve(now);
          else requestAnimationFrame(look);
        };
        look();
      }));
      await run.close();
      const menuPage = await newPage(browser, { viewport: phone });
      watch(menuPage);
      await menuPage.goto(url, { waitUntil: 'load' });
      await firstFrame(menuPage);
      const shown = await waitSummary(menuPage, s => Number(s.shownGold) >= picked, 5000);
      trials.push({ picked, shown: Number(shown.shownGold) });
      await menuPage.close();
    }
    const keptCoins = trials.filter(t => t.shown >= t.picked).length;
    figures.closeAfterPickup = `${keptCoins} of ${trials.length} kept`;
    check(keptCoins === trials.length, 'a page closed at once after a coin keeps the coin', JSON.stringify(trials));
    // How long the browser takes to commit each coin's write, over 20 coins
    // (the window in which a crash of the browser itself, not a closed tab,
    // could lose it): from the game's write to the put's answer and to the
    // transaction's commit, with the machine's load beside it.
    const timing = await newPage(browser, { viewport: phone });
    watch(timing);
    await timing.goto(url + '?autoplay&scene=Main', { waitUntil: 'load' });
    await firstFrame(timing);
    const startGold = (await waitSummary(timing, s => s.gold !== undefined)).gold;
    await timing.evaluate(() => { Module.koStoreTimes.length = 0; });
    const coins = 20;
    const endGold = (await waitSummary(timing, s => s.gold >= startGold + coins, 240000)).gold;
    // The last coin's write may still be on its way when its coin shows.
    await waitFor(timing, 'commits', n => Module.koStoreTimes.length >= n, coins, 10000);
    const stores = await timing.evaluate(() => Module.koStoreTimes.slice());
    // Frames give way while a write is in flight; once every write is
    // answered none is counted as in flight, or the game would keep passing
    // up frames.
    check(await waitFor(timing, 'writes answered', () => Module.koStoresInFlight === 0, undefined, 5000),
      'no write is left counted as in flight once each is answered',
      String(await timing.evaluate(() => Module.koStoresInFlight)));
    // Where the time goes: IndexedDB itself commits a small write in a
    // millisecond or two; each of its answers (the put's, the commit's) is a
    // task that waits its turn behind the page's frames, as long as a plain
    // setTimeout(0) waits here.
    const taskWaits = await timing.evaluate(async () => {
      const waits = [];
      for (let i = 0; i < 20; i++) {
        const t = performance.now();
        await new Promise(resolve => setTimeout(resolve, 0));
        waits.push(performance.now() - t);
        await new Promise(resolve => setTimeout(resolve, 50));
      }
      return waits;
    });
    const spread = values => {
      const sorted = values.slice().sort((a, b) => a - b);
      const round = v => Math.round(v * 10) / 10;
      return { min: round(sorted[0]), median: round(sorted[sorted.length >> 1]), max: round(sorted[sorted.length - 1]) };
    };
    figures.coinCommitMs = {
      coins: endGold - startGold, writes: stores.length, commit: spread(stores.map(t => t.commit)),
      put: spread(stores.map(t => t.put)), pageTaskWait: spread(taskWaits),
      behindFullFlush: stores.filter(t => t.behindFlush).length,
      load: os.loadavg().map(v => Math.round(v * 10) / 10), cores: os.cpus().length,
    };
    // The times are a figure, not a bound: they follow the machine's load
    // (the tab closed at once above is the player's case, and is checked).
    // What is checked: each coin's write is committed, on its own, and none
    // waits behind a sync of the whole folder.
    check(stores.length >= coins && stores.every(t => t.commit >= 0 && t.put >= 0),
      'each coin\'s write is committed by the browser', JSON.stringify(figures.coinCommitMs));
    check(figures.coinCommitMs.behindFullFlush === 0, 'no coin\'s write waits behind a sync of the whole folder',
      `${figures.coinCommitMs.behindFullFlush} of ${stores.length}`);
    await timing.close();
    // The same small write, committed the same way, from a page of the site
    // that runs no game (its icon): what the storage itself takes.
    const plain = await newPage(browser);
    await plain.goto(url + 'icon.svg', { waitUntil: 'load' });
    const alone = await plain.evaluate(async () => {
      const db = await new Promise((resolve, reject) => {
        const open = indexedDB.open('knockout-commit-figure', 1);
        open.onupgradeneeded = () => open.result.createObjectStore('files');
        open.onsuccess = () => resolve(open.result);
        open.onerror = () => reject(open.error);
      });
      const times = [];
      for (let i = 0; i < 20; i++) {
        const t = performance.now();
        await new Promise(resolve => {
          const transaction = db.transaction(['files'], 'readwrite');
          transaction.objectStore('files').put(new Uint8Array(1500), 'save');
          transaction.oncomplete = resolve;
          transaction.commit();
        });
        times.push(performance.now() - t);
      }
      db.close();
      indexedDB.deleteDatabase('knockout-commit-figure');
      return times;
    });
    figures.coinCommitMs.withoutGame = spread(alone);
    await plain.close();

    // storage: every way the browser's storage can fail.
    figures.storageFailures = await storageFailures(browser, url);

    // phoneLoad: how soon a phone shows the game.
    figures.phoneLoad = await phoneLoad(browser, url);

    // phoneShapes, secondTab
    await phoneShapes(browser, url, scratch);
    await secondTab(browser, url);
    check(errors.length === 0, 'no script errors on the page', errors.slice(0, 3).join(' | '));
  } finally {
    await browser.close();
    await stopServer(server);
    fs.rmSync(scratch, { recursive: true, force: true });
  }
}

// --- phoneLoad ----------------------------------------------------------------
// How soon a phone (360 x 800 at 3x) shows the game, in a profile of its own:
// the first visit and a reload (from the worker's cache), from the start of
// the page's load to its first frame, the longest task in the 3 s after it,
// and the first visit over an emulated slow phone network (1.6 Mbit/s down,
// 150 ms). Figures, not bounds: they follow the machine.
const longTasks = () => {
  window.koTestLongTasks = [];
  try {
    new PerformanceObserver(list => {
      for (const entry of list.getEntries()) window.koTestLongTasks.push({ start: entry.startTime, ms: entry.duration });
    }).observe({ type: 'longtask', buffered: true });
  } catch { /* no long-task timing in this browser */ }
};
async function phoneLoad(browser, url) {
  const measured = {};
  const visit = async (page, how) => {
    if (how === 'reload') await page.reload({ waitUntil: 'load' });
    else await page.goto(url, { waitUntil: 'load' });
    const shown = await waitFor(page, 'first frame', () => window.Module && Module.koFirstFrameTime > 0, undefined, 60000);
    if (!shown) return null;
    await sleep(3000);
    return page.evaluate(() => {
      const after = window.koTestLongTasks.filter(t => t.start >= Module.koFirstFrameTime);
      return { firstFrameMs: Math.round(Module.koFirstFrameTime),
        longestTaskAfterMs: Math.round(after.reduce((m, t) => Math.max(m, t.ms), 0)),
        tasksOver50ms: after.filter(t => t.ms > 50).length };
    });
  };
  const context = await browser.createBrowserContext();
  const page = await newPage(context, { viewport: phone, before: [longTasks] });
  measured.firstVisit = await visit(page, 'goto');
  await workerReady(page);
  measured.reload = await visit(page, 'reload');
  // A new player's first run: the tutorial blurs the half not to tap. The
  // script time of its frames on the phone's 1080 x 2400 canvas.
  await page.goto(url + '?scene=Main', { waitUntil: 'load' });
  await firstFrame(page);
  await sleep(1500);
  await page.evaluate(() => Module._ko_frame_stats_reset());
  await sleep(3000);
  measured.blurredPanelFrames = await page.evaluate(() => JSON.parse(Module.UTF8ToString(Module._ko_frame_stats())));
  await page.screenshot({ path: path.join(outDir, 'tutorial-blur-phone.png') });
  // Where the browser's WebGL is drawn by a software GL (as in this headless
  // chromium), the game draws its frames itself and shows them on a 2D
  // canvas; with a GPU it draws through WebGL.
  measured.drawing = await page.evaluate(() => {
    const gl = document.createElement('canvas').getContext('webgl');
    const names = gl && gl.getExtension('WEBGL_debug_renderer_info');
    const gpu = gl ? String(names ? gl.getParameter(names.UNMASKED_RENDERER_WEBGL) : gl.getParameter(gl.RENDERER)) : 'none';
    return { gpu, canvas: Module.koShown && Module.koShown.context ? '2d' : 'webgl' };
  });
  const softwareGl = /swiftshader|llvmpipe|softpipe|software|none/i.test(measured.drawing.gpu);
  check(measured.drawing.canvas === (softwareGl ? '2d' : 'webgl'),
    'phoneLoad: without a GPU the game shows its own frames on a 2D canvas', JSON.stringify(measured.drawing));
  check(measured.blurredPanelFrames.frames > 0, 'phoneLoad: the tutorial\'s blurred half is drawn on the phone',
    JSON.stringify(measured.blurredPanelFrames));
  await context.close();

  const slowContext = await browser.createBrowserContext();
  const slow = await newPage(slowContext, { viewport: phone, before: [longTasks] });
  const cdp = await slow.createCDPSession();
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions',
    { offline: false, latency: 150, downloadThroughput: 1600 * 1000 / 8, uploadThroughput: 750 * 1000 / 8 });
  measured.slowNetworkFirstVisit = await visit(slow, 'goto');
  await slowContext.close();
  for (const name of ['firstVisit', 'reload', 'slowNetworkFirstVisit']) {
    const result = measured[name];
    check(result !== null && result.firstFrameMs > 0, `phoneLoad: the ${name} shows its first frame`, JSON.stringify(result));
  }
  return measured;
}

// --- newBuild -----------------------------------------------------------------
// A player who has the game cached (and offline-capable) comes back after a
// new build was published: that visit still plays the old build whole, finds
// the new one and lets it take over once its own game is loaded; the visit
// after plays the new build only, every file from the new cache, and the old
// cache is gone. In a browser of its own, from the first visit on: the
// player closes the game and comes back later.
async function newBuild(launch, site, log, url, watch) {
  const browser = await launch();
  try {
    await newBuildIn(browser, site, log, url, watch);
  } finally {
    await browser.close();
  }
}
async function newBuildIn(context, site, log, url, watch) {
  const first = await newPage(context);
  watch(first);
  await first.goto(url, { waitUntil: 'load' });
  await firstFrame(first);
  check(await workerReady(first), 'newBuild: the worker caches the old build');
  const oldVersion = versionOf(site);
  check((await cacheNames(first)).join() === 'knockout-' + oldVersion, 'newBuild: the old build is cached',
    (await cacheNames(first)).join(', '));
  await first.reload({ waitUntil: 'load' });
  await firstFrame(first);
  await first.close();
  await sleep(1000);

  const html = fs.readFileSync(path.join(site, 'index.html'), 'utf8');
  fs.writeFileSync(path.join(site, 'index.html'), html.replace('<title>', '<meta name="ko-build" content="next">\n<title>'));
  execFileSync('python3', [path.join(repo, 'tools', 'web', 'stamp.py'), '--root', site,
    '--worker', path.join(repo, 'src', 'engine', 'web', 'service_worker.js')], { stdio: 'ignore' });
  const newVersion = versionOf(site);
  check(newVersion !== oldVersion, 'a changed file gives the build a new version', `${oldVersion} -> ${newVersion}`);

  const back = await newPage(context);
  watch(back);
  const updateMark = logSize(log);
  await back.goto(url, { waitUntil: 'load' });
  await firstFrame(back);
  check(!await back.$('meta[name=ko-build]'), 'the visit that finds the new build still plays the cached one');
  // Headless chromium on a busy machine draws the game's frames back to back
  // and leaves the update check waiting for as long as they go on; a phone's
  // browser stops drawing a page it sends to the background. The frames stop
  // here (the game's loop asks for no more) while the check runs.
  await back.evaluate(() => { window.requestAnimationFrame = () => 0; });
  const replaced = await waitFor(back, 'new cache', async want => {
    const names = (await caches.keys()).filter(n => n.startsWith('knockout-'));
    return names.length === 1 && names[0] === 'knockout-' + want;
  }, newVersion, 30000);
  check(replaced, 'the new build\'s cache replaces the old one, which is deleted',
    `${(await cacheNames(back)).join(', ')}; want knockout-${newVersion}`);
  figures.newBuildRequests = logged(log, updateMark).map(r => `${r.target} ${r.status}`);
  const servedBy = [];
  const onResponse = r => servedBy.push({ url: r.url(), worker: r.fromServiceWorker() });
  back.on('response', onResponse);
  const reloadMark = logSize(log);
  await back.reload({ waitUntil: 'load' });
  await firstFrame(back);
  await sleep(500);
  back.off('response', onResponse);
  check(await back.$('meta[name=ko-build]') !== null, 'the next visit plays the new build');
  const workerVersion = await back.evaluate(() => new Promise(resolve => {
    navigator.serviceWorker.addEventListener('message', e => resolve(e.data.version), { once: true });
    navigator.serviceWorker.controller.postMessage('version');
    setTimeout(() => resolve(null), 3000);
  }));
  check(workerVersion === newVersion, 'the new build\'s worker serves it', `${workerVersion}`);
  const fromNetwork = servedBy.filter(r => !r.worker && !r.url.endsWith('/sw.js'));
  const fetched = logged(log, reloadMark).filter(r => r.target !== '/sw.js');
  check(servedBy.length >= 4 && fromNetwork.length === 0 && fetched.length === 0,
    'all of it from the new cache, none from the network',
    `${servedBy.length} answers; ${fromNetwork.map(r => r.url).join(', ')} ${fetched.map(r => r.target).join(', ')}`);
}

// --- storage ------------------------------------------------------------------
// Each case in a fresh profile of its own (an incognito context), on a phone.
const storageCases = {
  'no IndexedDB': () => { Object.defineProperty(window, 'indexedDB', { configurable: true, get: () => undefined }); },
  'IndexedDB forbidden': () => {
    Object.defineProperty(window, 'indexedDB', { configurable: true, get: () => { throw new DOMException('no storage here', 'SecurityError'); } });
  },
  'open refused': () => {
    IDBFactory.prototype.open = function () { throw new DOMException('refused', 'UnknownError'); };
  },
  'open never answers': () => {
    IDBFactory.prototype.open = function () { return {}; };  // a request whose events never come
  },
  'writes refused (quota)': () => {
    IDBObjectStore.prototype.put = function () { throw new DOMException('the quota is used up', 'QuotaExceededError'); };
  },
};
async function storageFailures(browser, url) {
  const results = {};
  for (const [name, breakIt] of Object.entries(storageCases)) {
    const context = await browser.createBrowserContext();
    const page = await newPage(context, { viewport: phone, before: [breakIt] });
    const notes = [];
    page.on('console', m => { if (/progress cannot be kept/.test(m.text())) notes.push(m.text()); });
    const started = Date.now();
    await page.goto(url + '?autoplay&scene=Main', { waitUntil: 'load' });
    const shown = await waitFor(page, 'first frame', () => window.Module && Module.koFirstFrameTime > 0, undefined, 20000);
    const startMs = Date.now() - started;
    // The message is up: OK closes it (the middle of the dialog's button).
    const told = shown ? await waitSummary(page, s => s.notKeptTold === true, 10000) : {};
    if (name === 'no IndexedDB') await page.screenshot({ path: path.join(outDir, 'storage-not-kept.png') });
    const box = await page.$eval('#canvas', c => c.getBoundingClientRect().toJSON());
    if (told.notKeptTold && !told.botStrikes) {
      await sleep(1500);  // typed out
      await tap(page, box.left + box.width * 0.5, box.top + box.height * 0.537);
    }
    const played = shown ? await waitSummary(page, s => s.gold >= 2 && s.notKeptTold === true, 30000) : {};
    const result = { startMs, frame: shown, strikes: played.botStrikes || 0, told: played.notKeptTold === true,
      saved: played.saved, dialogs: played.dialogs || 0, consoleNotes: notes.length };
    results[name] = result;
    check(shown && result.strikes >= 3, `${name}: the game starts and plays`, JSON.stringify(result));
    check(result.told && result.dialogs >= 1 && result.consoleNotes === 1, `${name}: the player is told once`, JSON.stringify(result));
    check(result.saved === false, `${name}: the summary says not saved`, `saved ${result.saved}`);
    await context.close();
  }
  return results;
}

// --- phoneShapes ----------------------------------------------------------------
async function phoneShapes(browser, url, scratch) {
  const context = await browser.createBrowserContext();
  const page = await newPage(context, { viewport: { width: 390, height: 844, deviceScaleFactor: 3, hasTouch: true, isMobile: true } });
  const cdp = await page.createCDPSession();
  await page.goto(url, { waitUntil: 'load' });
  await firstFrame(page);
  const plainBox = await page.$eval('#canvas', c => c.getBoundingClientRect().toJSON());
  // A notched phone in standalone mode: 47 px above, 34 px below.
  await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: { top: 47, bottom: 34, left: 0, right: 0 } });
  await sleep(300);
  const box = await page.$eval('#canvas', c => ({ ...c.getBoundingClientRect().toJSON(), w: c.width, h: c.height }));
  check(plainBox.top === 0 && box.top === 47 && Math.round(box.bottom) === 844 - 34,
    'safe-area insets move the canvas and its HUD clear of the notch and the home indicator',
    `top ${plainBox.top} -> ${box.top}, bottom ${box.bottom}`);
  check(box.w === Math.round(box.width * 3) && box.h === Math.round(box.height * 3), 'the canvas is still drawn at device pixels',
    `${box.w}x${box.h} for ${box.width}x${box.height}`);
  await page.screenshot({ path: path.join(outDir, 'notch.png') });
  await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: {} });

  // Sideways: the hint shows over the column and taps beside it play.
  await page.setViewport({ width: 844, height: 390, deviceScaleFactor: 3, hasTouch: true, isMobile: true });
  // The desktop's settings: the tutorial is done, a tap starts the run.
  await plant(page, { 'settings.json': dataFiles(path.join(scratch, 'desktop'), { withSettings: true })['settings.json'] });
  await page.goto(url + '?scene=Main', { waitUntil: 'load' });
  await firstFrame(page);
  const hint = await page.$eval('#turn', e => getComputedStyle(e).display !== 'none' && /Turn your phone/.test(e.textContent));
  check(hint, 'a phone held sideways shows the turn-your-phone hint');
  const column = await page.$eval('#canvas', c => c.getBoundingClientRect().toJSON());
  const waiting = await waitSummary(page, s => s.status === 'BeforeGameStart');
  let struck = waiting;
  for (let i = 0; i < 30 && !(struck.strikes >= 2); i++) {
    await tap(page, i % 2 ? 20 : 824, 200);  // far outside the column, on each half
    await sleep(150);
    struck = await summary(page);
  }
  check(column.left > 100 && struck.strikes >= 2, 'taps beside the column count for their half of the page',
    `column from ${Math.round(column.left)} px, ${struck.strikes} strikes, status ${struck.status}`);
  await page.screenshot({ path: path.join(outDir, 'landscape.png') });
  await context.close();
}

// --- secondTab --------------------------------------------------------------------
async function secondTab(browser, url) {
  const first = await newPage(browser);
  await first.goto(url, { waitUntil: 'load' });
  await firstFrame(first);
  const second = await newPage(browser);
  await second.goto(url, { waitUntil: 'load' });
  await waitFor(second, 'message', () => /another tab/.test(document.querySelector('#loading .status').textContent),
    undefined, 20000);
  await sleep(500);
  const waiting = await second.evaluate(() => ({
    inUse: !!Module.koInUse, frames: Module._ko_frames ? Module._ko_frames() : 0,
    text: document.querySelector('#loading .status').textContent,
  }));
  check(waiting.inUse && waiting.frames === 0 && /another tab/.test(waiting.text),
    'a second tab says the game is open elsewhere and does not start', waiting.text);
  await first.close();
  const started = await waitFor(second, 'start', () => Module._ko_frames && Module._ko_frames() > 10, undefined, 20000);
  check(started, 'the second tab starts by itself when the first closes');
  await second.close();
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
