// The first load: the logo on the backdrop's colour from the first paint, inline in the
// page, until the first frame; the game's fonts as WOFF2 cut down to the Latin ranges,
// each with its licence beside it, and no full font files.
"use strict";
const { test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const fs = require("fs");
const path = require("path");
const h = require("./harness.js");

let server, browser;
h.useBrowser(before, after, (s, b) => {
  server = s;
  browser = b;
});

test("the logo shows from the first paint until the first frame", async () => {
  const html = fs.readFileSync(path.join(h.BUILD, "index.html"), "utf8");
  assert.match(html, /<div id="loading"[^>]*>\s*<svg/, "the loading picture is inline in the page");
  const context = await browser.newContext({ viewport: { width: 915, height: 412 } });
  const page = await context.newPage();
  // The game's script held back: the page stays as it is before the first frame.
  await page.route("**/tapkeizer.js", () => {});
  await page.goto(server.url + "?sw=off", { waitUntil: "domcontentloaded" });
  const shown = await page.evaluate(() => {
    const l = document.getElementById("loading");
    const r = l.querySelector("svg").getBoundingClientRect();
    return { visible: !l.hidden, background: getComputedStyle(l).backgroundColor, width: r.width };
  });
  assert.equal(shown.visible, true);
  assert.equal(shown.background, "rgb(20, 12, 8)");
  assert.ok(shown.width > 300, "the logo is large");
  await page.close();

  const game = await h.openPage(context, server.url + "?sw=off");
  assert.equal(await game.isVisible("#loading"), false, "gone once the first frame is drawn");
  assert.deepEqual(game.errors, []);
  await context.close();
});

test("the fonts are WOFF2 with their licences, and the full files are not shipped", () => {
  const files = fs.readdirSync(path.join(h.BUILD, "fonts")).sort();
  assert.deepEqual(files.filter((f) => /\.(otf|ttf)$/.test(f)), []);
  const fonts = files.filter((f) => f.endsWith(".woff2"));
  assert.ok(fonts.length >= 2, "both of the game's faces");
  for (const f of fonts) {
    const bytes = fs.readFileSync(path.join(h.BUILD, "fonts", f));
    assert.equal(bytes.subarray(0, 4).toString("latin1"), "wOF2", f + " is WOFF2");
    assert.ok(bytes.length < 120 * 1024, f + " is cut down (" + bytes.length + " bytes)");
    const licence = fs.readFileSync(path.join(h.BUILD, "fonts", f.replace(/\.woff2$/, ".LICENSE.txt")), "utf8");
    assert.match(licence, /Open Font License/i);
  }
});
