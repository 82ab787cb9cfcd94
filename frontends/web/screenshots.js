// Every screen of the game on a phone held sideways (915 x 412 CSS pixels at a pixel
// ratio of 2.625), in headless Chromium, for docs/screens: node
// frontends/web/screenshots.js OUTDIR (after make web). Each picture is reached by touch,
// as players reach it; a saved game is stored through the page's own settings writer.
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

// The name, the screen to open on, the touches that lead to the picture and whether a
// saved game waits.
const SHOTS = [
  ["menu", "menu", []],
  ["menu-saved", "menu", [], true],
  ["menu-question", "menu", ["nieuw_spel"], true],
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

const PHONE = { viewport: { width: 915, height: 412 }, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true };

// The card a throw opened, waiting for the hop: taken on a paused clock a few frames
// after the throw, before the card flies in.
async function cardWaiting(browser, server, out) {
  const context = await browser.newContext(PHONE);
  const page = await context.newPage();
  await page.clock.install({ time: 0 });
  await page.clock.pauseAt(1000);
  await page.addInitScript(() => {
    window.requestIdleCallback = (f) => setTimeout(() => f({ didTimeout: false, timeRemaining: () => 50 }), 0);
  });
  await page.goto(server.url + "?seed=8&sw=off&screen=bordspel");
  await h.until(() => page.evaluate(() => !!(window.tapkeizer && window.tapkeizer.ready())), "the first frame", 20000);
  await page.clock.runFor(200);
  const die = h.die(await h.dump(page));
  const p = await h.clientPoint(page, die.x, die.y);
  await page.touchscreen.tap(p.x, p.y);
  await page.clock.runFor(150);
  for (let i = 0; i < 50 && (await page.evaluate(() => window.tapkeizer.bitmapsPending())) > 0; ++i) {
    await page.evaluate(() => window.tapkeizer.drawMs(1));
    await new Promise((r) => setTimeout(r, 20));
  }
  await page.evaluate(() => window.tapkeizer.drawMs(1));
  const state = await h.dump(page);
  if (!state.elements.some((e) => /_kaart$/.test(e.kind))) throw new Error("the throw opened no card");
  const file = path.join(out, "phone-card-waiting.png");
  await page.screenshot({ path: file });
  console.log("wrote " + file);
  await context.close();
}

(async () => {
  const out = path.resolve(process.argv[2] || "docs/screens");
  fs.mkdirSync(out, { recursive: true });
  const server = await h.serve();
  const browser = await h.launch();
  try {
    for (const [name, screen, taps, saved] of SHOTS) {
      const context = await browser.newContext(PHONE);
      let page = await h.openPage(context, server.url + "?seed=8&screen=" + screen + "&sw=off");
      if (saved) {
        await page.evaluate(() => window.tapkeizer.storeSetting("pauze", "pauze", 1));
        await page.close();
        page = await h.openPage(context, server.url + "?seed=8&screen=" + screen + "&sw=off");
      }
      await h.frames(page, 5);
      for (const kind of taps) await tapKind(page, kind);
      await h.frames(page, 40);
      await page.waitForFunction(() => window.tapkeizer.bitmapsPending() === 0);
      const file = path.join(out, "phone-" + name + ".png");
      await page.screenshot({ path: file });
      console.log("wrote " + file);
      await context.close();
    }
    await cardWaiting(browser, server, out);
  } finally {
    await browser.close();
    await server.stop();
  }
})();
