// The browser build's size, as every figure of this project gives it: the files a fresh
// page loads from the server until its first frame is drawn, each compressed with
// gzip -9, summed, in KB (1024 bytes). Which files those are is what the page asks for,
// seen in headless Chromium with the service worker off (its later copy of the whole
// build for playing offline is not part of the start). Used by web_bench.js.
"use strict";
const fs = require("fs");
const path = require("path");
const zlib = require("zlib");
const h = require("../tests/web/harness.js");

const gzipped = (file) => zlib.gzipSync(fs.readFileSync(file), { level: 9 }).length;

// The files under build/web that the page at server.url loads up to its first frame.
async function filesLoadedAtStart(browser, server) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  const page = await context.newPage();
  const asked = new Set();
  page.on("request", (r) => {
    const url = new URL(r.url());
    if (url.origin === new URL(server.url).origin) asked.add(decodeURIComponent(url.pathname));
  });
  await page.goto(server.url + "?seed=1&sw=off");
  await h.waitReady(page);
  await context.close();
  return [...asked]
    .map((p) => path.join(h.BUILD, p === "/" ? "index.html" : p))
    .filter((f) => fs.existsSync(f) && fs.statSync(f).isFile())
    .sort();
}

// { kb, groups: { name: kb }, files } of what the page loads at start; a group is a
// folder (fonts/, img/) or a kind of file (.js, wasm).
async function webStartSize(browser, server) {
  const files = await filesLoadedAtStart(browser, server);
  const groups = {};
  let bytes = 0;
  for (const f of files) {
    const rel = path.relative(h.BUILD, f);
    const group = rel.includes("/") ? rel.split("/")[0] + "/" : rel.endsWith(".wasm") ? "wasm" : path.extname(rel);
    const n = gzipped(f);
    groups[group] = (groups[group] || 0) + n / 1024;
    bytes += n;
  }
  return { kb: bytes / 1024, groups, files: files.map((f) => path.relative(h.BUILD, f)) };
}

module.exports = { webStartSize, gzipped };
