// The offline copy of the game (tools/web/package.py fills in the version and its files). Installing
// fetches every file of this version into a cache of its own; a file that fails leaves the install
// undone and the last good version in place. Requests for these files are answered from the cache,
// so after one visit the game starts without the network; config.json is asked of the network first
// and falls back to its last copy. A new version installs beside the running one and takes over at
// once; the running page has all it needs, and the next start (a reload, a new tab) is the new version.
"use strict";
const VERSION = "@VERSION@";
const FILES = @FILES@;
const CACHE = "skarvers-" + VERSION;
const CONFIG = "skarvers-config";

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) =>
    cache.addAll(FILES.map((url) => new Request(url, { cache: "no-cache" })))).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(
    names.filter((n) => n.startsWith("skarvers-") && n !== CACHE && n !== CONFIG).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;  // the score service and the like: the network's
  if (url.pathname.endsWith("/config.json")) {
    event.respondWith(fetch(request).then((response) => {
      if (response.ok) { const copy = response.clone(); caches.open(CONFIG).then((c) => c.put(url.pathname, copy)); }
      return response;
    }).catch(() => caches.open(CONFIG).then((c) => c.match(url.pathname)).then((r) => r || Response.error())));
    return;
  }
  const page = request.mode === "navigate";
  event.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(page ? "index.html" : request, { ignoreSearch: page }).then((hit) => hit || fetch(request))));
});
