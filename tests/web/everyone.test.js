// Settings fitted to the people at the table before they choose: a first start speaks the
// browser's language and stores it; with no choice of reduced motion stored, the
// browser's prefers-reduced-motion holds, and the waiting board comes to rest.
"use strict";
const { test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const h = require("./harness.js");

let server, browser;
h.useBrowser(before, after, (s, b) => {
  server = s;
  browser = b;
});

test("a first start takes the browser's language and stores it", async () => {
  for (const [locale, taal, word] of [["de-DE", 3, "NEUES SPIEL"], ["en-GB", 2, "NEW GAME"], ["fr-FR", 1, "NIEUW SPEL"]]) {
    const context = await browser.newContext({ viewport: { width: 915, height: 412 }, locale });
    const page = await h.openPage(context, server.url + "?seed=3");
    const state = await h.dump(page);
    assert.equal(state.state.taal, taal, locale);
    assert.match(await page.evaluate(() => window.tapkeizer.readFile("data.ini")), new RegExp("taal = " + taal), locale);
    assert.equal(await page.evaluate(() => document.documentElement.lang), ["nl", "en", "de"][taal - 1], locale);
    assert.ok(JSON.stringify(state).includes(word), locale + ": the menu speaks it");
    assert.deepEqual(page.errors, []);
    await context.close();
  }
});

test("the browser's wish for less motion holds until the option is chosen", async () => {
  // The board at rest with a die waiting: it beats (a layer over the canvas, which draws
  // nothing again), unless less motion is asked for.
  const resting = async (reducedMotion) => {
    const context = await browser.newContext({ viewport: { width: 1280, height: 720 }, reducedMotion });
    const page = await h.openPage(context, server.url + "?seed=3&screen=bordspel");
    await h.frames(page, 120);
    const drawn = await page.evaluate(() => window.tapkeizer.drawn().frames);
    await h.frames(page, 30);
    const later = await page.evaluate(() => ({ drawn: window.tapkeizer.drawn().frames,
      beats: window.tapkeizer.idleLayers().filter((l) => l.running > 0).length }));
    await context.close();
    return { drawn: later.drawn - drawn, beats: later.beats };
  };
  assert.deepEqual(await resting("no-preference"), { drawn: 0, beats: 1 }, "the waiting die beats");
  assert.deepEqual(await resting("reduce"), { drawn: 0, beats: 0 }, "nothing moves");
});

test("keys play the game and a screen reader hears what happened", async () => {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 }, locale: "en-US" });
  const page = await h.openPage(context, server.url + "?seed=3&screen=bordspel");
  // Every line the live region is given, however soon the next one follows.
  await page.evaluate(() => {
    window.heard = [];
    new MutationObserver((changes) => {
      for (const c of changes) for (const n of c.addedNodes) window.heard.push(n.textContent);
    }).observe(document.getElementById("spoken"), { childList: true, subtree: true });
  });
  const label = () => page.evaluate(() => document.getElementById("game").getAttribute("aria-label"));
  const heard = (pattern) => page.evaluate((p) => window.heard.some((t) => new RegExp(p).test(t)), pattern);
  const spoken = () => page.evaluate(() => document.getElementById("spoken").textContent);
  await h.until(async () => (await label()) === "Game board", "the board named");
  assert.equal(await page.evaluate(() => document.getElementById("spoken").getAttribute("aria-live")), "polite");
  await h.until(async () => /roll!/.test(await spoken()), "the turn said");
  await page.keyboard.press("Tab");
  await page.keyboard.press("Enter");
  // Enter threw the die (the turn passes five frames later), and the throw was said,
  // however soon what it did was said after it.
  await h.until(async () => {
    const state = await h.dump(page);
    return h.die(state).fields.guard > 0 || state.state.beurten > 0;
  }, "the die thrown by Enter");
  await h.until(() => heard("throws \\d\\."), "the throw said");
  // Words said close together are each a line of their own: none takes the other's place.
  await page.evaluate(() => {
    window.tkWeb.say("first words");
    window.tkWeb.say("second words");
  });
  // (The game's own next words, the turn five frames after the throw, may come between.)
  const lines = await page.evaluate(() => Array.from(document.querySelectorAll("#spoken p"), (p) => p.textContent));
  assert.deepEqual(lines.filter((t) => / words$/.test(t)).slice(-2), ["first words", "second words"]);
  const viewport = await page.evaluate(() => document.querySelector('meta[name="viewport"]').content);
  assert.doesNotMatch(viewport, /user-scalable=no/);
  assert.deepEqual(page.errors, []);
  await context.close();
});
