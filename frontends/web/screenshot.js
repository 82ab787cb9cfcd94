// The game in a phone-sized headless Chromium held sideways, for docs/web-phone.png:
// node frontends/web/screenshot.js OUT.png (after make web).
"use strict";
const path = require("path");
const h = require("../../tests/web/harness.js");

(async () => {
  const out = path.resolve(process.argv[2] || "docs/web-phone.png");
  const server = await h.serve();
  const browser = await h.launch();
  try {
    const context = await browser.newContext({
      viewport: { width: 844, height: 390 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true,
    });
    const page = await h.openPage(context, server.url + "?seed=14&screen=bordspel&sw=off");
    // A throw, so the picture shows a game under way.
    const d = h.die(await h.dump(page));
    const p = await h.clientPoint(page, d.x, d.y);
    await page.touchscreen.tap(p.x, p.y);
    await h.frames(page, 40);
    await page.waitForFunction(() => window.tapkeizer.bitmapsPending() === 0);
    await page.screenshot({ path: out });
    console.log("wrote " + out);
  } finally {
    await browser.close();
    await server.stop();
  }
})();
