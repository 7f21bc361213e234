// Keeps the page for use offline once it has been served: the page is one file, which holds
// the program; the manifest and the icon are what installing it asks for. A new build is a new
// cache, and the old one goes.
'use strict';
const cache = 'korvane-@VERSION@';
const files = ['korvane.html', 'korvane.webmanifest', 'korvane-256.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(cache).then((kept) => kept.addAll(files)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
      .then((names) => Promise.all(names.filter((name) => name !== cache).map((name) => caches.delete(name))))
      .then(() => self.clients.claim()));
});

// What is kept is answered from the cache; the folder itself is the page.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.open(cache).then((kept) =>
      kept.match(event.request, {ignoreSearch: true})
          .then((found) => found || (new URL(event.request.url).pathname.endsWith('/') ?
                                         kept.match('korvane.html') : undefined))
          .then((found) => found || fetch(event.request))));
});
