// Serves the browser build on 127.0.0.1 for a browser to open:
//   node web/serve.mjs SITE [--port N] [--extra URLPATH=FOLDER ...]
// prints "serving http://127.0.0.1:PORT/" once it listens. --extra serves another
// folder under a path (the tests serve the e2e scripts under /e2e/). Paths that
// leave their folder are refused. Also used as a module by the web tests.
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, resolve, sep } from 'node:path';
import { pathToFileURL } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.txt': 'text/plain; charset=utf-8',
};

// mounts: [[urlPrefix, folder]], the longest prefix first.
export function startServer(site, { port = 0, extra = [] } = {}) {
  const mounts = [...extra.map(([p, f]) => [p.replace(/\/?$/, '/'), resolve(f)]), ['/', resolve(site)]];
  mounts.sort((a, b) => b[0].length - a[0].length);
  const stats = { requests: 0, bytes: 0, files: new Map() };
  let down = false;
  const server = createServer(async (req, res) => {
    if (down) { req.socket.destroy(); return; }
    stats.requests++;
    try {
      const path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
      const [prefix, root] = mounts.find(([p]) => path.startsWith(p));
      let file = resolve(join(root, path.slice(prefix.length)));
      if (file !== root && !file.startsWith(root + sep)) throw Object.assign(new Error('outside'), { code: 403 });
      if ((await stat(file)).isDirectory()) file = join(file, 'index.html');
      const body = await readFile(file);
      stats.bytes += body.length;
      stats.files.set(path, body.length);
      res.writeHead(200, {
        'Content-Type': TYPES[extname(file)] || 'application/octet-stream',
        'Content-Length': body.length,
        'Cache-Control': 'no-cache',
      });
      res.end(req.method === 'HEAD' ? undefined : body);
    } catch (e) {
      const code = e.code === 403 ? 403 : 404;
      res.writeHead(code, { 'Content-Type': 'text/plain' });
      res.end(code === 403 ? 'forbidden\n' : 'not found\n');
    }
  });
  return new Promise((ok) => server.listen(port, '127.0.0.1', () => ok({
    url: `http://127.0.0.1:${server.address().port}/`,
    stats,
    // Cuts the network: new requests find nothing listening.
    cut() { down = true; server.close(); server.closeAllConnections(); },
    close() { return new Promise((done) => { server.close(done); server.closeAllConnections(); }); },
  })));
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const argv = process.argv.slice(2);
  const site = argv.shift();
  let port = 0;
  const extra = [];
  while (argv.length) {
    const a = argv.shift();
    if (a === '--port') port = Number(argv.shift());
    else if (a === '--extra') extra.push(argv.shift().split('='));
  }
  if (!site) { console.error('usage: serve.mjs SITE [--port N] [--extra URLPATH=FOLDER]'); process.exit(2); }
  const s = await startServer(site, { port, extra });
  console.log('serving ' + s.url);
}
