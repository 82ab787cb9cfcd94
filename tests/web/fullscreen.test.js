// The full-screen button is never over a control: on every screen of the screen map, on
// phones held sideways with letterbox bars (915x412, 844x390) and without (732x412), its
// box meets no control's box; in the bars it is always offered.
"use strict";
const { test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const h = require("./harness.js");

let server, browser;
h.useBrowser(before, after, (s, b) => {
  server = s;
  browser = b;
});

const SCREENS = ["menu", "settings", "game_settings", "game_info", "achievements", "eigen_kaarten", "pakketten",
  "bordspel", "ingame_menu", "spelers", "minigame1", "minigame2", "minigame3", "minigame4", "minigame5"];
const PHONES = [
  { width: 915, height: 412, bars: true },
  { width: 844, height: 390, bars: true },
  { width: 732, height: 412, bars: false },
];

// The button's box and every control's box in CSS px, the controls' worked out from the
// letterbox independently of the game's own mapping.
async function boxes(page) {
  const button = await page.evaluate(() => {
    const b = document.getElementById("fullscreen");
    const r = b.getBoundingClientRect();
    return b.hidden ? null : { left: r.left, top: r.top, right: r.right, bottom: r.bottom };
  });
  const controls = [];
  for (const c of await page.evaluate(() => window.tapkeizer.controls())) {
    const a = await h.clientPoint(page, c.left, c.top), z = await h.clientPoint(page, c.right, c.bottom);
    controls.push({ kind: c.kind, left: a.x, top: a.y, right: z.x, bottom: z.y });
  }
  return { button, controls };
}

const meet = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;

test("the full-screen button is never over a control on any screen of a phone", async () => {
  const context = await browser.newContext({ viewport: PHONES[0], hasTouch: true, isMobile: true });
  const page = await context.newPage();
  let overPicture = 0;
  for (const screen of SCREENS) {
    await page.goto(server.url + "?seed=3&sw=off&screen=" + screen);
    await h.waitReady(page);
    await h.frames(page, 3);
    for (const phone of PHONES) {
      const what = screen + " at " + phone.width + "x" + phone.height;
      await page.setViewportSize({ width: phone.width, height: phone.height });
      // The page has taken the new size: its canvas is fitted to it (and the game told).
      await h.until(async () => (await page.evaluate(() => document.getElementById("game").style.width)) ===
        phone.width + "px", what + ": resized");
      const { button, controls } = await boxes(page);
      assert.ok(controls.length > 0, what + ": the screen has controls");
      if (phone.bars) assert.ok(button, what + ": offered in the bars");
      if (!button) continue;
      assert.ok(button.right - button.left >= 44 && button.bottom - button.top >= 44, what + ": a finger's size");
      assert.ok(button.left >= 0 && button.top >= 0 && button.right <= phone.width && button.bottom <= phone.height, what);
      for (const c of controls) assert.ok(!meet(button, c), what + ": over " + c.kind);
      if (!phone.bars) ++overPicture;
    }
  }
  assert.ok(overPicture >= SCREENS.length - 2, "over the picture it hides only where no corner is free: " + overPicture);
  await context.close();
});
