// Installable and offline: the manifest and its icons are served, the service worker
// caches every file of the build under the build's version, and with the server
// stopped a reload still starts the game, and so does an unknown address in its folder.
"use strict";
const { test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const fs = require("fs");
const os = require("os");
const path = require("path");
const crypto = require("crypto");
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
    // for the install dialogue and the launcher only
    .filter((f) => !f.startsWith("screenshot-") && !/^icon(-maskable)?-\d+\.png$/.test(f));
  assert.deepEqual(cached.urls.filter((u) => u !== "").sort(), staged.sort(), "every file of the build is cached");
  assert.ok(cached.urls.includes(""), "and the page's own address");

  await server.stop();
  await page.reload();
  await h.waitReady(page);
  assert.equal((await h.dump(page)).screen, "bordspel");
  assert.deepEqual(page.errors, []);

  // An address inside the game's folder that the build does not hold still opens the
  // game, offline.
  await page.goto(server.url + "no/such/place.html");
  await h.waitReady(page);
  assert.equal(new URL(page.url()).pathname, "/");
  assert.equal((await h.dump(page)).screen, "menu");
  assert.deepEqual(page.errors, []);
  await context.close();
});

test("the worker's install takes what the page fetched: no file of the build is sent twice", async (t) => {
  const server = await h.serve();
  t.after(() => server.stop());
  const sent = [];
  server.http.on("request", (req, res) =>
    res.on("finish", () => sent.push([new URL(req.url, server.url).pathname, res.statusCode])));
  const context = await browser.newContext({ viewport: { width: 1024, height: 576 } });
  // The page at its plain address, as a first visit comes: the worker keeps it under that.
  const page = await h.openPage(context, server.url);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 15000 });
  const whole = sent.filter(([, status]) => status === 200).map(([address]) => address);
  const twice = whole.filter((a, i) => whole.indexOf(a) !== i);
  assert.deepEqual(twice, [], "sent whole twice");
  for (const f of ["/tapkeizer.wasm", "/tapkeizer.js", "/app.js", "/img/art.json"]) {
    assert.ok(whole.includes(f), f + " sent once");
    assert.ok(sent.some(([a, status]) => a === f && status === 304), f + " revalidated by the install, not sent again");
  }
  assert.ok(!sent.some(([a]) => /\.png$/.test(a)), "no PNG icon for playing");
  assert.deepEqual(page.errors, []);
  await context.close();
});

// The next build: the same files with style.css changed, so its worker has another
// version. Its worker lists the hash of the changed file; a server that switched files
// halfway (here: the new worker with the old build's style.css hash) serves a file
// that does not match.
function nextBuild(t, consistent) {
  const next = fs.mkdtempSync(path.join(os.tmpdir(), "tapkeizer-next-build-"));
  t.after(() => fs.rmSync(next, { recursive: true, force: true }));
  fs.cpSync(h.BUILD, next, { recursive: true });
  const oldVersion = fs.readFileSync(path.join(h.BUILD, "version.txt"), "utf8").trim();
  const newVersion = "next" + oldVersion.slice(4);
  const css = path.join(next, "style.css");
  const oldHash = crypto.createHash("sha256").update(fs.readFileSync(css)).digest("hex");
  fs.appendFileSync(css, "\n/* the next build */\n");
  const newHash = crypto.createHash("sha256").update(fs.readFileSync(css)).digest("hex");
  const sw = path.join(next, "sw.js");
  let text = fs.readFileSync(sw, "utf8").replace(oldVersion, newVersion);
  assert.ok(text.includes(oldHash), "the worker lists each file's hash");
  if (consistent) text = text.replace(oldHash, newHash);
  fs.writeFileSync(sw, text);
  return { next, oldVersion, newVersion };
}

// Installs this build's worker, then serves the next build at the same address and asks
// the browser to look for a new worker.
async function updateTo(t, next) {
  let server = await h.serve();
  const port = server.port;
  t.after(() => server.stop());
  const context = await browser.newContext();
  t.after(() => context.close());
  const page = await h.openPage(context, server.url + "?seed=5&screen=bordspel");
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 15000 });
  await server.stop();
  server = await h.serve(port, next); // the same address, the next build
  await page.reload();
  await h.waitReady(page);
  // The browser looks for a changed worker on its own after a navigation, in its own
  // time; the test asks at once.
  page.installing = await page.evaluate(async () => {
    const r = await navigator.serviceWorker.getRegistration();
    await r.update().catch(() => {});
    return !!r.installing;
  });
  return page;
}

test("a new build replaces the old one's cache", async (t) => {
  const { next, newVersion } = nextBuild(t, true);
  const page = await updateTo(t, next);
  // Once the new one is active, only its cache is left.
  await h.until(async () => {
    const names = await page.evaluate(() => caches.keys());
    return names.length === 1 && names[0] === "tapkeizer-" + newVersion;
  }, "the new build's cache alone", 15000);
  await page.reload();
  await h.waitReady(page);
  const css = await page.evaluate(() => fetch("style.css").then((r) => r.text()));
  assert.match(css, /the next build/, "the page is served from the new build's cache");
});

test("a new worker served a file that is not of its build fails to install: the old worker and cache stay", async (t) => {
  const { next, oldVersion } = nextBuild(t, false);
  const page = await updateTo(t, next);
  assert.ok(page.installing, "the next build's worker began to install");
  await h.until(() => page.evaluate(async () => {
    const r = await navigator.serviceWorker.getRegistration();
    return !r.installing && !r.waiting;
  }), "the new worker's install to end", 15000);
  assert.deepEqual(await page.evaluate(() => caches.keys()), ["tapkeizer-" + oldVersion]);
  await page.reload();
  await h.waitReady(page);
  const css = await page.evaluate(() => fetch("style.css").then((r) => r.text()));
  assert.doesNotMatch(css, /the next build/, "the page is served from the old build's cache");
  assert.deepEqual(page.errors, []);
});
