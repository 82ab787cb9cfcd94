// Sizes and start-up times of the browser build beside the desktop program's:
//   the browser build's size (web_size.js: what the page loads at start, gzip -9), and
//   the desktop program's with its art and fonts;
//   the time from navigation to the first drawn frame in headless Chromium on
//   loopback, on a first visit and on a second one (from the service worker's cache),
//   and the desktop's time from start to its first frame;
//   the time to draw one board frame, from its draw list in one call and call by call.
// Run after `make web build`: node bench/web_bench.js
"use strict";
const fs = require("fs");
const path = require("path");
const { execFileSync } = require("child_process");
const h = require("../tests/web/harness.js");
const size = require("./web_size.js");

const ROOT = path.resolve(__dirname, "..");
const RUNS = Number(process.env.RUNS || 5);

function files(dir) {
  return fs.readdirSync(dir, { recursive: true }).map((f) => path.join(dir, f)).filter((f) => fs.statSync(f).isFile());
}
const gz = size.gzipped;
const kb = (n) => (n / 1024).toFixed(1) + " KB";
const median = (a) => a.slice().sort((x, y) => x - y)[Math.floor(a.length / 2)];

function desktopSizes() {
  const bin = path.join(ROOT, "build/release/frontends/desktop/tapkeizer");
  if (!fs.existsSync(bin)) return null;
  // The program as it would be shipped: without its debugging symbols.
  execFileSync("strip", ["-o", "/tmp/tapkeizer-bench-stripped", bin]);
  let total = gz("/tmp/tapkeizer-bench-stripped");
  for (const f of files(path.join(ROOT, "assets/img"))) total += gz(f);
  for (const font of ["opentype/league-spartan/LeagueSpartan-Bold.otf", "truetype/lato/Lato-Bold.ttf"])
    total += gz(path.join("/usr/share/fonts", font));
  return { bin: gz("/tmp/tapkeizer-bench-stripped"), total };
}

function desktopFirstFrame() {
  const bin = path.join(ROOT, "build/release/frontends/desktop/tapkeizer");
  if (!fs.existsSync(bin)) return null;
  const times = [];
  for (let i = 0; i < RUNS; ++i) {
    // To the moment the program reports its first frame on screen; its way out after
    // that is not part of the start.
    const t0 = BigInt(Date.now()) * 1000000n;
    const out = execFileSync(bin, ["--data-dir", "/tmp/tapkeizer-bench-desktop", "--seed", "1", "--window", "1280x720",
      "--quit-after", "1"], { env: { ...process.env, SDL_VIDEODRIVER: "offscreen" } }).toString();
    const at = /^presented frame 1 at (\d+) ns$/m.exec(out);
    if (!at) throw new Error("the desktop program reported no first frame: " + out);
    times.push(Number(BigInt(at[1]) - t0) / 1e6);
  }
  return median(times);
}

async function webTimes() {
  const server = await h.serve();
  const browser = await h.launch();
  const start = await size.webStartSize(browser, server);
  const first = [], second = [];
  for (let i = 0; i < RUNS; ++i) {
    const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
    for (const into of [first, second]) {
      const page = await context.newPage();
      await page.goto(server.url + "?seed=1");
      await h.waitReady(page);
      into.push(await page.evaluate(() => window.tapkeizer.firstFrameMs()));
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null || !navigator.serviceWorker);
      await page.close();
    }
    await context.close();
  }
  const draw = {};
  for (const mode of ["list", "calls"]) {
    const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
    const page = await context.newPage();
    await page.goto(server.url + "?seed=1&sw=off" + (mode === "calls" ? "&draw=calls" : ""));
    await h.waitReady(page);
    await page.evaluate(() => window.tapkeizer.drawMs(1));
    await page.waitForFunction(() => window.tapkeizer.bitmapsPending() === 0); // the art is rasterised
    draw[mode] = median(await page.evaluate(() => [1, 2, 3, 4, 5].map(() => window.tapkeizer.drawMs(50))));
    await context.close();
  }
  await browser.close();
  await server.stop();
  return { start, first: median(first), second: median(second), draw };
}

(async () => {
  const desk = desktopSizes();
  const t = await webTimes();
  console.log("Transferred size (gzip -9): the files the page loads at start, " + t.start.files.length + " of them");
  for (const [g, n] of Object.entries(t.start.groups).sort((a, b) => b[1] - a[1]))
    console.log("  web " + g.padEnd(14) + n.toFixed(1) + " KB");
  console.log("  web total".padEnd(20) + t.start.kb.toFixed(1) + " KB");
  if (desk) console.log("  desktop total".padEnd(20) + kb(desk.total) + "  (program " + kb(desk.bin) + ", art and fonts)");
  console.log("Navigation to first drawn frame, median of " + RUNS);
  console.log("  web, first visit".padEnd(28) + t.first.toFixed(0) + " ms");
  console.log("  web, second visit".padEnd(28) + t.second.toFixed(0) + " ms");
  const d = desktopFirstFrame();
  if (d !== null) console.log("  desktop, start to frame".padEnd(28) + d.toFixed(0) + " ms");
  console.log("One board frame drawn");
  console.log("  from the draw list, one call".padEnd(36) + t.draw.list.toFixed(2) + " ms");
  console.log("  call by call".padEnd(36) + t.draw.calls.toFixed(2) + " ms");
})();
