// The text prompt as a DOM overlay: opened through the core's prompt service (the test
// hook opens one, as a name field will), any UTF-8 text as typed reaches the game with
// Enter or OK, Escape and Cancel cancel it, and keys typed in it never reach the game.
"use strict";
const { test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const h = require("./harness.js");

let server, browser;
h.useBrowser(before, after, (s, b) => {
  server = s;
  browser = b;
});

async function open(page, caption, text) {
  const id = await page.evaluate(([c, t]) => window.tapkeizer.openPrompt(c, t), [caption, text]);
  await page.waitForSelector("#prompt", { state: "visible" });
  return id;
}

async function answerFor(page, id) {
  await page.waitForFunction((i) => window.tapkeizer.answers().some((a) => a.id === i), id);
  return (await page.evaluate(() => window.tapkeizer.answers())).find((a) => a.id === id);
}

test("a name typed in the prompt reaches the game, whatever its characters", async () => {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  const page = await h.openPage(context, server.url + "?seed=4&screen=bordspel");
  const id = await open(page, "Naam speler 1", "Player 1");
  assert.equal(await page.textContent("#prompt-caption"), "Naam speler 1");
  assert.equal(await page.evaluate(() => document.activeElement.id), "prompt-input", "the input has the focus");
  assert.equal(await page.inputValue("#prompt-input"), "Player 1");

  await page.keyboard.press("Backspace"); // the whole default is selected: it goes
  await page.keyboard.type("Zoë 🍺 Şule");
  await page.keyboard.press("Escape");
  const cancelled = await answerFor(page, id);
  assert.deepEqual(cancelled, { id, accepted: false, text: "Zoë 🍺 Şule" });
  assert.equal(await page.isVisible("#prompt"), false);
  assert.equal(await page.evaluate(() => window.tapkeizer.keysSent()), 0, "Backspace and Escape stayed in the prompt");

  const second = await open(page, "Naam speler 2", "");
  await page.keyboard.type("Jörg");
  await page.keyboard.press("Enter");
  assert.deepEqual(await answerFor(page, second), { id: second, accepted: true, text: "Jörg" });

  const third = await open(page, "Naam speler 3", "Kim");
  await page.click("#prompt-ok");
  assert.deepEqual(await answerFor(page, third), { id: third, accepted: true, text: "Kim" });
  await h.frames(page, 2);
  assert.equal(await page.isVisible("#prompt"), false, "an answered prompt does not come back");
  assert.equal(await page.evaluate(() => window.tapkeizer.keysSent()), 0);
  assert.deepEqual(page.errors, []);
  await context.close();
});

test("an open prompt takes the touches: the die under it stays put", async () => {
  const context = await browser.newContext({ viewport: { width: 844, height: 390 }, hasTouch: true, isMobile: true });
  const page = await h.openPage(context, server.url + "?seed=4&screen=bordspel");
  const id = await open(page, "Cheat: ", "");
  const d = h.die(await h.dump(page));
  const p = await h.clientPoint(page, d.x, d.y);
  await page.touchscreen.tap(p.x, p.y);
  await h.frames(page, 3);
  assert.equal(h.die(await h.dump(page)).fields.Roll, 0);
  await page.click("#prompt-cancel");
  assert.equal((await answerFor(page, id)).accepted, false);
  await context.close();
});
