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
  await h.frames(page, 3);
  const label = () => page.evaluate(() => document.getElementById("game").getAttribute("aria-label"));
  const spoken = () => page.evaluate(() => document.getElementById("spoken").textContent);
  assert.equal(await label(), "Game board");
  assert.equal(await page.evaluate(() => document.getElementById("spoken").getAttribute("aria-live")), "polite");
  await h.until(async () => /roll!/.test(await spoken()), "the turn said");
  const before = h.die(await h.dump(page)).fields.Roll;
  // Everything said from now on: the throw's words give way to the next turn's five
  // frames later, sooner than a look now and then may catch them.
  await page.evaluate(() => {
    window.allSpoken = [];
    const region = document.getElementById("spoken");
    new MutationObserver(() => window.allSpoken.push(region.textContent)).observe(region, { childList: true, characterData: true, subtree: true });
  });
  await page.keyboard.press("Tab");
  await page.keyboard.press("Enter");
  await h.until(async () => (await page.evaluate(() => window.allSpoken)).some((t) => /throws \d\./.test(t)), "the throw said");
  const thrown = h.die(await h.dump(page));
  assert.ok(thrown.fields.guard > 0 || thrown.fields.Roll !== before, "Enter threw the die");
  const viewport = await page.evaluate(() => document.querySelector('meta[name="viewport"]').content);
  assert.doesNotMatch(viewport, /user-scalable=no/);
  assert.deepEqual(page.errors, []);
  await context.close();
});
