// The service worker: every file of the build is cached at install, so a second visit
// plays with the network off. The cache is named after the build, so a new build
// installs beside the old one and then removes it.
//
// The page registers it once its first frame is up, so the install takes what the page
// has fetched already: each file is asked for with the HTTP cache revalidating it (the
// server answers "not modified" for a file the page has, and sends only what changed
// or was never fetched), and every file is checked against the content hash the build
// wrote into this worker: a server that switched builds during the install (or any
// file of another build) fails the install, and the worker and the cache of before
// stay in charge, whole.
"use strict";
const VERSION = "__VERSION__";
const FILES = __FILES__; // [address, SHA-256 of its content] for every file of the build
const CACHE = "tapkeizer-" + VERSION;

async function sha256(buffer) {
  const digest = new Uint8Array(await crypto.subtle.digest("SHA-256", buffer));
  return Array.from(digest, (b) => b.toString(16).padStart(2, "0")).join("");
}

async function fetchChecked([address, hash]) {
  const response = await fetch(new Request(address, { cache: "no-cache" }));
  if (!response.ok) throw new Error(address + ": " + response.status);
  if ((await sha256(await response.clone().arrayBuffer())) !== hash) {
    throw new Error(address + " is not the file of build " + VERSION);
  }
  return [address, response];
}

// Only once every file is fetched and checked does anything go into the cache.
async function install() {
  const checked = await Promise.all(FILES.map(fetchChecked));
  try {
    const cache = await caches.open(CACHE);
    await Promise.all(checked.map(([address, response]) => cache.put(address, response)));
  } catch (e) {
    await caches.delete(CACHE);
    throw e;
  }
}

self.addEventListener("install", (event) => {
  event.waitUntil(install().then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((keys) => Promise.all(keys.filter((k) => k.startsWith("tapkeizer-") && k !== CACHE).map((k) => caches.delete(k))))
      .then(() => self.clients.claim())
  );
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    caches.open(CACHE).then((cache) =>
      // The page itself is looked up without its query (?seed=...), like every file.
      cache.match(request, { ignoreSearch: true }).then((hit) => hit || fetch(request).catch((error) => {
        // Offline, an address inside the game's scope that the build does not hold (an
        // old bookmark, a mistyped link) opens the game's own page.
        if (request.mode === "navigate") return Response.redirect(self.registration.scope, 303);
        throw error;
      }))
    )
  );
});
