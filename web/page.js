// The page around Tiptoe's browser build: downloads the game's files with a
// loading bar of its own, turns the address's parameters into the game's command
// line, keeps the saved store in IndexedDB, and passes the browser's back,
// visibility and safe area to the game. The game's loading screen takes over
// once it runs.
'use strict';
(() => {
  const $ = (id) => document.getElementById(id);
  const canvas = $('canvas');
  const params = new URLSearchParams(location.search);
  const SAVE_DIR = '/save';

  function showMessage(text, retry) {
    $('loading').hidden = true;
    $('message').hidden = false;
    $('text').textContent = text;
    const button = $('retry');
    button.hidden = !retry;
    button.onclick = retry ? () => { $('message').hidden = true; $('loading').hidden = false; retry(); } : null;
  }

  let noticeTimer = 0;
  function notice(text) {
    const n = $('notice');
    n.textContent = text;
    n.hidden = false;
    clearTimeout(noticeTimer);
    noticeTimer = setTimeout(() => { n.hidden = true; }, 8000);
  }

  const probe = document.createElement('canvas').getContext('webgl2');
  if (!probe) {
    showMessage('Tiptoe needs WebGL2, which this browser does not offer (or has turned off). ' +
      'A recent Chrome, Firefox, Safari or Edge has it.');
    return;
  }
  probe.getExtension('WEBGL_lose_context')?.loseContext();
  // The game's routines hand over to each other as WebAssembly tail calls: a
  // module of one return_call tells whether this browser has them.
  const tailCall = new Uint8Array([0, 0x61, 0x73, 0x6d, 1, 0, 0, 0, 1, 5, 1, 0x60, 0, 1, 0x7f, 3, 3, 2, 0, 0,
    0x0a, 0x0b, 2, 4, 0, 0x41, 0, 0x0b, 4, 0, 0x12, 0, 0x0b]);
  if (typeof WebAssembly !== 'object' || !WebAssembly.validate(tailCall)) {
    showMessage('Tiptoe needs a newer browser (one whose WebAssembly has tail calls: ' +
      'Chrome or Edge 112, Firefox 121, Safari 18.2 or later).');
    return;
  }

  // Installable and offline after one visit. A new build's worker takes over only
  // between two starts (see sw.js), so one run never mixes two builds' files.
  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    let hadController = !!navigator.serviceWorker.controller;
    navigator.serviceWorker.addEventListener('controllerchange', () => {
      if (hadController && !started) location.reload();
      hadController = true;
    });
    navigator.serviceWorker.register('sw.js').then((reg) => {
      if (reg.waiting && navigator.serviceWorker.controller && !started) reg.waiting.postMessage('activate');
    }).catch((e) => console.log('service worker not registered: ' + e));
  }

  // --- the command line from the address -------------------------------------
  const args = ['--assets', '/assets'];
  // As on the command line, a jump to a level never touches the player's own save.
  const memoryOnly = params.get('data') === 'memory' || params.has('start-level');
  args.push('--data-dir', memoryOnly ? '/memory' : SAVE_DIR);
  for (const name of ['seed', 'start-level', 'dt']) {
    if (params.has(name)) args.push('--' + name, params.get(name));
  }
  if (params.has('trace')) args.push('--trace', '/dev/trace');
  let scriptUrl = null;
  if (params.has('script')) {
    // Only a file served beside the build.
    const url = new URL(params.get('script'), location.href);
    if (url.origin !== location.origin) {
      showMessage('?script= names a file of another site; only files beside the game are run.');
      return;
    }
    scriptUrl = url.href;
    args.push('--script', '/script.txt');
  }

  // --- downloads --------------------------------------------------------------
  let started = false;
  const got = {};
  async function download(name, size, progress) {
    const response = await fetch(name);
    if (!response.ok) throw new Error(name + ': ' + response.status + ' ' + response.statusText);
    const reader = response.body.getReader();
    const parts = [];
    let n = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      parts.push(value);
      n += value.length;
      progress(Math.min(n, size));
    }
    const all = new Uint8Array(n);
    let at = 0;
    for (const p of parts) { all.set(p, at); at += p.length; }
    return all;
  }

  async function load() {
    try {
      const build = await (await fetch('build.json', { cache: 'no-cache' })).json();
      const names = ['tiptoe.js', 'tiptoe.wasm', 'tiptoe.data'];
      const total = names.reduce((s, f) => s + (build.files[f] || 0), 0);
      const done = {};
      const bar = () => {
        const sum = names.reduce((s, f) => s + (got[f] ? build.files[f] : done[f] || 0), 0);
        $('fill').style.width = (100 * sum / Math.max(total, 1)).toFixed(1) + '%';
      };
      await Promise.all(names.filter((f) => !got[f]).map(async (f) => {
        got[f] = await download(f, build.files[f] || 0, (n) => { done[f] = n; bar(); });
        bar();
      }));
      if (scriptUrl && got.script === undefined) {
        const r = await fetch(scriptUrl);
        if (!r.ok) throw new Error(params.get('script') + ': ' + r.status);
        got.script = await r.text();
      }
    } catch (e) {
      showMessage('The game could not be downloaded (' + e.message + ').', load);
      return;
    }
    start();
  }

  // --- saves in IndexedDB ------------------------------------------------------
  let syncing = false, again = false, saveWarned = false;
  function flushSaves() {
    if (memoryOnly || !Module.saveMounted) return;
    if (syncing) { again = true; return; }
    syncing = true;
    window.FS.syncfs(false, (err) => {
      syncing = false;
      if (err && !saveWarned) {
        saveWarned = true;
        notice('Progress could not be saved in this browser.');
      }
      if (again) { again = false; flushSaves(); }
    });
  }

  function traceDevice(FS) {
    const bytes = [];
    const decoder = new TextDecoder();
    FS.createDevice('/dev', 'trace', null, (c) => {
      if (c === 10) {
        console.log('trace ' + decoder.decode(new Uint8Array(bytes)));
        bytes.length = 0;
      } else {
        bytes.push(c);
      }
    });
  }

  // --- what the browser tells the game ----------------------------------------
  function safeArea() {
    if (!Module._tiptoe_page_safe_area) return;
    const s = getComputedStyle($('safe'));
    const px = (v) => parseFloat(v) || 0;
    const dpr = window.devicePixelRatio || 1;
    const l = px(s.paddingLeft), t = px(s.paddingTop), r = px(s.paddingRight), b = px(s.paddingBottom);
    const w = canvas.clientWidth, h = canvas.clientHeight;
    Module._tiptoe_page_safe_area(l * dpr, t * dpr, Math.max(0, w - l - r) * dpr, Math.max(0, h - t - b) * dpr);
  }

  function audioContext() { return Module.SDL2 && Module.SDL2.audioContext; }

  function hookPage() {
    // The browser's back (a phone's back gesture) is the game's back key; the page stays.
    history.replaceState({ tiptoe: 'base' }, '');
    history.pushState({ tiptoe: 'game' }, '');
    window.addEventListener('popstate', () => {
      history.pushState({ tiptoe: 'game' }, '');
      Module._tiptoe_page_back();
    });
    // Browsers start sound only after a touch or a key.
    const unlock = () => {
      const ctx = audioContext();
      if (ctx && ctx.state === 'suspended' && document.visibilityState !== 'hidden') ctx.resume();
    };
    for (const type of ['pointerdown', 'touchend', 'keydown', 'mousedown']) window.addEventListener(type, unlock, true);
    document.addEventListener('visibilitychange', () => {
      const visible = document.visibilityState !== 'hidden';
      Module._tiptoe_page_visible(visible ? 1 : 0);
      const ctx = audioContext();
      if (ctx) visible ? ctx.resume().catch(() => {}) : ctx.suspend().catch(() => {});
      if (!visible) flushSaves();
    });
    canvas.addEventListener('contextmenu', (e) => e.preventDefault());
    window.addEventListener('resize', safeArea);
    safeArea();
  }

  const FRAMES = 600;
  const frames = { count: 0, start: new Float64Array(FRAMES), cpu: new Float64Array(FRAMES) };
  let frameStart = 0;

  function start() {
    started = true;
    // The boot's steps, as marks on the page's timeline: the files are there, the
    // runtime is ready (WebAssembly compiled, data unpacked), main has set the game
    // up, the first frame is drawn.
    performance.mark('tiptoe-files');
    window.Module = {
      canvas,
      arguments: args,
      wasmBinary: got['tiptoe.wasm'].buffer,
      getPreloadedPackage: () => got['tiptoe.data'].buffer,
      locateFile: (path) => path,
      print: (text) => console.log(text),
      printErr: (text) => console.warn(text),
      tiptoeSaved: flushSaves,
      // True while a save is on its way into IndexedDB.
      savesPending: () => syncing || again,
      tiptoeEnded: (code) => {
        console.log('tiptoe ended ' + code);
        showMessage(code === 0 ? 'Tiptoe has closed.' : 'Tiptoe stopped (code ' + code + ').', () => location.reload());
        $('retry').textContent = 'Play again';
      },
      preRun: [() => {
        const FS = window.FS;  // the runtime's globals
        traceDevice(FS);
        if (got.script !== undefined) FS.writeFile('/script.txt', got.script);
        FS.mkdir(memoryOnly ? '/memory' : SAVE_DIR);
        if (memoryOnly) return;
        // A browser that refuses storage (private mode, quota) leaves a store
        // in memory, with one notice.
        const toMemory = (why) => {
          console.log('saves kept in memory: ' + why);
          args[args.indexOf(SAVE_DIR)] = '/memory';
          FS.mkdir('/memory');
          notice('This browser keeps no saved progress here: it lasts until the page closes.');
        };
        try {
          if (!window.indexedDB) throw new Error('no IndexedDB');
          FS.mount(window.IDBFS, {}, SAVE_DIR);
        } catch (e) {
          toMemory(e.message);
          return;
        }
        window.addRunDependency('saves');
        FS.syncfs(true, (err) => {
          if (err) {
            FS.unmount(SAVE_DIR);
            toMemory(String(err.message || err));
          } else {
            Module.saveMounted = true;
          }
          window.removeRunDependency('saves');
        });
      }],
      onRuntimeInitialized: () => {
        performance.mark('tiptoe-runtime');
        $('loading').hidden = true;
        hookPage();
      },
      postRun: [() => performance.mark('tiptoe-main')],
      // Each frame's time in the game's code (the engine's tick and its GL calls),
      // and when it began (the page's clock), for the last FRAMES frames:
      // Module.frameTimes().
      preMainLoop: () => { frameStart = performance.now(); },
      postMainLoop: () => {
        const end = performance.now();
        if (!frames.count++) performance.mark('tiptoe-first-frame');
        const i = frames.count % FRAMES;
        frames.start[i] = frameStart;
        frames.cpu[i] = end - frameStart;
      },
      frameTimes: () => {
        const n = Math.min(frames.count, FRAMES);
        // start[i] and cpu[i] are of frame number first + i (the trace's "frame").
        const out = { first: frames.count - n + 1, start: [], cpu: [] };
        for (let k = frames.count - n + 1; k <= frames.count; k++) {
          out.start.push(frames.start[k % FRAMES]);
          out.cpu.push(frames.cpu[k % FRAMES]);
        }
        return out;
      },
      onAbort: (what) => showMessage('Tiptoe stopped with an error (' + what + ').', () => location.reload()),
    };
    const script = document.createElement('script');
    script.src = URL.createObjectURL(new Blob([got['tiptoe.js']], { type: 'text/javascript' }));
    document.body.appendChild(script);
  }

  load();
})();
