// Save in the browser says "saved" only once IndexedDB has kept both the snapshot and
// the saved-game flag. Each of the two writes is broken in turn (it throws, its
// transaction aborts, it never answers) and the page is loaded again: what it said is
// what comes back, a game to continue or a new one.
"use strict";
const { test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const h = require("./harness.js");

let server, browser;
h.useBrowser(before, after, (s, b) => {
  server = s;
  browser = b;
});

// Installed in the page: the next write of file to IndexedDB goes wrong in the way asked.
function breakNextWrite([file, how]) {
  const put = IDBObjectStore.prototype.put;
  IDBObjectStore.prototype.put = function (value, key) {
    if (key !== file) return put.call(this, value, key);
    IDBObjectStore.prototype.put = put;
    if (how === "throw") throw new DOMException("The quota has been exceeded.", "QuotaExceededError");
    const tx = this.transaction;
    if (how === "abort") {
      const request = put.call(this, value, key);
      tx.abort();
      return request;
    }
    // Never answers: the transaction is undone and nothing hears of it.
    for (const on of ["oncomplete", "onerror", "onabort"]) Object.defineProperty(tx, on, { set() {}, get: () => null });
    tx.abort();
    return {};
  };
}

const saveButton = async (page) => (await h.dump(page)).elements.find((e) => e.kind === "save_game");

async function tap(page, element) {
  const p = await h.clientPoint(page, element.x, element.y);
  await page.mouse.click(p.x, p.y);
}

const cases = [{ file: null, how: "nothing broken" }];
for (const file of ["pauze.dat", "data.ini"]) for (const how of ["throw", "abort", "never"]) cases.push({ file, how });

const broken = { throw: "throws", abort: "aborts", never: "never answers" };
for (const { file, how } of cases) {
  const title = file ? "the write of " + file + " " + broken[how] : "nothing broken";
  test("Save with " + title + ": a reload brings back what the page said", async () => {
    const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
    const page = await h.openPage(context, server.url + "?seed=4&screen=bordspel");
    await h.frames(page, 2);
    if (file === "pauze.dat") await page.evaluate(breakNextWrite, [file, how]);
    await page.keyboard.press("Escape");
    await page.waitForFunction(() => window.tapkeizer.dump().screen === "ingame_menu");
    if (file === "data.ini") await page.evaluate(breakNextWrite, [file, how]);
    await tap(page, await saveButton(page));
    await page.waitForFunction(() => {
      const s = window.tapkeizer.dump().elements.find((e) => e.kind === "save_game");
      return s && (s.fields.tekst === 1 || s.fields.mislukt === 1);
    }, null, { timeout: 15000 });
    const said = (await saveButton(page)).fields.tekst === 1 ? "saved" : "failed";
    assert.equal(said, file ? "failed" : "saved");
    if (said === "saved") {
      await page.waitForFunction(() => window.tapkeizer.dump().screen === "menu");
    } else {
      await h.frames(page, 40);
      assert.equal((await h.dump(page)).screen, "ingame_menu", "the pause menu stays");
    }
    // Whatever is still under way is given its time, as a player would before closing.
    await new Promise((r) => setTimeout(r, 300));
    await page.goto(server.url + "?seed=4");
    await h.waitReady(page);
    await h.frames(page, 2);
    const menu = await h.dump(page);
    const offers = menu.elements.some((e) => e.kind === "doorgaan") ? "continue" : "new game";
    assert.equal(offers, said === "saved" ? "continue" : "new game");
    if (offers === "continue") {
      await tap(page, menu.elements.find((e) => e.kind === "doorgaan"));
      await page.waitForFunction(() => window.tapkeizer.dump().screen === "bordspel");
    }
    assert.deepEqual(page.errors, []);
    await context.close();
  });
}
