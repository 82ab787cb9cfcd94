// Art that does not come: a picture missing from the build, or the art's file dropped on
// its way. The page asks again a few times with a growing pause, then draws the picture
// as nothing and says so once on the console; it never freezes, and the game plays on.
"use strict";
const { test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const h = require("./harness.js");

let server, browser;
h.useBrowser(before, after, (s, b) => {
  server = s;
  browser = b;
});

const MISSING = "backdrop_board.svg"; // drawn on every frame of the board

// The art as the build serves it, less one picture.
async function withoutOnePicture(page) {
  await page.route("**/img/art.json", async (route) => {
    const response = await route.fetch();
    const pack = await response.json();
    assert.equal(typeof pack[MISSING], "string", "the picture is in the build");
    delete pack[MISSING];
    await route.fulfill({ response, body: JSON.stringify(pack), headers: { "content-type": "application/json" } });
  });
}

test("a picture missing from the build is drawn as nothing, said once, and the board plays on", async () => {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  const page = await context.newPage();
  page.errors = [];
  page.on("console", (m) => {
    if (m.type() === "error") page.errors.push(m.text());
  });
  page.on("pageerror", (e) => page.errors.push(String(e)));
  await withoutOnePicture(page);
  await page.goto(server.url + "?seed=7&screen=bordspel&sw=off");
  await h.waitReady(page);
  // Four tries, 1.75 s of pauses between them, then given up.
  await h.until(() => page.evaluate(() => window.tapkeizer.artGivenUp() === 1), "the picture given up");

  // The page answers at once, and the die throws and passes the turn as ever.
  const t0 = Date.now();
  const before = await h.dump(page);
  assert.ok(Date.now() - t0 < 2000, "the page answers");
  const d = h.die(before);
  const p = await h.clientPoint(page, d.x, d.y);
  await page.mouse.click(p.x, p.y);
  await h.frames(page, 8);
  const later = await h.dump(page);
  assert.notEqual(h.die(later).fields.Roll, 0, "the die was thrown");
  assert.equal(later.state.beurt, 2, "the turn passed");
  // Drawn again and again: the picture is not asked for again, nor said again.
  await page.evaluate(() => window.tapkeizer.drawMs(5));
  await h.frames(page, 30);
  assert.equal(page.errors.length, 1, page.errors.join("\n"));
  assert.match(page.errors[0], new RegExp(MISSING.replace(".", "\\.")));
  await context.close();
});

test("art dropped on its way twice is asked for again and comes the third time", async () => {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  const page = await context.newPage();
  let asked = 0;
  await page.route("**/img/art.json", (route) => (++asked <= 2 ? route.abort("connectionreset") : route.continue()));
  await page.goto(server.url + "?seed=7&screen=bordspel&sw=off");
  await h.waitReady(page);
  assert.ok(asked >= 3, "asked " + asked + " times");
  assert.equal(await page.evaluate(() => window.tapkeizer.artGivenUp()), 0, "nothing given up");
  const d = h.die(await h.dump(page));
  const p = await h.clientPoint(page, d.x, d.y);
  await page.mouse.click(p.x, p.y);
  await h.frames(page, 8);
  assert.equal((await h.dump(page)).state.beurt, 2);
  await context.close();
});
