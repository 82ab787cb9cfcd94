// Installable and offline: the manifest and its icons are served, the service worker
// caches every file of the build under the build's version, and with the server
// stopped a reload still starts the game.
"use strict";
const { test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const fs = require("fs");
const os = require("os");
const path = require("path");
const h = require("./harness.js");

let browser;
before(async () => {
  browser = await h.launch();
});
after(async () => {
  await browser.close();
});

test("the manifest names the game, its icons and a landscape fullscreen display", async () => {
  const manifest = JSON.parse(fs.readFileSync(path.join(h.BUILD, "manifest.webmanifest"), "utf8"));
  assert.equal(manifest.name, "Tapkeizer");
  assert.equal(manifest.display, "fullscreen");
  assert.equal(manifest.orientation, "landscape");
  for (const icon of manifest.icons) assert.ok(fs.existsSync(path.join(h.BUILD, icon.src)), icon.src);
});

test("with the server stopped a reload still starts the game", async (t) => {
  const server = await h.serve();
  t.after(() => server.stop());
  const context = await browser.newContext({ viewport: { width: 1024, height: 576 } });
  const page = await h.openPage(context, server.url + "?seed=5&screen=bordspel");
  // Wait for the worker to take the page over, with every file in its cache.
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 15000 });
  const version = fs.readFileSync(path.join(h.BUILD, "version.txt"), "utf8").trim();
  const cached = await page.evaluate(async (v) => {
    const names = await caches.keys();
    const cache = await caches.open("tapkeizer-" + v);
    return { names, urls: (await cache.keys()).map((r) => new URL(r.url).pathname.slice(1)) };
  }, version);
  assert.deepEqual(cached.names, ["tapkeizer-" + version], "one cache, named after this build");
  const staged = fs.readdirSync(h.BUILD, { recursive: true })
    .filter((f) => fs.statSync(path.join(h.BUILD, f)).isFile() && f !== "sw.js" && f !== "version.txt")
    .filter((f) => !f.startsWith("screenshot-")); // for the install dialogue only
  assert.deepEqual(cached.urls.filter((u) => u !== "").sort(), staged.sort(), "every file of the build is cached");
  assert.ok(cached.urls.includes(""), "and the page's own address");

  await server.stop();
  await page.reload();
  await h.waitReady(page);
  assert.equal((await h.dump(page)).screen, "bordspel");
  assert.deepEqual(page.errors, []);
  await context.close();
});

test("a new build replaces the old one's cache", async (t) => {
  // The next build: the same files with one changed, so its worker has another version.
  const next = fs.mkdtempSync(path.join(os.tmpdir(), "tapkeizer-next-build-"));
  t.after(() => fs.rmSync(next, { recursive: true, force: true }));
  fs.cpSync(h.BUILD, next, { recursive: true });
  const oldVersion = fs.readFileSync(path.join(h.BUILD, "version.txt"), "utf8").trim();
  const newVersion = "next" + oldVersion.slice(4);
  fs.appendFileSync(path.join(next, "style.css"), "\n/* the next build */\n");
  const sw = path.join(next, "sw.js");
  fs.writeFileSync(sw, fs.readFileSync(sw, "utf8").replace(oldVersion, newVersion));

  let server = await h.serve();
  const port = server.port;
  t.after(() => server.stop());
  const context = await browser.newContext();
  const page = await h.openPage(context, server.url + "?seed=5&screen=bordspel");
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 15000 });
  await server.stop();

  server = await h.serve(port, next); // the same address, the next build
  await page.reload();
  await h.waitReady(page);
  // The browser looks for a changed worker on its own after a navigation, in its own
  // time; the test asks at once. Once the new one is active, only its cache is left.
  await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
  await h.until(async () => {
    const names = await page.evaluate(() => caches.keys());
    return names.length === 1 && names[0] === "tapkeizer-" + newVersion;
  }, "the new build's cache alone", 15000);
  await page.reload();
  await h.waitReady(page);
  const css = await page.evaluate(() => fetch("style.css").then((r) => r.text()));
  assert.match(css, /the next build/, "the page is served from the new build's cache");
  await context.close();
});
