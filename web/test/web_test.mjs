// The browser build's tests: the real build in Debian's chromium (headless,
// WebGL2 on its software renderer), driven by playwright-core, with a phone's
// emulation (touch, mobile, 390 x 844 at device pixel ratio 3), against the
// local server. Every case fails on an uncaught exception in the page.
//   node web/test/web_test.mjs SITE E2E_FOLDER OUT_FOLDER [CASE ...]
import { chromium } from 'playwright-core';
import { execFileSync } from 'node:child_process';
import { mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { startServer } from '../serve.mjs';

const [site, e2e, out, ...only] = process.argv.slice(2);
const CHROMIUM = process.env.TIPTOE_CHROMIUM || '/usr/bin/chromium';
// No outside network here, nor anything of the browser's own that would look for it.
const ARGS = ['--disable-background-networking', '--disable-component-update', '--disable-sync',
  '--no-first-run', '--disable-quic', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
  '--autoplay-policy=no-user-gesture-required'];
export const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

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
  const frame = g.find('log', { text: 'first frame on screen' });
  figures.boot = { firstFrame: frame && frame.at, menu: menu.at, menuGameTime: menu.rt };
  console.log('boot figures: ' + JSON.stringify(figures.boot));
  g.check();
});

test('touch-walks-and-script-wins', async ({ newGame, url }) => {
  const g = await newGame();
  await g.open(url + '?trace&data=memory&start-level=1');
  await g.menu();
  await g.tapCanvas(540, 500);  // the Play button (Canvas/MainMenu/Play)
  await g.waitFor('active', { path: 'Canvas/Gameplay', value: true }, 10);
  await new Promise((r) => setTimeout(r, 700));
  // Straight up the stage from the player's start: the coin at (3.3, 1.8) lies on the way.
  await g.drag([540, 700], [565, 900], 4);
  await g.waitFor('sfx', { clip: 'Buy' }, 10);
  // A stage won by a script, in real time.
  const s = await newGame();
  await s.open(url + '?trace&data=memory&start-level=4&script=scripts/stage4_win.script');
  await s.waitFor('active', { path: 'Canvas/Win', value: true }, 60);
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
    newGame: async () => {
      const ctx = await browser.newContext(PHONE);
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
