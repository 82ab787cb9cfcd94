// The name prompt on a phone: a finger's tap on a name field or a house card's row opens
// the prompt, and the browser's compatibility mouse events and click that follow the
// same touch do not reach it (they used to land on its Cancel and close it at once).
// Every name field of a six-player set-up and every house card row, tapped with real
// touch events at the sizes of four phones held sideways.
"use strict";
const { test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const h = require("./harness.js");

let server, browser;
h.useBrowser(before, after, (s, b) => {
  server = s;
  browser = b;
});

const SIZES = [
  [915, 412],
  [844, 390],
  [732, 412],
  [1080, 486],
];

const cards = JSON.stringify({
  format: "tapkeizer-cards",
  version: 1,
  mode: "mixed",
  cards: [1, 2, 3, 4, 5, 6].map((n) => ({ kind: "opdrachten", taal: 0, text: "Eigen opdracht " + n })),
});

const elements = async (page, prefix) =>
  (await h.dump(page)).elements.filter((e) => e.kind.startsWith(prefix) && e.visible);

async function touch(page, e) {
  const p = await h.clientPoint(page, e.x, e.y);
  await page.touchscreen.tap(p.x, p.y);
}

// Taps the element and finds the prompt open well after the touch's click has come
// and gone, with no answer given; then cancels it by the keyboard.
async function opensAndStays(page, e, what) {
  const before = (await page.evaluate(() => window.tapkeizer.answers())).length;
  await touch(page, e);
  await page.waitForTimeout(600);
  const answers = (await page.evaluate(() => window.tapkeizer.answers())).slice(before);
  assert.deepEqual(answers, [], what + ": nothing answered the prompt");
  assert.equal(await page.isVisible("#prompt"), true, what + ": the prompt is open");
  await page.keyboard.press("Escape");
  await page.waitForSelector("#prompt", { state: "hidden" });
  await h.frames(page, 2);
}

for (const [width, height] of SIZES) {
  test(`every name field and house card row opens its prompt by touch at ${width}x${height}`, async () => {
    const context = await browser.newContext({ viewport: { width, height }, hasTouch: true, isMobile: true });
    const page = await h.openPage(context, server.url + "?seed=6&screen=settings");
    const six = (await elements(page, "6spelers"))[0];
    await touch(page, six);
    await h.frames(page, 2);
    const fields = await elements(page, "naam_player");
    assert.equal(fields.length, 6);
    for (const f of fields) await opensAndStays(page, f, `${width}x${height} ${f.kind}`);

    const ticket = await page.evaluate((t) => window.tapkeizer.storeFile("kaarten.json", t), cards);
    await page.waitForFunction((t) => window.tapkeizer.outcome(t) === "persisted", ticket);
    await page.goto(server.url + "?seed=6&screen=eigen_kaarten");
    await h.waitReady(page);
    const rows = await elements(page, "house_card_row");
    assert.ok(rows.length >= 3, "rows on the screen: " + rows.length);
    for (const [i, r] of rows.entries()) await opensAndStays(page, r, `${width}x${height} row ${i + 1}`);
    assert.deepEqual(page.errors, []);
    await context.close();
  });
}
