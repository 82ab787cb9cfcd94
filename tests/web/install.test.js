// What a browser needs to install the game well: a manifest that is one app for each
// copy of the game, in the language of its text, wide and narrow screenshots and
// a maskable icon of its own beside the plain one, a description for search and share
// sheets, and a saved game that asks the browser once to keep the storage.
"use strict";
const { test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const fs = require("fs");
const path = require("path");
const h = require("./harness.js");
const stage = require("../../frontends/web/stage.js");

let server, browser;
h.useBrowser(before, after, (s, b) => {
  server = s;
  browser = b;
});

// An image's width and height from its own header (PNG or baseline JPEG).
function imageSize(buffer) {
  if (buffer.readUInt32BE(0) === 0x89504e47) return [buffer.readUInt32BE(16), buffer.readUInt32BE(20)];
  for (let i = 2; i + 9 < buffer.length; ) {
    const marker = buffer[i + 1];
    if (marker >= 0xc0 && marker <= 0xc3) return [buffer.readUInt16BE(i + 7), buffer.readUInt16BE(i + 5)];
    i += 2 + buffer.readUInt16BE(i + 2);
  }
  throw new Error("not a PNG or JPEG");
}

// The app a browser makes of a manifest served at an address: the id read from the
// origin's root, or without one the start address.
function appIdentity(manifest, manifestUrl) {
  const start = new URL(manifest.start_url, manifestUrl);
  return manifest.id === undefined ? start.href : new URL(manifest.id, start.origin).href;
}

test("the manifest is one app per deployment, in the language of its text, with wide and narrow screenshots", async () => {
  const manifest = JSON.parse(fs.readFileSync(path.join(h.BUILD, "manifest.webmanifest"), "utf8"));
  // The texts are English, and so is the language the manifest gives.
  assert.equal(manifest.lang, "en");
  assert.equal(manifest.dir, "ltr");
  assert.match(manifest.description, /\bgame\b.*\bplayers\b/);
  // Two copies on one origin are two apps, each inside its own folder.
  const a = appIdentity(manifest, "https://example.org/tapkeizer/manifest.webmanifest");
  const b = appIdentity(manifest, "https://example.org/tapkeizer-test/manifest.webmanifest");
  assert.notEqual(a, b);
  assert.ok(a.startsWith("https://example.org/tapkeizer/"), a);
  // A build told its path writes it as the id; a path that is none is refused.
  const told = JSON.parse(stage.manifestWithId(JSON.stringify(manifest), "/games/tapkeizer/"));
  assert.equal(appIdentity(told, "https://example.org/games/tapkeizer/manifest.webmanifest"),
    "https://example.org/games/tapkeizer/");
  for (const bad of ["games/tapkeizer/", "/games/tapkeizer", "https://example.org/", "/a b/"]) {
    assert.throws(() => stage.manifestWithId(JSON.stringify(manifest), bad), /web path/, bad);
  }
  // Screenshots for wide screens and for narrow ones, each as large as it says.
  const forms = new Set(manifest.screenshots.map((s) => s.form_factor));
  assert.deepEqual([...forms].sort(), ["narrow", "wide"]);
  for (const shot of manifest.screenshots) {
    const [w, h2] = imageSize(fs.readFileSync(path.join(h.BUILD, shot.src)));
    assert.equal(shot.sizes, w + "x" + h2, shot.src);
    assert.equal(shot.form_factor === "narrow", h2 > w, shot.src + " is " + shot.form_factor);
    assert.ok(shot.label.length > 5, shot.src + " has a label");
  }
});

test("the page lets players zoom", async () => {
  const html = fs.readFileSync(path.join(h.BUILD, "index.html"), "utf8");
  const viewport = html.match(/<meta name="viewport" content="([^"]*)"/)[1];
  assert.doesNotMatch(viewport, /user-scalable\s*=\s*(no|0)/);
  assert.doesNotMatch(viewport, /maximum-scale\s*=\s*1(\.0*)?(,|$)/);
});

test("the manifest names its screenshots and a maskable icon apart from the plain ones", async () => {
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.goto(server.url);
  const manifest = await (await page.request.get(server.url + "manifest.webmanifest")).json();
  const purposes = manifest.icons.map((i) => i.purpose);
  assert.ok(purposes.includes("maskable") && purposes.includes("any"));
  assert.ok(!purposes.some((p) => p.split(" ").length > 1), "no icon serves two purposes");
  assert.ok(manifest.screenshots.length >= 1);
  for (const file of [...manifest.icons, ...manifest.screenshots]) {
    const answer = await page.request.get(server.url + file.src);
    assert.equal(answer.status(), 200, file.src + " is served");
    assert.equal(answer.headers()["content-type"].split(";")[0], file.type, file.src);
  }
  const description = await page.locator('meta[name="description"]').getAttribute("content");
  assert.ok(description.length > 40);
  const worker = await (await page.request.get(server.url + "sw.js")).text();
  assert.ok(!worker.includes("screenshot-"), "the install dialogue's screenshots are not kept for offline play");
  await context.close();
});

test("saving a game asks the browser once to keep the storage; writing other settings does not", async () => {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  await context.addInitScript(() => {
    window.persistAsked = 0;
    if (navigator.storage) navigator.storage.persist = async () => (++window.persistAsked, true);
  });
  const page = await h.openPage(context, server.url + "?seed=3");
  const settled = (t) =>
    page.waitForFunction((t) => window.tapkeizer.outcome(t) !== "pending", t, { timeout: 10000 });
  await settled(await page.evaluate(() => window.tapkeizer.storeSetting("settings", "taal", 2)));
  assert.equal(await page.evaluate(() => window.persistAsked), 0, "a setting alone is no saved game");
  for (let i = 0; i < 2; ++i) await settled(await page.evaluate(() => window.tapkeizer.storeSetting("pauze", "pauze", 1)));
  assert.equal(await page.evaluate(() => window.persistAsked), 1, "asked once, after the saved game's flag was kept");
  assert.deepEqual(page.errors, []);
  await context.close();
});
