// Several fingers in headless Chromium: two touches at once reach the game as fingers 1
// and 2, each lifts on its own, a cancelled touch counts as lifted, and the mouse is
// finger 1.
"use strict";
const { test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const h = require("./harness.js");

let server, browser;
h.useBrowser(before, after, (s, b) => {
  server = s;
  browser = b;
});

// A pointer event of a touch with its own identifier, dispatched on the game's canvas.
function touch(page, type, id, x, y) {
  return page.evaluate(
    ([type, id, x, y]) => {
      const c = document.getElementById("game");
      c.dispatchEvent(
        new PointerEvent(type, { pointerId: id, pointerType: "touch", isPrimary: id === 11, clientX: x, clientY: y, bubbles: true, cancelable: true, button: 0, buttons: type === "pointerup" || type === "pointercancel" ? 0 : 1 })
      );
    },
    [type, id, x, y]
  );
}

const fingers = (page) => page.evaluate(() => window.tapkeizer.fingers());

test("two touch identifiers at once are fingers 1 and 2, and a cancelled touch is lifted", async () => {
  const context = await browser.newContext({ viewport: { width: 915, height: 412 }, hasTouch: true, isMobile: true });
  const page = await h.openPage(context, server.url + "?seed=3&screen=bordspel");
  assert.equal(await fingers(page), 0);
  await touch(page, "pointerdown", 11, 100, 200);
  await touch(page, "pointerdown", 12, 700, 200);
  await h.frames(page, 1);
  assert.equal(await fingers(page), 0b11, "both touches are down, as fingers 1 and 2");
  await touch(page, "pointermove", 12, 710, 220);
  await touch(page, "pointerup", 11, 100, 200);
  await h.frames(page, 1);
  assert.equal(await fingers(page), 0b10, "finger 1 lifted, finger 2 still down");
  // A new touch takes the lowest number free: finger 1 again.
  await touch(page, "pointerdown", 13, 300, 300);
  await h.frames(page, 1);
  assert.equal(await fingers(page), 0b11);
  await touch(page, "pointercancel", 12, 710, 220);
  await touch(page, "pointercancel", 13, 300, 300);
  await h.frames(page, 1);
  assert.equal(await fingers(page), 0, "a cancelled touch counts as lifted");
  // The mouse is finger 1.
  const p = await h.clientPoint(page, 960, 540);
  await page.mouse.move(p.x, p.y);
  await page.mouse.down();
  await h.frames(page, 1);
  assert.equal(await fingers(page), 0b1);
  await page.mouse.up();
  await h.frames(page, 1);
  assert.equal(await fingers(page), 0);
  assert.deepEqual(page.errors, []);
  await context.close();
});
