// What idles (the buddy's bob and wink, his bubble, the waiting die's beat) plays as
// layers over the canvas, moved by the compositor, while the canvas and the game's timer
// rest; a timer's frame (the wink) wakes the game on time, a touch at once. That the
// picture stays the one drawn whole is in screens.test.js. The page runs on a held clock
// that the test moves on.
"use strict";
const { test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const h = require("./harness.js");

let server, browser;
h.useBrowser(before, after, (s, b) => {
  server = s;
  browser = b;
});

async function open(context, screen) {
  const page = await context.newPage();
  page.errors = [];
  page.on("pageerror", (e) => page.errors.push(String(e)));
  await page.clock.install({ time: 0 });
  await page.clock.pauseAt(1000);
  await page.goto(server.url + "?seed=3&sw=off&screen=" + screen);
  await h.until(() => page.evaluate(() => !!(window.tapkeizer && window.tapkeizer.ready())), "the first frame", 20000);
  await page.clock.runFor(1000);
  // The first start's notice taken note of: it lies over the buddy.
  const ok = (await h.dump(page)).elements.find((e) => e.kind === "welkom_ok");
  if (ok) {
    const p = await h.clientPoint(page, ok.x, ok.y);
    await page.mouse.click(p.x, p.y);
  }
  return page;
}

const look = (page) => page.evaluate(() => ({
  layers: window.tapkeizer.idleLayers(),
  resting: window.tapkeizer.resting(),
  restFrames: window.tapkeizer.restFrames(),
  ticks: window.tapkeizer.ticks(),
  drawn: window.tapkeizer.drawn().frames,
  frame: window.tapkeizer.dump().frame,
  animations: document.getAnimations().length,
}));

async function rest(page) {
  for (let i = 0; i < 100 && !(await look(page)).resting; ++i) await page.clock.runFor(100);
  return look(page);
}

test("the menu and the waiting board idle as layers while the canvas and the game's timer rest", async () => {
  const context = await browser.newContext({ viewport: { width: 915, height: 412 }, deviceScaleFactor: 2.625 });
  for (const [screen, want] of [["menu", { pictures: 12, period: 12 }], ["bordspel", { pictures: 1, period: 36 }]]) {
    const page = await open(context, screen);
    await page.clock.runFor(3000); // the board's greeting banner is gone
    let at = await rest(page);
    // A rest that a timer's frame ends soon (a wink, a new line) is waited out first.
    for (let i = 0; i < 20 && at.restFrames >= 0 && at.restFrames < 45; ++i) {
      await page.clock.runFor(((at.restFrames + 20) * 1000) / 30);
      at = await rest(page);
    }
    assert.ok(at.resting, screen + ": the game's timer stops");
    const layer = at.layers.find((l) => l.pictures === want.pictures && l.period === want.period);
    assert.ok(layer, screen + ": its layer is there: " + JSON.stringify(at.layers));
    assert.equal(layer.running, layer.animations, screen + ": its animations run");
    assert.ok(layer.animations >= 1);
    assert.ok(layer.box[2] > 20 && layer.box[3] > 20, screen + ": the layer has its size");
    // A second without a touch: no timer callback runs the game, the canvas draws nothing.
    const wait = at.restFrames < 0 ? 1000 : Math.min(1000, ((at.restFrames - 2) * 1000) / 30);
    await page.clock.runFor(wait);
    const later = await look(page);
    assert.equal(later.ticks, at.ticks, screen + ": no frame ran in " + wait + " ms");
    assert.equal(later.drawn, at.drawn, screen + ": the canvas stood still");
    assert.equal(later.frame, at.frame);
    assert.deepEqual(page.errors, []);
    await page.close();
  }
  await context.close();
});

test("a timer's frame wakes the resting game on time, with the frames it slept through; a touch wakes it at once", async () => {
  const context = await browser.newContext({ viewport: { width: 915, height: 412 }, deviceScaleFactor: 2.625 });
  const page = await open(context, "menu");
  let at = await rest(page);
  for (let i = 0; i < 20 && at.restFrames < 0; ++i) {
    await page.clock.runFor(500);
    at = await rest(page);
  }
  assert.ok(at.restFrames > 0, "the menu sleeps up to its next wink or line");
  const before = at;
  await page.clock.runFor(((before.restFrames + 3) * 1000) / 30);
  const woke = await look(page);
  assert.ok(woke.ticks > before.ticks, "the timer's frame woke the game");
  assert.ok(woke.frame >= before.frame + before.restFrames, "the frames slept through ran: " + before.frame + " + " +
    before.restFrames + " -> " + woke.frame);
  // On the board a tap on the waiting die wakes the game and throws: the die tumbles in
  // the canvas, then waits as a layer again.
  assert.deepEqual(page.errors, []);
  await page.close();
  const board = await open(context, "bordspel");
  await board.clock.runFor(3000);
  const still = await rest(board);
  assert.ok(still.resting);
  const d = h.die(await h.dump(board));
  const p = await h.clientPoint(board, d.x, d.y);
  await board.mouse.click(p.x, p.y);
  await board.clock.runFor(200);
  const thrown = await look(board);
  assert.ok(thrown.ticks > still.ticks && (await h.dump(board)).state.beurten >= 1, "the tap was answered");
  assert.ok(thrown.drawn > still.drawn, "the throw is drawn into the canvas");
  const again = await rest(board);
  assert.ok(again.layers.some((l) => l.period === 36), "the die waits as a layer again");
  assert.deepEqual(board.errors, []);
  await context.close();
});

test("with reduced motion the layers stand still", async () => {
  const context = await browser.newContext({ viewport: { width: 915, height: 412 }, deviceScaleFactor: 2.625,
                                             reducedMotion: "reduce" });
  for (const screen of ["menu", "bordspel"]) {
    const page = await open(context, screen);
    await page.clock.runFor(3000);
    const at = await rest(page);
    assert.ok(at.layers.length >= 1, screen + ": its layers are there");
    assert.ok(at.layers.every((l) => l.period === 0 && l.animations === 0), screen + ": " + JSON.stringify(at.layers));
    assert.equal(at.animations, 0, screen + ": nothing on the page is animated");
    assert.ok(at.resting, screen + ": the game rests");
    assert.deepEqual(page.errors, []);
    await page.close();
  }
  await context.close();
});
