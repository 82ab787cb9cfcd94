// The page's own strings come from the game's catalogs: before the game runs the page
// reads Dutch (the game's first language) with English under the turn-the-device line;
// once the game runs they follow the language in force, <html lang> with them, also
// when the options screen changes it, and a stored German opens the page in German.
"use strict";
const { test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const h = require("./harness.js");

let server, browser;
h.useBrowser(before, after, (s, b) => {
  server = s;
  browser = b;
});

const read = (page) =>
  page.evaluate(() => ({
    lang: document.documentElement.lang,
    turn: [...document.querySelectorAll("#turn p")].map((p) => (p.hidden ? "" : p.textContent)),
    cancel: document.getElementById("prompt-cancel").textContent,
    ok: document.getElementById("prompt-ok").textContent,
    fullscreen: document.getElementById("fullscreen").getAttribute("aria-label"),
  }));

test("the page follows the language in force and says so in <html lang>", async () => {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  const page = await context.newPage();
  page.errors = [];
  page.on("pageerror", (e) => page.errors.push(String(e)));
  // As served, before any script has run: the Dutch texts written into the page.
  await page.route("**/app.js", (route) => route.fulfill({ status: 200, contentType: "text/javascript", body: "" }));
  await page.goto(server.url + "?seed=4");
  assert.deepEqual(await read(page), {
    lang: "nl", turn: ["Draai je toestel", "Turn your device"], cancel: "Annuleren", ok: "OK", fullscreen: "Fullscreen",
  });
  await page.unroute("**/app.js");

  await page.goto(server.url + "?seed=4&screen=game_settings");
  await h.waitReady(page);
  assert.deepEqual(await read(page), {
    lang: "nl", turn: ["Draai je toestel", "Turn your device"], cancel: "Annuleren", ok: "OK", fullscreen: "Fullscreen",
  });
  // The German mat on the options screen, touched as a player does.
  const mat = (await h.dump(page)).elements.find((e) => e.kind === "duits");
  const at = await h.clientPoint(page, mat.x, mat.y);
  await page.mouse.click(at.x, at.y);
  await h.until(async () => (await read(page)).lang === "de", "the page in German");
  assert.deepEqual(await read(page), {
    lang: "de", turn: ["Dreh dein Gerät", "Turn your device"], cancel: "Abbrechen", ok: "OK", fullscreen: "Vollbild",
  });
  assert.equal((await h.dump(page)).state.taal, 3);

  // English has no second line under its own.
  assert.equal(await page.evaluate(() => window.tapkeizer.set("taal", 2)), true);
  await h.until(async () => (await read(page)).lang === "en", "the page in English");
  assert.deepEqual((await read(page)).turn, ["Turn your device", ""]);

  // German stored in the settings: the next visit opens in German.
  const ticket = await page.evaluate(() => window.tapkeizer.storeSetting("settings", "taal", 3));
  await h.until(async () => (await page.evaluate((t) => window.tapkeizer.outcome(t), ticket)) === "persisted", "the setting kept");
  await page.reload();
  await h.waitReady(page);
  await h.until(async () => (await read(page)).lang === "de", "German from the stored settings");
  assert.deepEqual(page.errors, []);
  await context.close();
});
