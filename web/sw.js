// The offline copy of the game: every file of one build in a cache of its own, served from there,
// so the installed app starts without the network. A new build brings a new list (this file
// changes): its worker copies the files whose hash did not change from the old cache and fetches
// only the others, then waits until the running page has what it needs (page.js tells it), and the
// next start runs the new build. tools/web-dist.py fills in the list.
'use strict';
const FILES = /*FILES*/{};
const VERSION = '/*VERSION*/';
const CACHE = 'stickbox-' + VERSION;
const base = new URL('./', self.location).href;
const keyOf = (path) => base + path + '?v=' + FILES[path];

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    for (const path of Object.keys(FILES)) {
      const key = keyOf(path);
      // Unchanged since an earlier build: the copy already here, no download.
      const old = await caches.match(key);
      if (old) { await cache.put(key, old); continue; }
      // Revalidated against the server (the page loaded it a moment ago: usually a 304).
      const r = await fetch(base + path, { cache: 'no-cache' });
      if (!r.ok) throw new Error(path + ': HTTP ' + r.status);
      await cache.put(key, r);
    }
    // The very first worker has no page to wait for.
    if (!(await self.clients.matchAll()).length) await self.skipWaiting();
  })());
});

self.addEventListener('message', (event) => {
  if (event.data === 'take-over') self.skipWaiting();
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith('stickbox-') && name !== CACHE) await caches.delete(name);
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const req = event.request;
  if (req.method !== 'GET') return;
  const url = new URL(req.url);
  if (!url.href.startsWith(base)) return;
  let path = url.pathname.slice(new URL(base).pathname.length);
  if (path === '') path = 'stickbox.html';
  if (!(path in FILES)) return; // anything else (downloads of the game's own) goes to the network
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const hit = await cache.match(keyOf(path));
    return hit || fetch(req);
  })());
});
