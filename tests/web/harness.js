// What the browser tests share: the staged build served on 127.0.0.1, Debian's chromium
// driven by playwright-core (headless, no downloads), and a few functions on the page.
"use strict";
const path = require("path");
const fs = require("fs");
const { execFileSync } = require("child_process");
const { chromium } = require("playwright-core");
const { createServer } = require("../../frontends/web/serve.js");

const ROOT = path.resolve(__dirname, "../..");
const BUILD = process.env.TK_WEB_DIR || path.join(ROOT, "build/web");

function chromiumPath() {
  if (process.env.TK_CHROMIUM) return process.env.TK_CHROMIUM;
  for (const name of ["chromium", "chromium-browser"]) {
    try {
      return execFileSync("sh", ["-c", "command -v " + name]).toString().trim();
    } catch (e) {}
  }
  throw new Error("chromium is not installed (scripts/setup.sh installs it)");
}

// Serves the build; stop() closes the server and every open connection.
async function serve(port = 0, root = BUILD) {
  if (!fs.existsSync(path.join(root, "index.html"))) throw new Error("no browser build in " + root + " (make web)");
  const server = createServer(root);
  const sockets = new Set();
  server.on("connection", (s) => {
    sockets.add(s);
    s.on("close", () => sockets.delete(s));
  });
  await new Promise((resolve) => server.listen(port, "127.0.0.1", resolve));
  const url = "http://127.0.0.1:" + server.address().port + "/";
  return {
    url,
    http: server,
    port: server.address().port,
    stop: () =>
      new Promise((resolve) => {
        for (const s of sockets) s.destroy();
        server.close(() => resolve());
      }),
  };
}

async function launch() {
  const browser = await chromium.launch({
    executablePath: chromiumPath(),
    headless: true,
    args: ["--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
      "--disable-component-update", "--disable-sync", "--no-sandbox"],
  });
  // The page takes its first language from the browser's: Dutch, the game's own default,
  // unless a test gives its page another locale.
  const newContext = browser.newContext.bind(browser);
  browser.newContext = (options = {}) => newContext({ locale: "nl-NL", ...options });
  return browser;
}

// A page that records its console errors and uncaught exceptions.
async function openPage(context, url) {
  const page = await context.newPage();
  page.errors = [];
  page.on("console", (m) => {
    if (m.type() === "error") page.errors.push(m.text());
  });
  page.on("pageerror", (e) => page.errors.push(String(e)));
  await page.goto(url);
  await waitReady(page);
  return page;
}

async function waitReady(page) {
  await page.waitForFunction(() => window.tapkeizer && window.tapkeizer.ready(), null, { timeout: 20000 });
}

const dump = (page) => page.evaluate(() => window.tapkeizer.dump());

// Where a layout point is on the page, worked out from the canvas's box and the 16:9
// letterbox, independently of the game's own mapping.
async function clientPoint(page, x, y) {
  const box = await page.evaluate(() => {
    const r = document.getElementById("game").getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height };
  });
  const s = Math.min(box.width / 1920, box.height / 1080);
  return {
    x: box.left + (box.width - 1920 * s) / 2 + x * s,
    y: box.top + (box.height - 1080 * s) / 2 + y * s,
  };
}

// Waits until the game has run some more logic frames.
// n more logic frames, or fewer when the game comes to rest first with no timer running:
// a game at rest stops its timer, and the frames it leaves out would have changed
// nothing. (A rest up to a timer's frame ends there, and the frames come.)
async function frames(page, n) {
  const start = (await dump(page)).frame;
  await page.waitForFunction((f) => window.tapkeizer.dump().frame >= f ||
    (window.tapkeizer.resting() && window.tapkeizer.restFrames() < 0), start + n, { timeout: 10000 });
}

// Polls check (which may ask the page something asynchronous) until it holds.
async function until(check, what, timeout = 10000) {
  const deadline = Date.now() + timeout;
  while (!(await check())) {
    if (Date.now() > deadline) throw new Error("timed out waiting for " + what);
    await new Promise((r) => setTimeout(r, 50));
  }
}

function die(state) {
  return state.elements.find((e) => e.kind === "dobbelsteen");
}

// An image's pixels (from a URL or a data URL) as the page decodes it: its width, height
// and RGBA bytes.
async function imagePixels(page, url) {
  const d = await page.evaluate(async (src) => {
    const img = new Image();
    img.src = src;
    await img.decode();
    const c = document.createElement("canvas");
    c.width = img.width;
    c.height = img.height;
    const x = c.getContext("2d");
    x.drawImage(img, 0, 0);
    const data = x.getImageData(0, 0, img.width, img.height).data;
    let text = "";
    for (let i = 0; i < data.length; i += 0x8000) text += String.fromCharCode(...data.subarray(i, i + 0x8000));
    return { w: img.width, h: img.height, rgba: btoa(text) };
  }, url);
  return { w: d.w, h: d.h, rgba: Buffer.from(d.rgba, "base64") };
}

// One served build and one browser for a whole test file: started before its first test,
// stopped after its last; ready(server, browser) hands them to the file.
function useBrowser(before, after, ready) {
  let server, browser;
  before(async () => {
    server = await serve();
    browser = await launch();
    ready(server, browser);
  });
  after(async () => {
    await browser.close();
    await server.stop();
  });
}

module.exports = { serve, launch, useBrowser, openPage, waitReady, dump, clientPoint, frames, until, die, imagePixels, BUILD };
