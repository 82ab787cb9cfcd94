// The picture of the night in the browser: the win panel's deel_avond draws the core's
// picture off screen as a 1920 x 1080 PNG and hands it to the share sheet where that
// takes files, else downloads it under the desktop's file name; the panel says which.
// The PNG holds each player's name in their colour where the picture puts the names,
// and looks like the desktop's picture of the same game (seed 3): the two draw the same
// records, but each with its own text and SVG rasteriser, so they are compared in blocks
// of 16 x 16 pixels: at most 0.5 % of the blocks may differ by more than 24 steps in a
// channel of their mean colour, none by more than 64, and the blocks by 3 steps on
// average (the two differed by 1.25 on average and 28 at most when this was written).
// The date's blocks are left out (the two runs may straddle midnight).
"use strict";
const { test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const fs = require("fs");
const os = require("os");
const path = require("path");
const { execFileSync } = require("child_process");
const h = require("./harness.js");

let server, browser;
h.useBrowser(before, after, (s, b) => {
  server = s;
  browser = b;
});

// Three players, the first start's notice taken note of.
const DATA_INI = "[player]\nplayer1 = Lena\nplayer2 = Zoë\nplayer3 = Bram\n[settings]\naantalspelers = 2\nwelkom = 1\n";
const FILE_NAME = /^tapkeizer-avond-\d{4}-\d\d-\d\d-\d{4}\.png$/;
// Where the picture writes a seat's name: from x 220, its row's middle at y (seat s of 3).
const nameBox = (seat) => ({ left: 220, top: 325 + 130 * (seat - 1) - 24, right: 620, bottom: 325 + 130 * (seat - 1) + 24 });

// The share sheet as a phone has one, taking files; behaviour "share" keeps what it is
// handed, "abort" is the player closing it, "refuse" a browser that does not let the
// page share (no touch left that allows it), "links" one that takes no files.
function shareSheet(behaviour) {
  window.sharedFiles = [];
  window.shareCalls = 0;
  navigator.canShare = (data) => behaviour !== "links" && !!data && Array.isArray(data.files) && data.files.length > 0;
  navigator.share = async (data) => {
    ++window.shareCalls;
    if (behaviour === "abort") throw new DOMException("closed", "AbortError");
    if (behaviour === "refuse") throw new DOMException("not allowed", "NotAllowedError");
    for (const f of data.files) {
      const bytes = new Uint8Array(await f.arrayBuffer());
      let text = "";
      for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
      window.sharedFiles.push({ name: f.name, type: f.type, base64: btoa(text) });
    }
  };
}

// A page with the three players on the board, won by Zoë; her win panel's button.
async function wonGame(context) {
  const page = await h.openPage(context, server.url + "?seed=3&screen=bordspel");
  const ticket = await page.evaluate((s) => window.tapkeizer.storeFile("data.ini", s), DATA_INI);
  await page.waitForFunction((t) => window.tapkeizer.outcome(t) === "persisted", ticket);
  await page.reload();
  await h.waitReady(page);
  assert.ok(await page.evaluate(() => window.tapkeizer.set("glas2", 0)));
  await h.until(async () => (await h.dump(page)).elements.some((e) => e.kind === "deel_avond"), "the win panel's button");
  return page;
}

async function press(page) {
  const button = (await h.dump(page)).elements.find((e) => e.kind === "deel_avond");
  const p = await h.clientPoint(page, button.x, button.y);
  await page.mouse.click(p.x, p.y);
}

// What the game said last (its live region), once it says what is asked.
async function saidSoon(page, want) {
  let said = "";
  await h.until(async () => (said = await page.textContent("#spoken")).includes(want), "the game to say " + want);
  return said;
}

// A PNG's pixels, decoded by the page.
function pixels(page, base64) {
  return h.imagePixels(page, "data:image/png;base64," + base64);
}

// The pixels of a box within a few steps of a colour.
function near(p, box, [r, g, b], steps = 40) {
  let n = 0;
  for (let y = box.top; y < box.bottom; ++y)
    for (let x = box.left; x < box.right; ++x) {
      const i = 4 * (y * p.w + x);
      if (Math.abs(p.rgba[i] - r) <= steps && Math.abs(p.rgba[i + 1] - g) <= steps && Math.abs(p.rgba[i + 2] - b) <= steps) ++n;
    }
  return n;
}

// The desktop's picture of the same game, where the desktop program was built beside
// the browser build; null where it was not.
function desktopPicture() {
  const bin = process.env.TK_DESKTOP_BIN;
  if (!bin || !fs.existsSync(bin)) return null;
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "tk-night-"));
  try {
    fs.mkdirSync(path.join(dir, "data"));
    fs.mkdirSync(path.join(dir, "config"));
    fs.writeFileSync(path.join(dir, "data", "data.ini"), DATA_INI);
    fs.writeFileSync(path.join(dir, "config", "user-dirs.dirs"), 'XDG_PICTURES_DIR="' + path.join(dir, "foto") + '"\n');
    fs.writeFileSync(path.join(dir, "win.txt"), "frames 3\nset glas2 0\nframes 3\ntap deel_avond\nframes 2\n");
    execFileSync(bin, ["--seed", "3", "--screen", "bordspel", "--window", "640x360", "--data-dir", path.join(dir, "data"),
      "--assets", path.join(__dirname, "../../assets"), "--script", path.join(dir, "win.txt"),
      "--screenshot", path.join(dir, "shot.png"), "--frames", "12"], {
      env: { ...process.env, SDL_VIDEODRIVER: "offscreen", XDG_CONFIG_HOME: path.join(dir, "config"),
        XDG_CACHE_HOME: path.join(dir, "cache"), LANG: "C.UTF-8", LANGUAGE: "", ASAN_OPTIONS: "detect_leaks=0" },
      stdio: ["ignore", "ignore", "pipe"],
    });
    const kept = fs.readdirSync(path.join(dir, "foto"));
    assert.equal(kept.length, 1, "the desktop kept one picture");
    return fs.readFileSync(path.join(dir, "foto", kept[0])).toString("base64");
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// Block means of 16 x 16 pixels, each channel.
function blocks(p) {
  const out = [];
  for (let by = 0; by < Math.floor(p.h / 16); ++by)
    for (let bx = 0; bx < Math.floor(p.w / 16); ++bx) {
      const sum = [0, 0, 0];
      for (let y = by * 16; y < by * 16 + 16; ++y)
        for (let x = bx * 16; x < bx * 16 + 16; ++x) for (let c = 0; c < 3; ++c) sum[c] += p.rgba[4 * (y * p.w + x) + c];
      out.push({ x: bx * 16, y: by * 16, mean: sum.map((v) => v / 256) });
    }
  return out;
}

test("deel_avond hands the share sheet a PNG with every name in its colour, like the desktop's picture", async () => {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  await context.addInitScript(shareSheet, "share");
  const page = await wonGame(context);
  const state = (await h.dump(page)).state;
  await press(page);
  await saidSoon(page, "Foto gedeeld!");
  const files = await page.evaluate(() => window.sharedFiles);
  assert.equal(files.length, 1, "one picture handed to the share sheet");
  assert.match(files[0].name, FILE_NAME);
  assert.equal(files[0].type, "image/png");
  const picture = await pixels(page, files[0].base64);
  assert.deepEqual([picture.w, picture.h], [1920, 1080]);
  const shades = new Set();
  for (let i = 0; i < picture.rgba.length; i += 4 * 97) shades.add(picture.rgba.readUInt32BE(i));
  assert.ok(shades.size > 500, "not blank: " + shades.size + " shades");

  // Each name in its own colour, where the names go, and no other seat's colour there.
  const colours = [1, 2, 3].map((s) => [1, 3, 5].map((at) => parseInt(state["kl" + s].slice(at, at + 2), 16)));
  for (let seat = 1; seat <= 3; ++seat) {
    const counts = colours.map((c) => near(picture, nameBox(seat), c));
    const own = counts[seat - 1], others = Math.max(...counts.filter((n, i) => i !== seat - 1));
    assert.ok(own >= 500 && others * 10 < own,
      state["player" + seat] + ": " + counts.join("/") + " pixels in the seats' colours where the name goes");
  }

  const desktop = desktopPicture();
  if (desktop) {
    const theirs = blocks(await pixels(page, desktop)), ours = blocks(picture);
    const dateBlock = (b) => b.x >= 1560 && b.x < 1800 && b.y >= 190 && b.y < 240;
    let far = 0, total = 0, counted = 0, largest = 0;
    ours.forEach((b, i) => {
      if (dateBlock(b)) return;
      const step = Math.max(...b.mean.map((v, c) => Math.abs(v - theirs[i].mean[c])));
      if (step > 24) ++far;
      largest = Math.max(largest, step);
      total += b.mean.reduce((s, v, c) => s + Math.abs(v - theirs[i].mean[c]), 0) / 3;
      ++counted;
    });
    assert.ok(far <= counted / 200 && largest <= 64,
      far + " of " + counted + " blocks differ from the desktop's by more than 24 steps, the most by " + largest.toFixed(1));
    assert.ok(total / counted <= 3, "the mean difference from the desktop's picture is " + (total / counted).toFixed(2));
  }
  assert.deepEqual(page.errors, []);
  await context.close();
});

test("without a share sheet for files, or one that refuses, the picture is downloaded; one closed by the player says nothing", async () => {
  for (const behaviour of ["links", "refuse"]) {
    const context = await browser.newContext({ viewport: { width: 1280, height: 720 }, acceptDownloads: true });
    await context.addInitScript(shareSheet, behaviour);
    const page = await wonGame(context);
    const download = page.waitForEvent("download");
    await press(page);
    const file = await download;
    assert.match(file.suggestedFilename(), FILE_NAME, behaviour);
    await saidSoon(page, "Gedownload als " + file.suggestedFilename());
    const picture = await pixels(page, fs.readFileSync(await file.path()).toString("base64"));
    assert.deepEqual([picture.w, picture.h], [1920, 1080], behaviour);
    assert.equal(await page.evaluate(() => window.shareCalls), behaviour === "refuse" ? 1 : 0, behaviour);
    await context.close();
  }

  const context = await browser.newContext({ viewport: { width: 1280, height: 720 }, acceptDownloads: true });
  await context.addInitScript(shareSheet, "abort");
  const page = await wonGame(context);
  let downloads = 0;
  page.on("download", () => ++downloads);
  const calls = () => page.evaluate(() => window.shareCalls);
  await press(page);
  await saidSoon(page, "De foto wordt gemaakt");
  await h.until(async () => (await calls()) === 1, "the share sheet");
  // Once closed, the button makes another picture.
  await h.until(async () => {
    await press(page);
    await new Promise((r) => setTimeout(r, 300));
    return (await calls()) >= 2;
  }, "the button to work again");
  assert.equal(downloads, 0, "a closed share sheet downloads nothing");
  assert.deepEqual(page.errors, []);
  await context.close();
});
