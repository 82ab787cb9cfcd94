// House cards by link in the browser: a link made on one device (its own browser
// context, its own IndexedDB) is opened on another, which asks how many new cards to
// add and merges them without duplicates; the desktop's zlib and the page's
// CompressionStream read each other's links; a broken or oversized link is refused with
// a message and changes nothing; a pack too large for a link offers a file, which opens
// on another device.
"use strict";
const { test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const zlib = require("zlib");
const h = require("./harness.js");

let server, browser;
h.useBrowser(before, after, (s, b) => {
  server = s;
  browser = b;
});

const pack = (mode, cards) =>
  JSON.stringify({ format: "tapkeizer-cards", version: 1, mode, cards: cards.map(([kind, taal, text]) => ({ kind, taal, text })) });

const ours = [
  ["opdrachten", 0, "{naam} doet de robotdans."],
  ["vragen", 2, "{name}, кто твой герой?"],
  ["drinken", 1, "يا {naam}، اشرب!"],
];

const storedCards = async (page) => {
  const text = await page.evaluate(() => window.tapkeizer.readFile("kaarten.json"));
  return text === null ? null : JSON.parse(text).cards.map((c) => [c.kind, c.taal, c.text]);
};

// A page whose data folder holds this pack, read at its start.
async function pageWith(context, packText, query = "?seed=3") {
  const page = await h.openPage(context, server.url + query);
  if (packText !== null) {
    const ticket = await page.evaluate((t) => window.tapkeizer.storeFile("kaarten.json", t), packText);
    assert.ok(ticket > 0);
    await page.waitForFunction((t) => window.tapkeizer.outcome(t) === "persisted", ticket);
    await page.reload();
    await h.waitReady(page);
  }
  return page;
}

async function tapAt(page, x, y) {
  const p = await h.clientPoint(page, x, y);
  await page.mouse.click(p.x, p.y);
}

// The core's question about a pack brought in (the question panel, no text field): it
// shows how many cards come; answered by its yes or no button.
async function question(page) {
  await h.until(async () => (await h.dump(page)).elements.some((e) => e.kind === "vraag_bevestig"), "the question");
  assert.equal(await page.isVisible("#prompt"), false, "no text field");
  return (await h.dump(page)).elements.find((e) => e.kind === "vraag_bevestig").fields.count;
}
async function answer(page, yes) {
  const button = (await h.dump(page)).elements.find((e) => e.kind === (yes ? "bevestig_ja" : "bevestig_nee"));
  await tapAt(page, button.x, button.y);
  await h.until(async () => !(await h.dump(page)).elements.some((e) => e.kind === "vraag_bevestig"), "the answer");
}

// The share button of the house-cards screen (its place on the screen).
const SHARE = [1680, 700];
const FILE = [1680, 1000];

test("a link made in one browser adds its new cards in another, without duplicates", async () => {
  const phoneA = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  const a = await pageWith(phoneA, pack("mixed", ours), "?seed=3&screen=eigen_kaarten");
  assert.equal((await h.dump(a)).screen, "eigen_kaarten");
  // A phone's share sheet, as the page finds it.
  await a.evaluate(() => {
    navigator.share = (data) => {
      window.sharedBySheet = data;
      return Promise.resolve();
    };
  });
  await tapAt(a, ...SHARE);
  await a.waitForFunction(() => window.tapkeizer.sharedLink() !== null);
  const { link } = await a.evaluate(() => window.tapkeizer.sharedLink());
  // The share sheet takes the link, and the QR code on screen reads back as it (Debian's zbar).
  await a.click("#share-native");
  assert.equal(await a.evaluate(() => window.sharedBySheet && window.sharedBySheet.url), link);
  const qrPicture = require("path").join(require("os").tmpdir(), "tapkeizer-qr-" + process.pid + ".png");
  await a.locator("#share-qr").screenshot({ path: qrPicture });
  const scanned = require("child_process").execFileSync("zbarimg", ["--raw", "-q", qrPicture]).toString().trim();
  require("fs").rmSync(qrPicture, { force: true });
  assert.equal(scanned, link, "the QR code is the link");
  assert.ok(link.startsWith(server.url + "#kaarten="), link);
  assert.ok(link.length - server.url.length <= 8192);
  // The page's CompressionStream wrote raw deflate that zlib (the desktop's) reads.
  const payload = Buffer.from(link.slice(link.indexOf("#kaarten=") + 9), "base64url");
  assert.deepEqual(JSON.parse(zlib.inflateRawSync(payload).toString()).cards.map((c) => c.text), ours.map((c) => c[2]));

  const phoneB = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  const theirs = [ours[0], ["drinken", 0, "Proost!"]];
  const b = await pageWith(phoneB, pack("house", theirs));
  assert.deepEqual(await storedCards(b), theirs, "the other device has its own cards");
  await b.goto(link);
  await h.waitReady(b);
  assert.equal(await question(b), 2);
  assert.equal(await b.evaluate(() => location.hash), "", "a reload does not ask again");
  await answer(b, true);
  await h.until(async () => (await storedCards(b)).length === 4, "the merged cards stored");
  assert.deepEqual(await storedCards(b), [...theirs, ours[1], ours[2]]);
  await b.reload();
  await h.waitReady(b);
  assert.deepEqual(await storedCards(b), [...theirs, ours[1], ours[2]], "kept in IndexedDB");
  assert.equal(JSON.parse(await b.evaluate(() => window.tapkeizer.readFile("kaarten.json"))).mode, "house");
  assert.deepEqual(a.errors, []);
  assert.deepEqual(b.errors, []);
  await phoneA.close();
  await phoneB.close();
});

test("a fragment made by zlib opens in the browser; a broken or oversized link changes nothing", async () => {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  const page = await pageWith(context, null);
  const fragment = "#kaarten=" + zlib.deflateRawSync(Buffer.from(pack("builtin", ours))).toString("base64url");
  await page.goto(server.url + "?seed=5" + fragment);
  await h.waitReady(page);
  assert.equal(await question(page), 3);
  await answer(page, false);
  await h.frames(page, 2);
  assert.equal(await storedCards(page), null, "no means nothing is written");

  const cases = [
    ["#kaarten=AAAA-_-_", /kapot/],
    ["#kaarten=" + zlib.deflateRawSync(Buffer.from('{"format": "tapkeizer-snapshot"}')).toString("base64url"), /kapot/],
    [fragment.slice(0, -8), /kapot/],
    // A link holds at most 8 KB of fragment: one character more is too long, at the
    // limit it is read (and found broken).
    ["#kaarten=" + "A".repeat(8192 - 9 + 1), /te lang/],
    ["#kaarten=" + "A".repeat(8192 - 9), /kapot/],
  ];
  for (const [i, [bad, message]] of cases.entries()) {
    await page.goto(server.url + "?seed=5&case=" + i + bad); // a new page each time, not only a new fragment
    await h.waitReady(page);
    await h.until(async () => message.test(await page.evaluate(() => window.tapkeizer.notice())), "the refusal");
    assert.equal(await page.isVisible("#prompt"), false);
    assert.equal(await storedCards(page), null, bad.slice(0, 40));
  }
  assert.deepEqual(page.errors.filter((e) => !/house-cards link refused/.test(e)), []);
  await context.close();
});

test("a pack too large for one link says so and offers a file", async () => {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 }, acceptDownloads: true });
  let seed = 7;
  const letter = () => String.fromCharCode(97 + ((seed = (seed * 1103515245 + 12345) % 2147483648) % 26));
  const many = Array.from({ length: 500 }, () => ["drinken", 0, Array.from({ length: 60 }, letter).join("")]);
  const page = await pageWith(context, pack("mixed", many), "?seed=3&screen=eigen_kaarten");
  await tapAt(page, ...SHARE);
  await page.waitForFunction(() => window.tapkeizer.sharedLink() !== null);
  const shared = await page.evaluate(() => window.tapkeizer.sharedLink());
  assert.match(shared.text, /Te veel kaarten voor één link/);
  assert.equal(await page.isVisible("#share-link"), false);
  const [download] = await Promise.all([page.waitForEvent("download"), page.click("#share-file")]);
  assert.equal(download.suggestedFilename(), "tapkeizer-kaarten.json");
  const fs = require("fs");
  const file = fs.readFileSync(await download.path());
  const saved = JSON.parse(file.toString("utf8"));
  assert.equal(saved.cards.length, 500);
  assert.deepEqual(page.errors, []);
  await context.close();

  // The file opened on another device, through the FILE button's panel.
  const other = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  const b = await pageWith(other, null, "?seed=3&screen=eigen_kaarten");
  await tapAt(b, ...FILE);
  await b.waitForSelector("#share-open", { state: "visible" });
  await b.setInputFiles("#share-pick", { name: "tapkeizer-kaarten.json", mimeType: "application/json", buffer: file });
  assert.equal(await question(b), 500);
  await answer(b, true);
  await h.until(async () => ((await storedCards(b)) || []).length === 500, "the cards from the file stored");
  assert.deepEqual(b.errors, []);
  await other.close();
});
