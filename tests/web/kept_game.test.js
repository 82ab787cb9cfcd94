// The running game kept in the browser without Save: the page hidden (a phone locked, a
// tab put aside) or closed writes the game as it stands and sets the saved-game flag, so
// the next load offers to continue it, exactly as it was.
"use strict";
const { test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const h = require("./harness.js");

let server, browser;
h.useBrowser(before, after, (s, b) => {
  server = s;
  browser = b;
});

const kept = (page) =>
  page.evaluate(() => {
    const snapshot = window.tapkeizer.readFile("pauze.dat");
    const ini = window.tapkeizer.readFile("data.ini") || "";
    return { coins: snapshot ? JSON.parse(snapshot).state.coins1 : null, flag: /^pauze *= *1/m.test(ini) };
  });

const ways = {
  "hidden": () => {
    Object.defineProperty(document, "visibilityState", { value: "hidden", configurable: true });
    document.dispatchEvent(new Event("visibilitychange"));
  },
  "closed": () => window.dispatchEvent(new PageTransitionEvent("pagehide", { persisted: false })),
};

for (const [way, leave] of Object.entries(ways)) {
  test(`a page ${way} keeps the game as it stands and the next load continues it`, async () => {
    const context = await browser.newContext({ viewport: { width: 915, height: 412 }, hasTouch: true, isMobile: true });
    const page = await h.openPage(context, server.url + "?seed=4&screen=bordspel");
    await h.frames(page, 2);
    assert.ok(await page.evaluate(() => window.tapkeizer.set("coins1", "7")));
    assert.deepEqual(await kept(page), { coins: null, flag: false }, "nothing kept before");
    await page.evaluate(leave);
    await h.until(async () => (await kept(page)).flag, "the flag");
    assert.deepEqual(await kept(page), { coins: 7, flag: true });
    await new Promise((r) => setTimeout(r, 300)); // IndexedDB's transactions complete
    await page.goto(server.url + "?seed=4");
    await h.waitReady(page);
    await h.frames(page, 2);
    const go = (await h.dump(page)).elements.find((e) => e.kind === "doorgaan");
    assert.ok(go, "the main menu offers continue");
    const p = await h.clientPoint(page, go.x, go.y);
    await page.touchscreen.tap(p.x, p.y);
    await page.waitForFunction(() => window.tapkeizer.dump().screen === "bordspel");
    assert.equal((await h.dump(page)).state.coins1, 7);
    assert.deepEqual(page.errors, []);
    await context.close();
  });
}
