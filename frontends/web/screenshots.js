// Every screen of the game on a phone held sideways (915 x 412 CSS pixels), in headless
// Chromium, for docs/screens: node frontends/web/screenshots.js OUTDIR (after make web).
// Each picture is reached by touch, as players reach it.
"use strict";
const fs = require("fs");
const path = require("path");
const h = require("../../tests/web/harness.js");

async function tapKind(page, kind) {
  const e = (await h.dump(page)).elements.find((x) => x.kind === kind);
  if (!e) throw new Error("no " + kind + " on the screen");
  const p = await h.clientPoint(page, e.x, e.y);
  await page.touchscreen.tap(p.x, p.y);
  await h.frames(page, 3);
}

// The name, the screen to open on and the touches that lead to the picture.
const SHOTS = [
  ["menu", "menu", []],
  ["setup", "menu", ["speel_spel"]],
  ["options", "menu", ["opties"]],
  ["information", "menu", ["uitleg"]],
  ["board", "bordspel", []],
  ["board-thrown", "bordspel", ["dobbelsteen"]],
  ["pause", "bordspel", ["menu_ingame"]],
  ["pause-question", "bordspel", ["menu_ingame", "menu_knop"]],
  ["walk-the-line", "minigame1", []],
  ["where-is-my-beer", "minigame2", []],
];

(async () => {
  const out = path.resolve(process.argv[2] || "docs/screens");
  fs.mkdirSync(out, { recursive: true });
  const server = await h.serve();
  const browser = await h.launch();
  try {
    for (const [name, screen, taps] of SHOTS) {
      const context = await browser.newContext({
        viewport: { width: 915, height: 412 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true,
      });
      const page = await h.openPage(context, server.url + "?seed=8&screen=" + screen + "&sw=off");
      await h.frames(page, 5);
      for (const kind of taps) await tapKind(page, kind);
      await h.frames(page, 40);
      await page.waitForFunction(() => window.tapkeizer.bitmapsPending() === 0);
      const file = path.join(out, "phone-" + name + ".png");
      await page.screenshot({ path: file });
      console.log("wrote " + file);
      await context.close();
    }
  } finally {
    await browser.close();
    await server.stop();
  }
})();
