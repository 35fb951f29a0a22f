// Tiptoe's service worker: every file of one build in one cache named after the
// build, so the game starts and plays offline once it was opened. A new build
// is cached whole beside the old one and takes over only between two starts of
// the game (the page asks for that before it downloads anything): one run never
// mixes two builds' files. The build writes the two lines below.
const VERSION = '@VERSION@';
const FILES = @FILES@;
const CACHE = 'tiptoe-' + VERSION;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES.map((f) => new Request(f, { cache: 'reload' })))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) if (name.startsWith('tiptoe-') && name !== CACHE) await caches.delete(name);
    await self.clients.claim();
  })());
});

self.addEventListener('message', (event) => {
  if (event.data === 'activate') self.skipWaiting();
});

self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== 'GET' || url.origin !== location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    // The page itself by its folder's address too; its parameters do not matter.
    const key = url.pathname.endsWith('/') ? new URL('index.html', url).href : url.origin + url.pathname;
    const hit = await cache.match(key);
    return hit || fetch(event.request);
  })());
});
