// The board in headless Chromium: the first frame drawn without a console error, a tap
// on the die through real pointer events (mouse, and touch on a phone held sideways),
// the release's frame run within its own event handler, the back button as the back
// key, and the page asking to turn a phone held upright.
"use strict";
const { test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const h = require("./harness.js");

let server, browser;
h.useBrowser(before, after, (s, b) => {
  server = s;
  browser = b;
});

// Distinct colours on a grid of the canvas's pixels.
async function canvasColours(page) {
  const p = await h.imagePixels(page, await page.evaluate(() => document.getElementById("game").toDataURL()));
  const seen = new Set();
  for (let y = 0; y < p.h; y += 7) for (let i = 0; i < p.w; i += 7) {
    const o = (y * p.w + i) * 4;
    seen.add((p.rgba[o] << 16) | (p.rgba[o + 1] << 8) | p.rgba[o + 2]);
  }
  return seen.size;
}

async function tapDieWith(page, how) {
  const before = await h.dump(page);
  const d = h.die(before);
  assert.equal(d.fields.Roll, 0, "the die has not been thrown yet");
  const p = await h.clientPoint(page, d.x, d.y);
  if (how === "touch") await page.touchscreen.tap(p.x, p.y);
  else await page.mouse.click(p.x, p.y);
  await h.frames(page, 2);
  return h.dump(page);
}

test("the page loads, draws the board and a mouse tap on the die throws it", async () => {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  const page = await h.openPage(context, server.url + "?seed=7&screen=bordspel");
  assert.equal((await h.dump(page)).screen, "bordspel");
  assert.ok((await canvasColours(page)) > 200, "the canvas shows the board, not a blank page");
  const after = await tapDieWith(page, "mouse");
  assert.notEqual(h.die(after).fields.Roll, 0, "the die was thrown");
  await h.frames(page, 6);
  assert.equal((await h.dump(page)).state.beurt, 2, "five frames later the turn passed");
  assert.deepEqual(page.errors, []);
  await context.close();
});

test("a touch on the die throws it on a phone held sideways, drawn at the phone's pixel ratio up to 2", async () => {
  const context = await browser.newContext({
    viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
  });
  const page = await h.openPage(context, server.url + "?seed=7&screen=bordspel");
  const size = await page.evaluate(() => [document.getElementById("game").width, document.getElementById("game").height]);
  assert.deepEqual(size, [844 * 2, 390 * 2], "two canvas pixels per CSS pixel on a screen of three");
  assert.equal(await page.isVisible("#turn"), false);
  const after = await tapDieWith(page, "touch");
  assert.notEqual(h.die(after).fields.Roll, 0);
  assert.deepEqual(page.errors, []);

  // Turned upright, the page asks to turn the device back.
  await page.setViewportSize({ width: 390, height: 844 });
  await page.waitForSelector("#turn", { state: "visible" });
  await page.setViewportSize({ width: 844, height: 390 });
  await page.waitForSelector("#turn", { state: "hidden" });
  await context.close();
});

// On a phone wider than 16:9 (915 x 412) the bars beside the frame show the backdrop
// mirrored at the frame's edges, a little darker, not a flat colour; the frame and its
// touches are the 16:9 picture as ever.
test("beyond the frame on a wide phone the backdrop goes on, mirrored and dimmed", async () => {
  const context = await browser.newContext({
    viewport: { width: 915, height: 412 }, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true,
  });
  const page = await h.openPage(context, server.url + "?seed=4&screen=menu");
  await h.until(() => page.evaluate(() => window.tapkeizer.bitmapsPending() === 0), "every bitmap made", 20000);
  await h.frames(page, 2);
  const c = await h.imagePixels(page, await page.evaluate(() => document.getElementById("game").toDataURL()));
  const seen = (() => {
    const edge = Math.round((c.w - (c.h * 16) / 9) / 2);
    const at = (i, y) => c.rgba.subarray((y * c.w + i) * 4, (y * c.w + i) * 4 + 3);
    const shades = new Set();
    let error = 0, n = 0;
    const shade = [20, 10, 5];
    // Down the left edge to the buttons' height: backdrop only on both sides.
    for (let y = 10; y < c.h * 0.8; y += 5)
      for (let k = 0; k < Math.min(60, edge - 2); k += 3) {
        const inside = at(edge + k, y), beyond = at(edge - 1 - k, y);
        for (let ch = 0; ch < 3; ++ch) error += Math.abs(beyond[ch] - (0.7 * inside[ch] + 0.3 * shade[ch]));
        shades.add(beyond[0] >> 3);
        ++n;
      }
    return { edge, error: error / (3 * n), shades: shades.size };
  })();
  assert.ok(seen.edge > 100, "the frame leaves bars of " + seen.edge + " canvas pixels");
  assert.ok(seen.shades > 8, "no flat bar: " + seen.shades + " shades");
  assert.ok(seen.error < 8, "the backdrop mirrored and dimmed, off by " + seen.error.toFixed(1) + " on average");
  assert.deepEqual(page.errors, []);
  await context.close();
});

test("the release's frame runs within its own event handler", async () => {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  const page = await h.openPage(context, server.url + "?seed=7&screen=bordspel");
  const d = h.die(await h.dump(page));
  const p = await h.clientPoint(page, d.x, d.y);
  const roll = await page.evaluate(({ x, y }) => {
    const c = document.getElementById("game");
    const ev = (type) => new PointerEvent(type, { pointerId: 7, pointerType: "touch", isPrimary: true, clientX: x, clientY: y, bubbles: true });
    c.dispatchEvent(ev("pointerdown"));
    c.dispatchEvent(ev("pointerup"));
    // Still inside the same task: no animation frame has run since.
    return window.tapkeizer.dump().elements.find((e) => e.kind === "dobbelsteen").fields.Roll;
  }, p);
  assert.notEqual(roll, 0);
  await context.close();
});

test("the browser's Back button is the game's back key and keeps the page", async () => {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  const page = await h.openPage(context, server.url + "?seed=7&screen=bordspel");
  const url = page.url();
  await page.keyboard.press("Escape");
  assert.equal(await page.evaluate(() => window.tapkeizer.keysSent()), 2, "Escape went down and up");
  await page.goBack();
  await page.waitForFunction(() => window.tapkeizer.keysSent() === 4);
  assert.equal(page.url(), url);
  await page.goBack();
  await page.waitForFunction(() => window.tapkeizer.keysSent() === 6);
  assert.equal(page.url(), url, "a second Back is caught as well");
  assert.deepEqual(page.errors, []);
  await context.close();
});

test("quit stops the game and shows an end screen with a way back in", async () => {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  const page = await h.openPage(context, server.url + "?seed=7&screen=bordspel");
  await page.evaluate(() => window.tapkeizer.quit());
  await page.waitForSelector("#end", { state: "visible" });
  const stopped = (await h.dump(page)).frame;
  await page.waitForTimeout(300);
  assert.equal((await h.dump(page)).frame, stopped, "no more logic frames");
  await page.click("#end-again");
  await h.waitReady(page);
  assert.equal(await page.isVisible("#end"), false);
  assert.deepEqual(page.errors, []);
  await context.close();
});

test("the frame read from its draw records looks exactly like the one drawn call by call", async () => {
  const context = await browser.newContext({ viewport: { width: 960, height: 540 } });
  const page = await h.openPage(context, server.url + "?seed=11&screen=bordspel&sw=off");
  // A throw, so that tinted pawns, fading and text of every kind are on screen.
  const d = h.die(await h.dump(page));
  const p = await h.clientPoint(page, d.x, d.y);
  await page.mouse.click(p.x, p.y);
  await h.frames(page, 3);
  await page.evaluate(() => window.tapkeizer.quit()); // hold the picture still
  await page.waitForFunction(() => window.tapkeizer.bitmapsPending() === 0);
  const [fromList, callByCall] = await page.evaluate(() => {
    const shot = (calls) => {
      window.tapkeizer.drawCallByCall(calls);
      window.tapkeizer.drawMs(1);
      return document.getElementById("game").toDataURL();
    };
    return [shot(false), shot(true)];
  });
  assert.ok(fromList.length > 10000, "a picture with something on it");
  assert.equal(fromList === callByCall, true, "the same pixels both ways");
  await context.close();
});

test("the screen is kept awake while the game runs, and fullscreen is offered", async () => {
  const context = await browser.newContext({ viewport: { width: 844, height: 390 }, hasTouch: true, isMobile: true });
  // The browser's own wake lock and fullscreen are stood in for, to see what is asked.
  await context.addInitScript(() => {
    window.asked = { wakeLocks: 0, released: 0, fullscreen: null };
    Object.defineProperty(navigator, "wakeLock", {
      value: {
        request: async (type) => {
          window.asked.wakeLocks += type === "screen" ? 1 : 0;
          return { release: async () => void ++window.asked.released };
        },
      },
    });
    Element.prototype.requestFullscreen = async function (options) {
      window.asked.fullscreen = options || {};
    };
  });
  const page = await h.openPage(context, server.url + "?seed=7&screen=bordspel");
  await page.waitForFunction(() => window.asked.wakeLocks === 1);
  await page.tap("#fullscreen");
  await page.waitForFunction(() => window.asked.fullscreen !== null);
  assert.equal(await page.evaluate(() => window.asked.fullscreen.navigationUI), "hide");
  assert.equal(await page.evaluate(() => window.asked.wakeLocks), 1, "a lock still held is not asked for again");
  await page.evaluate(() => window.tapkeizer.quit());
  await page.waitForFunction(() => window.asked.released === 1, null, { timeout: 5000 });
  assert.deepEqual(page.errors, []);
  await context.close();
});

test("without a screen in the address the page opens on the main menu, and a tap there works", async () => {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  const page = await h.openPage(context, server.url + "?seed=7");
  const menu = await h.dump(page);
  assert.equal(menu.screen, "menu");
  const button = menu.elements.find((e) => e.kind === "speel_spel");
  assert.ok(button, "the new game button stands on the main menu");
  const p = await h.clientPoint(page, button.x, button.y);
  await page.mouse.click(p.x, p.y);
  await h.frames(page, 2);
  assert.equal((await h.dump(page)).screen, "settings", "the tap opened the set-up screen");
  assert.deepEqual(page.errors, []);
  await context.close();
});
