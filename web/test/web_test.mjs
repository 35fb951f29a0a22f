// The browser build's tests: the real build in Debian's chromium (headless,
// WebGL2 on its software renderer), driven by playwright-core, with a phone's
// emulation (touch, mobile, 390 x 844 at device pixel ratio 3), against the
// local server. Every case fails on an uncaught exception in the page.
//   node web/test/web_test.mjs SITE E2E_FOLDER OUT_FOLDER [CASE ...]
import { chromium } from 'playwright-core';
import { execFileSync } from 'node:child_process';
import { mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { gzipSync } from 'node:zlib';
import { join } from 'node:path';
import { startServer } from '../serve.mjs';
import { ARGS, CHROMIUM, PHONE } from './browser.mjs';

const [site, e2e, out, ...only] = process.argv.slice(2);

// One page of the game with its trace collected from the console.
class Game {
  constructor(page) {
    this.page = page;
    this.events = [];
    this.errors = [];
    this.t0 = Date.now();
    page.on('pageerror', (e) => this.errors.push('uncaught: ' + e.message));
    page.on('console', (m) => {
      const text = m.text();
      if (text.startsWith('trace ')) {
        const e = JSON.parse(text.slice(6));
        e.at = (Date.now() - this.t0) / 1000;
        this.events.push(e);
      } else if (m.type() === 'error') {
        this.errors.push('console error: ' + text);
      }
    });
  }
  async open(url) {
    this.t0 = Date.now();
    this.events.length = 0;
    await this.page.goto(url);
  }
  find(ev, fields = {}, from = 0) {
    for (let i = from; i < this.events.length; i++) {
      const e = this.events[i];
      if (e.ev === ev && Object.entries(fields).every(([k, v]) => e[k] === v)) return e;
    }
    return null;
  }
  async waitFor(ev, fields = {}, timeout = 20, from = 0) {
    const end = Date.now() + timeout * 1000;
    for (;;) {
      const e = this.find(ev, fields, from);
      if (e) return e;
      if (this.errors.length) throw new Error(this.errors.join('; '));
      if (Date.now() > end) throw new Error(`no ${ev} ${JSON.stringify(fields)} within ${timeout} s`);
      await new Promise((r) => setTimeout(r, 50));
    }
  }
  menu(from = 0) { return this.waitFor('active', { path: 'Canvas/MainMenu', value: true }, 30, from); }
  // CSS pixels of a canvas point (1080-wide reference canvas, origin bottom left, y up).
  async cssOf(x, y) {
    const { w, h } = await this.page.evaluate(() => ({ w: innerWidth, h: innerHeight }));
    const s = w / 1080;
    return { x: x * s, y: h - y * s };
  }
  async tapCanvas(x, y) {
    const p = await this.cssOf(x, y);
    await this.page.touchscreen.tap(p.x, p.y);
  }
  // A real finger: touch start, moves once a frame, touch end, through the browser's input.
  async drag(from, to, seconds) {
    const cdp = await this.page.context().newCDPSession(this.page);
    const a = await this.cssOf(from[0], from[1]);
    const b = await this.cssOf(to[0], to[1]);
    const point = (t) => [{ x: a.x + (b.x - a.x) * t, y: a.y + (b.y - a.y) * t, id: 1 }];
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(0) });
    const steps = Math.round(seconds * 30);
    for (let i = 1; i <= steps; i++) {
      await new Promise((r) => setTimeout(r, 1000 / 30));
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: point(i / steps) });
    }
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await cdp.detach();
  }
  check() { if (this.errors.length) throw new Error(this.errors.join('; ')); }
}

const cases = [];
const test = (name, fn) => cases.push({ name, fn });

test('boot', async ({ newGame, url, figures }) => {
  const g = await newGame();
  await g.open(url + '?trace&data=memory');
  const menu = await g.menu();
  await g.waitFor('bgm', { clip: 'BGM' }, 5);
  // The boot's steps from the files being there (the page's marks), the MENU by its frame.
  figures.boot = await g.page.evaluate((menuFrame) => {
    const mark = (name) => performance.getEntriesByName(name)[0]?.startTime;
    const files = mark('tiptoe-files');
    const f = window.Module.frameTimes();
    const s = (t) => +((t - files) / 1000).toFixed(3);
    return { files: +(files / 1000).toFixed(3), runtime: s(mark('tiptoe-runtime')), main: s(mark('tiptoe-main')),
      firstFrame: s(mark('tiptoe-first-frame')), menu: s(f.start[menuFrame - f.first]) };
  }, menu.frame);
  figures.boot.menuGameTime = menu.rt;
  console.log('boot figures: ' + JSON.stringify(figures.boot));
  g.check();
});

// Frames per second and the game's own time per frame (median and 90th
// percentile, ms) over the frames numbered from..to, off the page's frame record.
async function playFigures(g, from, to) {
  return g.page.evaluate(([a, b]) => {
    const f = window.Module.frameTimes();
    const i0 = Math.max(a - f.first, 0), i1 = Math.min(b - f.first, f.cpu.length - 1);
    const cpu = f.cpu.slice(i0, i1 + 1).sort((x, y) => x - y);
    const q = (p) => +cpu[Math.min(cpu.length - 1, Math.floor(p * cpu.length))].toFixed(2);
    const seconds = (f.start[i1] - f.start[i0]) / 1000;
    return { frames: i1 - i0, fps: +((i1 - i0) / seconds).toFixed(1), cpuMs: q(0.5), cpuMsP90: q(0.9) };
  }, [from, to]);
}

test('touch-walks-and-script-wins', async ({ newGame, url, figures }) => {
  const g = await newGame();
  await g.open(url + '?trace&data=memory&start-level=1');
  await g.menu();
  await g.tapCanvas(540, 500);  // the Play button (Canvas/MainMenu/Play)
  await g.waitFor('active', { path: 'Canvas/Gameplay', value: true }, 10);
  await new Promise((r) => setTimeout(r, 700));
  // Straight up the stage from the player's start: the coin at (3.3, 1.8) lies on the way.
  await g.drag([540, 700], [565, 900], 4);
  await g.waitFor('sfx', { clip: 'Buy' }, 10);
  // A stage won by a script. In fixed steps of 1/20 s (?dt=), as a headless run
  // steps, so the walk is the same at whatever rate the browser draws; at the
  // pixel ratio of 1, which draws faster than 3 and changes nothing of the play.
  const s = await newGame({ deviceScaleFactor: 1 });
  await s.open(url + '?trace&data=memory&seed=1&dt=0.05&start-level=4&script=scripts/stage4_win.script');
  const playing = await s.waitFor('active', { path: 'Canvas/Gameplay', value: true }, 60);
  const won = await s.waitFor('active', { path: 'Canvas/Win', value: true }, 120);
  figures.play = await playFigures(s, playing.frame, won.frame);
  console.log('play figures: ' + JSON.stringify(figures.play));
  g.check();
  s.check();
});

test('history-back', async ({ newGame, url }) => {
  const g = await newGame();
  await g.open(url + '?trace&data=memory');
  await g.menu();
  const n = g.events.length;
  await g.page.evaluate(() => history.back());
  await g.waitFor('active', { path: 'Canvas/Leave', value: true }, 5, n);
  const m = g.events.length;
  await g.page.evaluate(() => history.back());
  await g.waitFor('active', { path: 'Canvas/Leave', value: false }, 5, m);
  // Still the game's page.
  if (!(await g.page.evaluate(() => !!document.getElementById('canvas')))) throw new Error('the page was left');
  g.check();
});

test('hidden-page-stops', async ({ newGame, url }) => {
  const g = await newGame();
  await g.open(url + '?trace&data=memory');
  await g.menu();
  await new Promise((r) => setTimeout(r, 500));
  const setHidden = (hidden) => g.page.evaluate((h) => {
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  const n = g.events.length;
  await setHidden(true);
  const paused = await g.waitFor('audio-pause', { paused: true }, 5, n);
  await new Promise((r) => setTimeout(r, 1500));
  const during = g.events.slice(n).filter((e) => e.frame > paused.frame);
  if (during.length) throw new Error('frames ran while hidden: ' + JSON.stringify(during[0]));
  await setHidden(false);
  const resumed = await g.waitFor('audio-pause', { paused: false }, 5, n);
  // Game time stood still while hidden: at most a frame or so passed for it.
  if (resumed.t - paused.t > 0.1) throw new Error(`game time went on while hidden: ${paused.t} -> ${resumed.t}`);
  g.check();
});

test('progress-survives', async ({ persistent, url }) => {
  // A first-time player's first two Plays open the tutorial, the third goes straight
  // into play: the count of Plays must survive a reload and a closed browser.
  const play = async (g, screen) => {
    await g.menu();
    await g.tapCanvas(540, 500);
    await g.waitFor('active', { path: screen, value: true }, 10);
    await g.page.waitForFunction(() => !window.Module.savesPending());
  };
  let ctx = await persistent();
  let g = new Game(ctx.pages()[0] || await ctx.newPage());
  await g.open(url + '?trace');
  await play(g, 'Canvas/Tutorial');
  g.events.length = 0;
  g.t0 = Date.now();
  await g.page.reload();
  await play(g, 'Canvas/Tutorial');
  g.check();
  await ctx.close();
  ctx = await persistent();
  g = new Game(ctx.pages()[0] || await ctx.newPage());
  await g.open(url + '?trace');
  await play(g, 'Canvas/Gameplay');
  if (g.find('active', { path: 'Canvas/Tutorial', value: true })) throw new Error('the tutorial came a third time');
  g.check();
});

test('offline', async ({ newGame, url, server }) => {
  const g = await newGame();
  await g.open(url + '?trace&data=memory');
  await g.menu();
  await g.page.evaluate(() => navigator.serviceWorker.ready);
  // The worker's cache is complete once it is active.
  await g.page.waitForFunction(async () => (await caches.keys()).some((k) => k.startsWith('tiptoe-')));
  // What this first visit fetched (the page's own files and the worker's cache of the
  // whole build) must stay within a phone's first download: 6 MB as served, 3 MB as gzip.
  let served = 0;
  let gzipped = 0;
  for (const [path, bytes] of server.stats.files) {
    served += bytes;
    gzipped += gzipSync(await readFile(join(site, path === '/' ? 'index.html' : path)), { level: 9 }).length;
  }
  figures.download = { files: server.stats.files.size, served, gzipped };
  console.log('download figures: ' + JSON.stringify(figures.download));
  if (served > 6e6 || gzipped > 3e6) throw new Error(`a first visit downloads ${served} bytes (${gzipped} gzipped): over 6 MB / 3 MB`);
  server.cut();
  await g.page.context().setOffline(true);
  await g.page.reload();
  g.t0 = Date.now();
  g.events.length = 0;
  await g.menu();
  await g.tapCanvas(540, 500);
  await g.waitFor('active', { path: 'Canvas/Tutorial', value: true }, 10);
  g.check();
});

// A browser without WebGL2 gets the page's plain message, and the game's files are
// not even fetched.
test('no-webgl2', async ({ newGame, url }) => {
  const g = await newGame();
  await g.page.addInitScript(() => {
    const getContext = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (type, ...rest) {
      return type === 'webgl2' ? null : getContext.call(this, type, ...rest);
    };
  });
  const fetched = [];
  g.page.on('request', (r) => fetched.push(new URL(r.url()).pathname));
  await g.open(url);
  await g.page.waitForSelector('#message:not([hidden])', { timeout: 5000 });
  const text = await g.page.textContent('#text');
  if (!text.includes('WebGL2')) throw new Error('the plain page says: ' + text);
  if (await g.page.isVisible('#retry')) throw new Error('a Retry button for a browser that cannot run the game');
  if (fetched.some((f) => f.startsWith('/tiptoe.'))) throw new Error('the game was downloaded: ' + fetched.join(' '));
  g.check();
});

// One of the game's files fails to download: the error and a Retry button, and the
// retry fetches what is missing and starts the game.
test('failed-download-retry', async ({ newGame, url }) => {
  // No service worker, so every fetch is the page's own and can be failed.
  const g = await newGame({ serviceWorkers: 'block' });
  let failures = 0;
  await g.page.route('**/tiptoe.data', (route) => {
    if (failures++ === 0) return route.fulfill({ status: 503, body: 'busy' });
    return route.continue();
  });
  // The browser reports the failed fetch on its console; that is the test's own doing.
  const expected = (e) => e.includes('503');
  await g.open(url + '?trace&data=memory');
  await g.page.waitForSelector('#retry:not([hidden])', { timeout: 15000 });
  const text = await g.page.textContent('#text');
  if (!text.includes('tiptoe.data') || !text.includes('503')) throw new Error('the error says: ' + text);
  g.errors = g.errors.filter((e) => !expected(e));
  await g.page.tap('#retry');
  await g.menu();
  if (failures !== 2) throw new Error(`tiptoe.data fetched ${failures} times, not twice`);
  g.errors = g.errors.filter((e) => !expected(e));
  g.check();
});

// A damaged store in IndexedDB is handled as on desktop: kept aside under another
// name, a fresh record, and one line on the menu; the game then plays as for a new player.
test('corrupt-save', async ({ newGame, url }) => {
  const g = await newGame();
  await g.open(url + '?trace');
  await g.menu();
  await g.page.waitForFunction(() => window.Module.saveMounted);
  await g.page.evaluate(() => new Promise((resolve, reject) => {
    window.FS.writeFile('/save/prefs.db', 'not a database, '.repeat(256));
    window.FS.syncfs(false, (err) => (err ? reject(err) : resolve()));
  }));
  // The store is opened before the trace is, so its report is read off the console.
  const said = [];
  g.page.on('console', (m) => said.push(m.text()));
  g.events.length = 0;
  g.t0 = Date.now();
  await g.page.reload();
  await g.menu();
  await g.waitFor('active', { path: 'Canvas/MainMenu/SaveNotice/Pill', value: true }, 5);
  const report = said.find((t) => t.includes('prefs.db is unreadable'));
  if (!report || !report.includes('fresh store')) throw new Error('no report of the damaged store');
  const files = await g.page.evaluate(() => window.FS.readdir('/save'));
  if (!files.includes('prefs.db') || !files.some((f) => f.startsWith('prefs.db.unreadable-')))
    throw new Error('the damaged store was not kept aside: ' + files.join(' '));
  await g.tapCanvas(540, 500);
  await g.waitFor('active', { path: 'Canvas/Tutorial', value: true }, 10);
  const notices = g.events.filter((e) => e.ev === 'active' && e.path.endsWith('SaveNotice/Pill') && e.value);
  if (notices.length !== 1) throw new Error(`${notices.length} notices`);
  g.check();
});

// A gamepad as the browser's gamepad API gives it to SDL (a stand-in for
// navigator.getGamepads, since headless chromium has no pads): its stick walks the
// player onto stage 1's coin, and its Start button pauses the stage.
test('gamepad', async ({ newGame, url }) => {
  const g = await newGame();
  await g.page.addInitScript(() => {
    const button = () => ({ pressed: false, touched: false, value: 0 });
    const pad = {
      id: 'Stand-in pad (STANDARD GAMEPAD)', index: 0, connected: true, mapping: 'standard',
      timestamp: performance.now(), axes: [0, 0, 0, 0], buttons: Array.from({ length: 17 }, button),
    };
    window.standInPad = {
      set(axes, pressed = []) {
        pad.axes = axes;
        pad.buttons = pad.buttons.map((b, i) => ({ ...b, pressed: pressed.includes(i), value: pressed.includes(i) ? 1 : 0 }));
        pad.timestamp = performance.now();
      },
    };
    navigator.getGamepads = () => [pad];
  });
  await g.open(url + '?trace&data=memory&start-level=1');
  await g.menu();
  await g.tapCanvas(540, 500);
  await g.waitFor('active', { path: 'Canvas/Gameplay', value: true }, 10);
  await new Promise((r) => setTimeout(r, 700));
  // Up the stage from the player's start, a little to the right, as the touch case
  // walks: pushed over a few frames, as a thumb does (SDL takes a stick's first
  // reported value for its resting place).
  for (const push of [0.1, 0.4, 0.7, 1]) {
    await g.page.evaluate((k) => window.standInPad.set([0.12 * k, -k, 0, 0]), push);
    await new Promise((r) => setTimeout(r, 100));
  }
  await g.waitFor('sfx', { clip: 'Buy' }, 10);
  await g.page.evaluate(() => window.standInPad.set([0, 0, 0, 0]));
  const n = g.events.length;
  await g.page.evaluate(() => window.standInPad.set([0, 0, 0, 0], [9]));  // Start
  await new Promise((r) => setTimeout(r, 300));
  await g.page.evaluate(() => window.standInPad.set([0, 0, 0, 0]));
  await g.waitFor('active', { path: 'Canvas/Pause', value: true }, 5, n);
  g.check();
});

// The menu drawn in the browser (WebGL2 on SwiftShader) against the desktop build's
// offscreen picture of the same state at the same size (GL on Mesa). Tolerance: a mean
// difference of at most 4 of 255 per channel and at most 2 % of the pixels off by more
// than 48 (measured: 0.8 and 0.4 %; the guards' idle poses and the rasterisers' edges differ).
test('menu-picture', async ({ newGame, url }) => {
  const desktop = join(out || tmpdir(), 'menu-desktop.png');
  execFileSync(join(import.meta.dirname, '..', '..', 'build', 'tiptoe'),
    ['--screenshot', desktop, '--state', 'menu', '--size', '1170x2532'],
    { env: { ...process.env, SDL_AUDIODRIVER: 'dummy' }, stdio: 'ignore' });
  const g = await newGame();
  await g.open(url + '?trace&data=memory&seed=1');
  await g.menu();
  await new Promise((r) => setTimeout(r, 1500));  // the menu's own entrance is over
  const shot = await g.page.screenshot();
  const d = await g.page.evaluate(async ([a, b]) => {
    const load = async (b64) => { const i = new Image(); i.src = 'data:image/png;base64,' + b64; await i.decode(); return i; };
    const [ia, ib] = [await load(a), await load(b)];
    if (ia.width !== ib.width || ia.height !== ib.height) return { size: `${ia.width}x${ia.height} vs ${ib.width}x${ib.height}` };
    const c = new OffscreenCanvas(ia.width, ia.height);
    const ctx = c.getContext('2d');
    ctx.drawImage(ia, 0, 0);
    const pa = ctx.getImageData(0, 0, c.width, c.height).data;
    ctx.clearRect(0, 0, c.width, c.height);
    ctx.drawImage(ib, 0, 0);
    const pb = ctx.getImageData(0, 0, c.width, c.height).data;
    let sum = 0, far = 0;
    for (let i = 0; i < pa.length; i += 4) {
      const e = (Math.abs(pa[i] - pb[i]) + Math.abs(pa[i + 1] - pb[i + 1]) + Math.abs(pa[i + 2] - pb[i + 2])) / 3;
      sum += e;
      if (e > 48) far++;
    }
    return { mean: sum / (pa.length / 4), far: far / (pa.length / 4) };
  }, [shot.toString('base64'), (await readFile(desktop)).toString('base64')]);
  if (d.size) throw new Error('the pictures differ in size: ' + d.size);
  console.log(`menu picture: mean difference ${d.mean.toFixed(2)}, ${(100 * d.far).toFixed(2)} % of pixels off by more than 48`);
  if (d.mean > 4 || d.far > 0.02) throw new Error('the browser\'s menu differs from the desktop\'s');
  g.check();
});

// --- the run ---------------------------------------------------------------
const figures = {};
let failed = 0;
const browser = await chromium.launch({ executablePath: CHROMIUM, headless: true, args: ARGS });
for (const c of cases) {
  if (only.length && !only.includes(c.name)) continue;
  const server = await startServer(site, { extra: [['/e2e/', e2e], ['/scripts/', join(import.meta.dirname, 'scripts')]] });
  const contexts = [];
  const dirs = [];
  const profile = await mkdtemp(join(tmpdir(), 'tiptoe-web-'));
  dirs.push(profile);
  const env = {
    url: server.url,
    server,
    figures,
    newGame: async (options = {}) => {
      const ctx = await browser.newContext({ ...PHONE, ...options });
      contexts.push(ctx);
      return new Game(await ctx.newPage());
    },
    persistent: async () => {
      const ctx = await chromium.launchPersistentContext(profile, { executablePath: CHROMIUM, headless: true, args: ARGS, ...PHONE });
      contexts.push(ctx);
      return ctx;
    },
  };
  const t0 = Date.now();
  try {
    await c.fn(env);
    console.log(`ok   ${c.name} (${((Date.now() - t0) / 1000).toFixed(1)} s)`);
  } catch (e) {
    failed++;
    console.log(`FAIL ${c.name}: ${e.message}`);
  }
  for (const ctx of contexts) await ctx.close().catch(() => {});
  await server.close().catch(() => {});
  for (const d of dirs) await rm(d, { recursive: true, force: true });
}
await browser.close();
if (out) await writeFile(join(out, 'web-figures.json'), JSON.stringify(figures, null, 2) + '\n');
if (process.env.TIPTOE_PHASE_COUNTS) {
  const ran = cases.filter((c) => !only.length || only.includes(c.name)).length;
  await writeFile(process.env.TIPTOE_PHASE_COUNTS, `${ran - failed} passed, ${failed} failed\n`);
}
console.log(failed ? `${failed} web test(s) failed` : 'web tests passed');
process.exit(failed ? 1 : 0);
