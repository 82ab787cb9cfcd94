// The players' stats in the browser: a won game's stats become an IndexedDB record of
// their own, "stats.json", which is read before the first frame after a reload and shown
// by the achievements screen.
"use strict";
const { test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const h = require("./harness.js");

let server, browser;
h.useBrowser(before, after, (s, b) => {
  server = s;
  browser = b;
});

// A record as IndexedDB holds it, read by the page itself.
function stored(page, name) {
  return page.evaluate(
    (name) =>
      new Promise((resolve) => {
        const open = indexedDB.open("tapkeizer", 1);
        open.onsuccess = () => {
          const get = open.result.transaction("files").objectStore("files").get(name);
          get.onsuccess = () => resolve(get.result ? new TextDecoder().decode(get.result) : null);
        };
      }),
    name
  );
}

test("a won game's stats are a record of their own and the achievements screen shows them after a reload", async () => {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  const page = await h.openPage(context, server.url + "?seed=2&screen=bordspel");
  const names = "[player]\nplayer1 = Anna\nplayer2 = Zoë 🍺\n[settings]\naantalspelers = 1\ntaal = 2\n";
  const ticket = await page.evaluate((s) => window.tapkeizer.storeFile("data.ini", s), names);
  assert.ok(ticket > 0);
  await page.waitForFunction((t) => window.tapkeizer.outcome(t) === "persisted", ticket);
  await page.reload();
  await h.waitReady(page);
  assert.equal((await h.dump(page)).state.player2, "Zoë 🍺");
  assert.equal(await stored(page, "stats.json"), null, "nothing is booked before a win");

  assert.ok(await page.evaluate(() => window.tapkeizer.set("glas2", 0)));
  await h.until(async () => /Zoë/.test((await stored(page, "stats.json")) || ""), "the stats to be kept");
  const stats = JSON.parse(await stored(page, "stats.json"));
  assert.equal(stats.format, "tapkeizer-stats");
  assert.deepEqual(stats.groups[0].results, ["Zoë 🍺"]);

  await page.goto(server.url + "?seed=2&screen=achievements");
  await h.waitReady(page);
  const hall = (await h.dump(page)).elements.find((e) => e.kind === "controller_prestaties");
  assert.ok(hall, "the achievements screen");
  assert.equal(hall.fields.spelers, 2, "both players, read before the first frame");
  assert.deepEqual(page.errors, []);
  await context.close();
});
