// The offline cache: every file of the game is kept at install, and requests are answered
// from the cache first, so after one visit the game starts and plays without a network.
// The build writes the cache name from the files' contents and each file's size and SHA-256:
// a new build installs afresh and drops the old cache when it takes over.
//
// The page registers this worker once the game is up, after it fetched its files; install
// takes them from the browser's own cache, so a first visit downloads each file once. A copy
// from that cache that is not this build's (an older visit's file) is fetched anew.
"use strict";
const CACHE = "tilewend-@TW_CACHE_VERSION@";
const FILES = [ // [path, bytes, SHA-256]
@TW_CACHE_FILES@];

function hex(buffer) {
  return Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, "0")).join("");
}

// True when the body is this build's file. Without the digest API (a page not served from a
// secure origin) the size decides.
async function isBuilt(response, bytes, sha256) {
  if (!response.ok) return false;
  const body = await response.clone().arrayBuffer();
  if (body.byteLength !== bytes) return false;
  if (!self.crypto || !crypto.subtle) return true;
  return hex(await crypto.subtle.digest("SHA-256", body)) === sha256;
}

// The page itself was fetched at its own address (a folder, a query): those copies first.
async function pageCopy(bytes, sha256) {
  const pages = await self.clients.matchAll({type: "window", includeUncontrolled: true});
  for (const page of pages) {
    try {
      const response = await fetch(page.url, {cache: "only-if-cached", mode: "same-origin"});
      if (await isBuilt(response, bytes, sha256)) return response;
    } catch (e) {
      // not in the browser's cache: fetched below
    }
  }
  return null;
}

async function keep(cache, [path, bytes, sha256]) {
  let response = path === "./index.html" ? await pageCopy(bytes, sha256) : null;
  if (!response) response = await fetch(path, {cache: "force-cache"});
  if (!(await isBuilt(response, bytes, sha256))) {
    response = await fetch(path, {cache: "reload"});
    if (!(await isBuilt(response, bytes, sha256)))
      throw new Error(`${path} on the server is not this build's (a newer build?)`);
  }
  await cache.put(path, response);
}

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE)
    .then((cache) => Promise.all(FILES.map((f) => keep(cache, f))))
    .then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((keys) => Promise.all(keys
        .filter((k) => k.startsWith("tilewend-") && k !== CACHE)
        .map((k) => caches.delete(k))))
      .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== "GET" || url.origin !== self.location.origin) return;
  // The folder's address is its index page.
  const key = url.pathname.endsWith("/") ? new URL("index.html", url).href : request;
  event.respondWith(
    caches.open(CACHE).then((cache) =>
      cache.match(key, {ignoreSearch: true}).then((hit) => hit || fetch(request))));
});
