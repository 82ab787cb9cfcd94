// Every screen of the browser build as the page shows it (its canvas and the idle layers
// over it, held at the frame's step), at a fixed logic frame: the page runs on a paused
// clock that the capture moves on, so the same build gives the same picture each time.
// Every image is a bitmap before the picture is taken.
//   node tests/web/screens.js OUT_DIR    writes OUT_DIR/web-NAME.png (the references)
"use strict";
const fs = require("fs");
const path = require("path");
const h = require("./harness.js");

// The name, the screen and the logic frame it is taken at, from the table the desktop's
// pictures share (its rows with a script are the desktop's own).
const SCREENS = fs.readFileSync(path.join(__dirname, "../data/screens/screens.txt"), "utf8")
  .split("\n").filter((l) => l.trim() && !l.startsWith("#")).map((l) => l.trim().split(/\s+/))
  .filter((w) => w.length === 3).map(([name, screen, frame]) => ({ name, screen, frame: Number(frame) }));
const VIEWPORT = { width: 640, height: 360 };

// The canvas as a PNG data URL, on screen `screen` at logic frame `frame`.
async function capture(browser, url, screen, frame) {
  const context = await browser.newContext({ viewport: VIEWPORT, deviceScaleFactor: 1 });
  const page = await context.newPage();
  await page.clock.install({ time: 0 });
  await page.clock.pauseAt(1000);
  // Idle time is given whenever the capture lets the clock run, so bitmaps get made.
  await page.addInitScript(() => {
    window.requestIdleCallback = (f) => setTimeout(() => f({ didTimeout: false, timeRemaining: () => 50 }), 0);
  });
  await page.goto(url + "?seed=5&sw=off&screen=" + screen);
  await h.until(() => page.evaluate(() => !!(window.tapkeizer && window.tapkeizer.ready())), "the first frame", 20000);
  // Steps shorter than a logic frame, so the picture is that of the frame asked for (or
  // of an earlier one once the game is at rest, which the later frames would not change).
  while (await page.evaluate((f) => window.tapkeizer.dump().frame < f &&
    !(window.tapkeizer.resting && window.tapkeizer.resting() && !(window.tapkeizer.restFrames() >= 0)), frame)) {
    await page.clock.runFor(5);
  }
  // Redrawn until nothing is left to make a bitmap of, without a logic frame between.
  for (let i = 0; i < 50; ++i) {
    await page.evaluate(() => window.tapkeizer.drawMs(1));
    if ((await page.evaluate(() => window.tapkeizer.bitmapsPending())) === 0) break;
    await page.clock.runFor(0);
    await new Promise((r) => setTimeout(r, 20));
  }
  await page.evaluate(() => window.tapkeizer.drawMs(1));
  // Only the canvas and the layers over it, each layer as it stands at this frame.
  const at = await page.evaluate(() => {
    const frame = window.tapkeizer.dump().frame;
    window.tapkeizer.holdIdleLayers(frame);
    for (const el of document.body.children)
      if (el.id !== "game" && el.id !== "idle-layers") el.style.visibility = "hidden";
    return { frame, layers: window.tapkeizer.idleLayers().map((l) => l.box) };
  });
  const png = await page.screenshot({ clip: { x: 0, y: 0, ...VIEWPORT } });
  await context.close();
  return { url: "data:image/png;base64," + png.toString("base64"), frame: at.frame, layers: at.layers };
}

module.exports = { SCREENS, VIEWPORT, capture };

if (require.main === module) {
  (async () => {
    const out = process.argv[2];
    if (!out) throw new Error("usage: node tests/web/screens.js OUT_DIR");
    fs.mkdirSync(out, { recursive: true });
    const server = await h.serve();
    const browser = await h.launch();
    try {
      for (const { name, screen, frame } of SCREENS) {
        const shot = await capture(browser, server.url, screen, frame);
        const file = path.join(out, "web-" + name + ".png");
        fs.writeFileSync(file, Buffer.from(shot.url.split(",")[1], "base64"));
        console.log(file + " (frame " + shot.frame + ")");
      }
    } finally {
      await browser.close();
      await server.stop();
    }
  })().catch((e) => {
    console.error(e);
    process.exit(1);
  });
}
