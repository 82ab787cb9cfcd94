// What a browser needs to install the game well: a manifest with an id, screenshots and
// a maskable icon of its own beside the plain one, a description for search and share
// sheets, and a saved game that asks the browser once to keep the storage.
"use strict";
const { test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const h = require("./harness.js");

let server, browser;
h.useBrowser(before, after, (s, b) => {
  server = s;
  browser = b;
});

test("the manifest names its id, its screenshots and a maskable icon apart from the plain ones", async () => {
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.goto(server.url);
  const manifest = await (await page.request.get(server.url + "manifest.webmanifest")).json();
  assert.equal(typeof manifest.id, "string");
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
