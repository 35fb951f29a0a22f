// The browser build's figures, for docs/web.md (not a test): boots each SITE
// ROUNDS times, alternating the sites in one run, and plays stage 4 by its script
// for SECONDS of play. Prints one JSON line a run and the medians (with ranges).
//   taskset -c 10,11 node web/test/measure.mjs ROUNDS SECONDS SITE [SITE ...]
// Times are from the files being there (the page's marks); frames per second and
// the game's own time per frame (the engine's tick with its GL calls) are of the
// stage in play at the phone's emulation.
import { chromium } from 'playwright-core';
import { join } from 'node:path';
import { startServer } from '../serve.mjs';
import { ARGS, CHROMIUM, PHONE } from './browser.mjs';

const [rounds, seconds, ...sites] = process.argv.slice(2);
const browser = await chromium.launch({ executablePath: CHROMIUM, headless: true, args: ARGS });
const runs = Object.fromEntries(sites.map((s) => [s, []]));
for (let r = 0; r < Number(rounds); r++) {
  for (const site of sites) {
    const server = await startServer(site, { extra: [['/scripts/', join(import.meta.dirname, 'scripts')]] });
    const ctx = await browser.newContext(PHONE);
    const page = await ctx.newPage();
    const events = [];
    page.on('console', (m) => { if (m.text().startsWith('trace ')) events.push(JSON.parse(m.text().slice(6))); });
    page.on('pageerror', (e) => { throw e; });
    await page.goto(server.url + '?trace&data=memory&start-level=4&script=scripts/stage4_win.script');
    const until = async (f) => { for (;;) { const e = events.find(f); if (e) return e; await new Promise((q) => setTimeout(q, 50)); } };
    const menu = await until((e) => e.ev === 'active' && e.path === 'Canvas/MainMenu' && e.value);
    const play = await until((e) => e.ev === 'active' && e.path === 'Canvas/Gameplay' && e.value);
    await new Promise((q) => setTimeout(q, Number(seconds) * 1000));
    const run = await page.evaluate(([menuFrame, playFrame]) => {
      const mark = (name) => performance.getEntriesByName(name)[0].startTime;
      const files = mark('tiptoe-files');
      const f = window.Module.frameTimes();
      const at = (t) => +((t - files) / 1000).toFixed(3);
      const i0 = Math.max(playFrame - f.first + 5, 0), i1 = f.cpu.length - 1;
      const cpu = f.cpu.slice(i0, i1 + 1).sort((x, y) => x - y);
      return { runtime: at(mark('tiptoe-runtime')), main: at(mark('tiptoe-main')),
        firstFrame: at(mark('tiptoe-first-frame')), menu: at(f.start[menuFrame - f.first]),
        fps: +((i1 - i0) / ((f.start[i1] - f.start[i0]) / 1000)).toFixed(2),
        cpuMs: +cpu[Math.floor(cpu.length / 2)].toFixed(2) };
    }, [menu.frame, play.frame]);
    run.menuGameTime = menu.rt;
    runs[site].push(run);
    console.log(JSON.stringify({ site, ...run }));
    await ctx.close();
    await server.close();
  }
}
await browser.close();
for (const site of sites) {
  const out = {};
  for (const k of Object.keys(runs[site][0])) {
    const v = runs[site].map((x) => x[k]).sort((a, b) => a - b);
    out[k] = `${v[Math.floor(v.length / 2)]} (${v[0]}-${v[v.length - 1]})`;
  }
  console.log('median ' + site + ' ' + JSON.stringify(out));
}
