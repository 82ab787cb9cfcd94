// Every screen of the browser build looks as in its reference picture (tests/data/screens,
// made by tests/make_screens.sh from the tree before the drawing was made faster), at the
// same pixel ratio and logic frame: the art exactly, while the text may be drawn a shade
// differently by the fonts cut down to their Latin letters (a few glyph edges on the
// board). A pixel counts as changed when a channel moved by more than 2 steps; at most
// 0.05 % of the pixels (115 of 640 x 360) may change. The idle layers (the buddy, his
// bubble, the waiting die) stand over the canvas as the page shows them; a layer grown
// by the compositor (the die's beat) is its picture resampled, so its edges move by a
// few steps: within a layer's box at most 5 % of the pixels may move by more than 16
// steps, and the box's mean step is at most 3; outside the layers, the bound above.
"use strict";
const { test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const fs = require("fs");
const path = require("path");
const h = require("./harness.js");
const { SCREENS, capture } = require("./screens.js");

let server, browser;
h.useBrowser(before, after, (s, b) => {
  server = s;
  browser = b;
});

// How two PNG data URLs differ: pixels changed beyond a small step, and the largest step;
// outside the boxes given ([left, top, width, height]), and within each of them the share
// of pixels off by more than 16 steps and the mean step.
async function difference(page, a, b, boxes = []) {
  const p = await h.imagePixels(page, a), q = await h.imagePixels(page, b);
  if (p.w !== q.w || p.h !== q.h) return { sameSize: false };
  let changed = 0, largest = 0;
  const inBoxes = boxes.map(() => ({ pixels: 0, far: 0, sum: 0 }));
  for (let i = 0; i < p.rgba.length; i += 4) {
    const step = Math.max(Math.abs(p.rgba[i] - q.rgba[i]), Math.abs(p.rgba[i + 1] - q.rgba[i + 1]),
                          Math.abs(p.rgba[i + 2] - q.rgba[i + 2]));
    const x = (i / 4) % p.w, y = Math.floor(i / 4 / p.w);
    const k = boxes.findIndex(([l, t, w, hh]) => x >= l && x < l + w && y >= t && y < t + hh);
    if (k >= 0) {
      ++inBoxes[k].pixels;
      inBoxes[k].sum += step;
      if (step > 16) ++inBoxes[k].far;
      continue;
    }
    largest = Math.max(largest, step);
    if (step > 2) ++changed;
  }
  return { sameSize: true, share: changed / (p.w * p.h), largest,
           layers: inBoxes.map((c) => ({ far: c.far / Math.max(1, c.pixels), mean: c.sum / Math.max(1, c.pixels) })) };
}

test("every screen looks as its reference", async () => {
  assert.ok(SCREENS.length >= 7, "the table of screens is there");
  const context = await browser.newContext();
  const page = await context.newPage();
  for (const { name, screen, frame } of SCREENS) {
    const shot = await capture(browser, server.url, screen, frame);
    const file = path.join(__dirname, "../data/screens/web-" + name + ".png");
    const want = "data:image/png;base64," + fs.readFileSync(file).toString("base64");
    const d = await difference(page, shot.url, want, shot.layers);
    assert.ok(d.sameSize, name + ": the picture has the reference's size");
    assert.ok(d.share <= 0.0005, name + ": " + (d.share * 100).toFixed(3) + " % of the pixels changed (largest step " + d.largest + ")");
    d.layers.forEach((l, i) => assert.ok(l.far <= 0.05 && l.mean <= 3, name + ": layer " + i + " " +
      (l.far * 100).toFixed(1) + " % of its pixels far off, mean step " + l.mean.toFixed(2)));
  }
  await context.close();
});

// The first start's notice taken note of, so the buddy talks on the main menu.
async function dismissNotice(page) {
  const ok = (await h.dump(page)).elements.find((e) => e.kind === "welkom_ok");
  if (!ok) return;
  const p = await h.clientPoint(page, ok.x, ok.y);
  await page.mouse.click(p.x, p.y);
  await page.clock.runFor(1000);
}

// The canvas's own pixels.
const canvasPixels = (page) => page.evaluate(() => document.getElementById("game").toDataURL("image/png"));

test("frames drawn only where they changed add up to the whole frame, and a still screen draws nothing", async () => {
  const context = await browser.newContext({ viewport: { width: 915, height: 412 }, deviceScaleFactor: 2.625 });
  for (const [screen, run] of [["menu", 90], ["minigame1", 60], ["bordspel", 60], ["game_settings", 30]]) {
    const page = await context.newPage();
    await page.clock.install({ time: 0 });
    await page.clock.pauseAt(1000);
    await page.goto(server.url + "?seed=3&sw=off&layers=off&screen=" + screen); // the canvas draws all
    await h.until(() => page.evaluate(() => !!(window.tapkeizer && window.tapkeizer.ready())), "the first frame", 20000);
    assert.equal(await page.evaluate(() => document.getElementById("game").width), 1830,
      "the backing store stops at a pixel ratio of 2");
    await page.clock.runFor(1000); // the screen comes in
    if (screen === "menu") await dismissNotice(page);
    const before = await page.evaluate(() => window.tapkeizer.drawn());
    await page.clock.runFor((run * 1000) / 30);
    const after = await page.evaluate(() => window.tapkeizer.drawn());
    const inParts = await canvasPixels(page);
    await page.evaluate(() => window.tapkeizer.drawMs(1));
    const d = await difference(page, inParts, await canvasPixels(page));
    // (Drawn under the areas' clip, a smoothed edge may come out a step or two off.)
    assert.equal(d.share, 0, screen + ": the frame drawn in parts is the frame drawn whole (largest step " + d.largest + ")");
    const share = (after.pixels - before.pixels) / (1830 * 824) / Math.max(1, after.frames - before.frames);
    if (screen === "game_settings") assert.equal(after.frames, before.frames, "the options, where nothing moves, draw nothing");
    if (screen === "menu") {
      assert.ok(after.frames > before.frames, "the buddy moves");
      assert.ok(share < 0.12, "the menu draws the buddy and its bubble again, " + (share * 100).toFixed(1) + " % a frame");
    }
    assert.deepEqual(page.errors || [], []);
    await page.close();
  }
  await context.close();
});

test("bitmaps beyond their budget are let go, least recently drawn first, and made again when drawn", async () => {
  const context = await browser.newContext({ viewport: { width: 915, height: 412 }, deviceScaleFactor: 2.625 });
  const page = await context.newPage();
  await page.clock.install({ time: 0 });
  await page.clock.pauseAt(1000);
  await page.goto(server.url + "?seed=3&sw=off&layers=off&screen=menu");
  await h.until(() => page.evaluate(() => !!(window.tapkeizer && window.tapkeizer.ready())), "the first frame", 20000);
  await page.clock.runFor(1000);
  await dismissNotice(page);
  await page.clock.runFor(3000); // the buddy and his bubble back, drawn whole once
  // A budget of 1 MB: only what the menu drew in its last frames may stay.
  await page.evaluate(() => window.tapkeizer.bitmapBudget(1 << 20));
  await page.clock.runFor(12000); // the buddy blinks, so frames let go are drawn again
  const held = await page.evaluate(() => window.tapkeizer.bitmaps());
  assert.ok(held.letGo > 0, "bitmaps were let go");
  const inParts = await canvasPixels(page);
  await page.evaluate(() => window.tapkeizer.drawMs(1));
  const d = await difference(page, inParts, await canvasPixels(page));
  assert.equal(d.largest, 0, "the frame drawn in parts is the frame drawn whole");
  assert.deepEqual(page.errors || [], []);
  await context.close();
});

test("a drawing is let go once its bitmap is made, and decoded again from the art's file at a new scale", async () => {
  const context = await browser.newContext({ viewport: { width: 915, height: 412 }, deviceScaleFactor: 2.625 });
  const page = await context.newPage();
  await page.clock.install({ time: 0 });
  await page.clock.pauseAt(1000);
  await page.goto(server.url + "?seed=3&sw=off&screen=menu");
  await h.until(() => page.evaluate(() => !!(window.tapkeizer && window.tapkeizer.ready())), "the first frame", 20000);
  // The bitmaps' queue runs on: every bitmap the budget holds is made.
  const settle = async () => {
    for (let i = 0; i < 40 && (await page.evaluate(() => window.tapkeizer.bitmapsPending())) > 0; ++i) await page.clock.runFor(500);
  };
  await settle();
  // The bitmaps' budget follows the canvas: 1.5 times its pixels, and the screen's own in it.
  const budgetHeld = async (w, h) => {
    const held = await page.evaluate(() => window.tapkeizer.bitmaps());
    assert.ok(held.bytes <= 1.5 * w * h * 4 && held.bytes >= held.lastFrame && held.lastFrame > 0,
      (held.bytes / 1048576).toFixed(1) + " MB of bitmaps on a " + w + " x " + h + " canvas");
  };
  await page.evaluate(() => window.tapkeizer.drawMs(1));
  await budgetHeld(1830, 824);
  const first = await page.evaluate(() => window.tapkeizer.sources());
  assert.equal(first.held, 0, "no drawing held once the bitmaps are made");
  assert.ok(first.letGo >= 10, first.letGo + " drawings let go");
  // Another size: every bitmap is made again at the new scale, from the drawings decoded anew.
  await page.setViewportSize({ width: 800, height: 450 });
  await h.until(() => page.evaluate(() => document.getElementById("game").width === 1600), "the new size");
  await page.clock.runFor(500);
  await settle();
  await page.evaluate(() => window.tapkeizer.drawMs(1));
  await budgetHeld(1600, 900);
  const again = await page.evaluate(() => window.tapkeizer.sources());
  assert.ok(again.letGo > first.letGo, "the drawings were decoded again and let go again");
  assert.equal(again.held, 0);
  const inParts = await canvasPixels(page);
  await page.evaluate(() => window.tapkeizer.drawMs(1));
  const d = await difference(page, inParts, await canvasPixels(page));
  // (At this scale a frame drawn in parts may differ from the whole by a step of rounding.)
  assert.equal(d.share, 0, "the frame shown at the new scale is the whole frame, with all of its art (largest step " +
    d.largest + ")");
  assert.deepEqual(page.errors || [], []);
  await context.close();
});

test("a screen at rest stops the game's timer, and a touch wakes it and is answered", async () => {
  const context = await browser.newContext({ viewport: { width: 915, height: 412 }, deviceScaleFactor: 2.625 });
  const page = await context.newPage();
  await page.goto(server.url + "?seed=3&sw=off&screen=game_settings");
  await h.waitReady(page);
  await h.until(() => page.evaluate(() => window.tapkeizer.resting()), "the options to come to rest");
  const asleep = (await h.dump(page)).frame;
  await new Promise((r) => setTimeout(r, 500));
  assert.equal((await h.dump(page)).frame, asleep, "no frames run while at rest");
  // Dutch to English: the press wakes the game and the frames after it take the touch.
  const english = (await h.dump(page)).elements.find((e) => e.kind === "engels");
  const p = await h.clientPoint(page, english.x, english.y);
  await page.mouse.click(p.x, p.y);
  await h.until(async () => (await h.dump(page)).state.taal === 2, "the language to change");
  assert.ok((await h.dump(page)).frame > asleep, "the timer runs again");
  await h.until(() => page.evaluate(() => window.tapkeizer.resting()), "rest again once nothing moves");
  assert.deepEqual(page.errors || [], []);
  await context.close();
});
