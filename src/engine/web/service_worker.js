// The page's service worker: the whole build, precached under a cache named
// after its contents, so the game plays offline and a second visit fetches
// nothing but this file (the browser's update check).
//
// tools/web/stamp.py writes build/web/sw.js from this file, filling in the
// build's version (a hash of every file) and its file list. A new build is
// a new sw.js: the browser installs it beside the running one, it caches the
// new files in a cache of its own, and it takes over only when the page says
// its game has loaded everything (or no page is open), so no page ever mixes
// files of two builds. Taking over deletes every older cache.

var VERSION = '@VERSION@';
var FILES = @FILES@;
var CACHE = 'knockout-' + VERSION;

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    // Revalidated with the server (ETag), never taken stale from the HTTP cache.
    return cache.addAll(FILES.map(function (name) { return new Request(name, { cache: 'no-cache' }); }));
  }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) {
      return name.indexOf('knockout-') === 0 && name !== CACHE;
    }).map(function (name) { return caches.delete(name); }));
  }).then(function () { return self.clients.claim(); }));
});

// The page asks the new build to take over once its own game is loaded.
self.addEventListener('message', function (event) {
  if (event.data === 'take-over') self.skipWaiting();
  else if (event.data === 'version' && event.source) event.source.postMessage({ version: VERSION });
});

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET') return;
  var url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  var scope = new URL(self.registration.scope);
  var name = url.pathname.indexOf(scope.pathname) === 0 ? url.pathname.slice(scope.pathname.length) : null;
  if (request.mode === 'navigate' && (name === '' || name === 'index.html')) name = 'index.html';
  if (name === null || FILES.indexOf(name) < 0) return;  // not the build's: the network as usual
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(name).then(function (hit) {
      return hit || fetch(request);
    });
  }));
});
