// The stored files in the browser: settings and a saved game survive a reload, read
// before the first frame; a write whose persistence fails is reported as failed, also
// without IndexedDB at all; a second tab plays but never writes over the first one's
// files.
"use strict";
const { test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const h = require("./harness.js");

let server, browser;
h.useBrowser(before, after, (s, b) => {
  server = s;
  browser = b;
});

async function settled(page, ticket) {
  assert.ok(ticket > 0, "the write was made");
  await page.waitForFunction((t) => window.tapkeizer.outcome(t) !== "pending", ticket, { timeout: 10000 });
  return page.evaluate((t) => window.tapkeizer.outcome(t), ticket);
}

// data.ini as IndexedDB holds it, read by the page itself.
function storedSettings(page) {
  return page.evaluate(
    () =>
      new Promise((resolve) => {
        const open = indexedDB.open("tapkeizer", 1);
        open.onsuccess = () => {
          const get = open.result.transaction("files").objectStore("files").get("data.ini");
          get.onsuccess = () => resolve(get.result ? new TextDecoder().decode(get.result) : null);
        };
      })
  );
}

test("a language and a saved game stored before a reload are there after it", async () => {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  const page = await h.openPage(context, server.url + "?seed=2&screen=bordspel");
  const dutch = await h.dump(page);
  assert.equal(dutch.state.taal, 1);
  assert.match(await storedSettings(page), /taal = 1/, "the defaults of the first start were stored");

  const snapshot = JSON.stringify({ version: 1, note: "Zoë en Jörg 🍺" });
  const [ticket, atOnce] = await page.evaluate(() => {
    const t = window.tapkeizer.storeSetting("settings", "taal", 2);
    return [t, window.tapkeizer.outcome(t)];
  });
  assert.equal(atOnce, "pending", "IndexedDB answers later");
  assert.equal(await settled(page, ticket), "persisted");
  assert.equal(await settled(page, await page.evaluate((s) => window.tapkeizer.storeFile("pauze.dat", s), snapshot)), "persisted");

  await page.reload();
  await h.waitReady(page);
  const english = await h.dump(page);
  assert.equal(english.state.taal, 2, "the start-up read the stored file, not defaults written before it");
  const changed = Object.keys(dutch.state).filter((k) => typeof dutch.state[k] === "string" && dutch.state[k] !== english.state[k]);
  assert.ok(changed.length > 10, "the English captions are in force: " + changed.length + " changed");
  assert.match(await storedSettings(page), /taal = 2/);
  assert.equal(await page.evaluate(() => window.tapkeizer.readFile("pauze.dat")), snapshot);
  assert.deepEqual(page.errors, []);
  await context.close();
});

test("a write that the browser refuses to keep is reported as failed", async () => {
  const context = await browser.newContext();
  const page = await h.openPage(context, server.url + "?seed=2&screen=bordspel");
  await page.evaluate(() => {
    IDBObjectStore.prototype.put = function () {
      throw new DOMException("The quota has been exceeded.", "QuotaExceededError");
    };
  });
  const ticket = await page.evaluate(() => window.tapkeizer.storeFile("pauze.dat", "{}"));
  assert.equal(await settled(page, ticket), "failed");
  await context.close();
});

test("without IndexedDB the game still plays, says it keeps nothing, and a save fails", async () => {
  const context = await browser.newContext();
  await context.addInitScript(() => Object.defineProperty(window, "indexedDB", { value: undefined }));
  const page = await h.openPage(context, server.url + "?seed=2&screen=bordspel");
  assert.equal((await h.dump(page)).screen, "bordspel");
  assert.notEqual(await page.evaluate(() => window.tapkeizer.notice()), "");
  assert.equal(await settled(page, await page.evaluate(() => window.tapkeizer.storeFile("pauze.dat", "{}"))), "failed");
  assert.deepEqual(page.errors, []);
  await context.close();
});

test("a second tab plays, says so, and never writes over the first tab's files", async () => {
  const context = await browser.newContext();
  const first = await h.openPage(context, server.url + "?seed=2&screen=bordspel");
  const second = await h.openPage(context, server.url + "?seed=3&screen=bordspel");
  assert.equal(await first.evaluate(() => window.tapkeizer.ownsStorage()), true);
  assert.equal(await second.evaluate(() => window.tapkeizer.ownsStorage()), false);
  assert.equal(await first.evaluate(() => window.tapkeizer.notice()), "");
  assert.notEqual(await second.evaluate(() => window.tapkeizer.notice()), "");
  const ticket = await second.evaluate(() => window.tapkeizer.storeSetting("settings", "taal", 2));
  assert.equal(await settled(second, ticket), "failed");
  assert.match(await storedSettings(first), /taal = 1/);
  await context.close();
});

test("without Web Locks one tab owns the files, by a lease in IndexedDB, taken over from a tab that is gone", async () => {
  const context = await browser.newContext();
  await context.addInitScript(() => Object.defineProperty(navigator, "locks", { value: undefined }));
  const first = await h.openPage(context, server.url + "?seed=2&screen=bordspel");
  const second = await h.openPage(context, server.url + "?seed=3&screen=bordspel");
  assert.equal(await first.evaluate(() => navigator.locks), undefined);
  assert.equal(await first.evaluate(() => window.tapkeizer.ownsStorage()), true);
  assert.equal(await second.evaluate(() => window.tapkeizer.ownsStorage()), false);
  assert.equal(await first.evaluate(() => window.tapkeizer.notice()), "");
  assert.notEqual(await second.evaluate(() => window.tapkeizer.notice()), "");
  assert.equal(await settled(second, await second.evaluate(() => window.tapkeizer.storeSetting("settings", "taal", 2))), "failed");
  assert.equal(await settled(first, await first.evaluate(() => window.tapkeizer.storeSetting("settings", "geluid", 2))), "persisted");
  assert.match(await storedSettings(first), /taal = 1/);
  assert.match(await storedSettings(first), /geluid = 2/);

  // The owner closes: the next tab owns the files.
  await first.close({ runBeforeUnload: true });
  const third = await h.openPage(context, server.url + "?seed=4&screen=bordspel");
  assert.equal(await third.evaluate(() => window.tapkeizer.ownsStorage()), true);

  // Its lease goes to a tab that is gone without a word (as after a crash): its next
  // write is not kept and it says so; a new tab finds nobody answering and takes over.
  await third.evaluate(() => new Promise((resolve) => {
    const open = indexedDB.open("tapkeizer", 1);
    open.onsuccess = () => {
      const tx = open.result.transaction("files", "readwrite");
      tx.objectStore("files").put({ tab: "gone", until: Date.now() + 600000 }, "owner.lease");
      tx.oncomplete = resolve;
    };
  }));
  assert.equal(await settled(third, await third.evaluate(() => window.tapkeizer.storeSetting("settings", "vibr", 2))), "failed");
  assert.equal(await third.evaluate(() => window.tapkeizer.ownsStorage()), false);
  assert.notEqual(await third.evaluate(() => window.tapkeizer.notice()), "");
  const fourth = await h.openPage(context, server.url + "?seed=5&screen=bordspel");
  assert.equal(await fourth.evaluate(() => window.tapkeizer.ownsStorage()), true);
  assert.equal(await second.evaluate(() => window.tapkeizer.ownsStorage()), false);
  assert.equal(await settled(fourth, await fourth.evaluate(() => window.tapkeizer.storeSetting("settings", "vibr", 2))), "persisted");
  assert.match(await storedSettings(fourth), /vibr = 2/);
  await context.close();
});

// The pause menu's Save, on the board: the back key writes the snapshot, Save waits for
// the browser to keep it and only then sets the saved-game flag.
async function pauseAndSave(page) {
  await page.keyboard.press("Escape");
  await page.waitForFunction(() => window.tapkeizer.dump().screen === "ingame_menu");
  const save = (await h.dump(page)).elements.find((e) => e.kind === "save_game");
  const p = await h.clientPoint(page, save.x, save.y);
  await page.mouse.click(p.x, p.y);
  await page.waitForFunction(() => {
    const s = window.tapkeizer.dump().elements.find((e) => e.kind === "save_game");
    return !s || s.fields.wacht === 0;
  });
  return (await h.dump(page)).elements.find((e) => e.kind === "save_game");
}

test("a game saved from the pause menu is there after a reload, its flag set after it", async () => {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  const page = await h.openPage(context, server.url + "?seed=2&screen=bordspel");
  const save = await pauseAndSave(page);
  assert.equal(save.fields.mislukt, 0, "no failure shown");
  assert.equal(save.fields.tekst, 1, "the save message shows");
  await page.waitForFunction(() => /pauze = 1/.test(window.tapkeizer.readFile("data.ini")));
  const snapshot = await page.evaluate(() => window.tapkeizer.readFile("pauze.dat"));
  await h.until(async () => /pauze = 1/.test(await storedSettings(page)), "the flag to be kept");
  await page.reload();
  await h.waitReady(page);
  assert.equal(await page.evaluate(() => window.tapkeizer.readFile("pauze.dat")), snapshot);
  assert.match(await storedSettings(page), /pauze = 1/);
  assert.deepEqual(page.errors, []);
  await context.close();
});

test("when the browser does not keep the snapshot, Save says it failed and sets no flag", async () => {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  const page = await h.openPage(context, server.url + "?seed=2&screen=bordspel");
  await page.evaluate(() => {
    const put = IDBObjectStore.prototype.put;
    IDBObjectStore.prototype.put = function (value, key) {
      if (key === "pauze.dat") throw new DOMException("The quota has been exceeded.", "QuotaExceededError");
      return put.call(this, value, key);
    };
  });
  const save = await pauseAndSave(page);
  assert.equal(save.fields.mislukt, 1, "the failure message shows");
  assert.equal(save.fields.tekst, 0);
  assert.match(await page.evaluate(() => window.tapkeizer.readFile("data.ini")), /pauze = 0/);
  assert.match(await storedSettings(page), /pauze = 0/);
  await context.close();
});
