// Sound and vibration in headless Chromium, counted through the test hook: a throw is
// heard and felt with both toggles on and neither with both off; the options screen's
// toggles are heard at once; a hidden page is silent; a browser without
// navigator.vibrate still plays.
"use strict";
const { test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const h = require("./harness.js");

let server, browser;
h.useBrowser(before, after, (s, b) => {
  server = s;
  browser = b;
});

// Counts the page's calls to navigator.vibrate, or takes it away.
function stubVibrate(context, present) {
  return context.addInitScript((present) => {
    window.vibrateCalls = [];
    if (present) {
      Navigator.prototype.vibrate = function (pattern) {
        window.vibrateCalls.push(pattern);
        return true;
      };
    } else {
      delete Navigator.prototype.vibrate;
    }
  }, present);
}

const heard = (page) => page.evaluate(() => window.tapkeizer.sound());
const vibrateCalls = (page) => page.evaluate(() => window.vibrateCalls);

async function tapAt(page, x, y) {
  const p = await h.clientPoint(page, x, y);
  await page.mouse.click(p.x, p.y);
}

async function throwDie(page) {
  const d = h.die(await h.dump(page));
  await tapAt(page, d.x, d.y);
  await h.frames(page, 25);
  return h.die(await h.dump(page)).fields.Roll;
}

async function board(vibrate, settings) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  await stubVibrate(context, vibrate);
  const page = await h.openPage(context, server.url + "?seed=7&screen=bordspel");
  for (const [k, v] of Object.entries(settings)) assert.ok(await page.evaluate(([k, v]) => window.tapkeizer.set(k, v), [k, v]));
  return { context, page };
}

test("with sound and vibration on, a throw starts its sounds and vibrates once", async () => {
  const { context, page } = await board(true, { geluid: 1, vibr: 1 });
  assert.equal((await heard(page)).state, "none", "no audio before the first touch");
  const roll = await throwDie(page);
  assert.ok(roll >= 1);
  const s = await heard(page);
  assert.notEqual(s.state, "none", "the first touch started the audio");
  // The rattle, a hop for each cell, the landing, and whatever the square did.
  assert.ok(s.started >= roll + 2, "started " + s.started + " sounds for a roll of " + roll);
  const calls = await vibrateCalls(page);
  assert.deepEqual(calls[0], [40], "the throw's short buzz");
  assert.equal(s.vibrations, calls.length);
  assert.deepEqual(page.errors, []);
  await context.close();
});

test("with sound and vibration off, a throw starts nothing and vibrates nothing", async () => {
  const { context, page } = await board(true, { geluid: 2, vibr: 2 });
  assert.ok((await throwDie(page)) >= 1);
  const s = await heard(page);
  assert.equal(s.started, 0);
  assert.equal(s.vibrations, 0);
  assert.deepEqual(await vibrateCalls(page), []);
  await context.close();
});

test("any value but 1 is off", async () => {
  const { context, page } = await board(true, { geluid: 0, vibr: 3 });
  await throwDie(page);
  const s = await heard(page);
  assert.equal(s.started, 0);
  assert.equal(s.vibrations, 0);
  await context.close();
});

test("the options screen's toggles: switched on is heard and felt at once, switched off cuts the sound", async () => {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  await stubVibrate(context, true);
  const page = await h.openPage(context, server.url + "?seed=7&screen=game_settings");
  // A press and its release in frames of their own, as a finger makes them.
  const toggle = async (kind, between) => {
    const e = (await h.dump(page)).elements.find((x) => x.kind === kind);
    const p = await h.clientPoint(page, e.x, e.y);
    await page.mouse.move(p.x, p.y);
    await page.mouse.down();
    await h.frames(page, 2);
    if (between) await between();
    await page.mouse.up();
    await h.frames(page, 2);
  };
  // On at the start: the press clicks, the release switches the sound off and cuts it.
  await toggle("sound_onoff", async () => assert.equal((await heard(page)).started, 1, "the press's click"));
  let s = await heard(page);
  assert.equal((await h.dump(page)).state.geluid, 2);
  assert.equal(s.started, 1);
  assert.equal(s.playing, 0, "switching off cut every sound at once");
  // Off: the press is silent, the release switches it on with its sample.
  await toggle("sound_onoff", async () => assert.equal((await heard(page)).started, 1, "no click while off"));
  s = await heard(page);
  assert.equal((await h.dump(page)).state.geluid, 1);
  assert.equal(s.started, 2, "the sample as it switches on");
  // Vibration off, then on: felt at once.
  await toggle("vibratie_onoff");
  await toggle("vibratie_onoff");
  assert.deepEqual(await vibrateCalls(page), [[60]]);
  assert.deepEqual(page.errors, []);
  await context.close();
});

test("a hidden page plays nothing; a browser without vibrate still plays", async () => {
  const { context, page } = await board(false, { geluid: 1, vibr: 1 });
  const tap = async (kind) => {
    const e = (await h.dump(page)).elements.find((x) => x.kind === kind);
    await tapAt(page, e.x, e.y);
    await h.frames(page, 3);
  };
  await throwDie(page);
  const thrown = await heard(page);
  assert.ok(thrown.started > 0);
  assert.equal(thrown.vibrations, 0, "no navigator.vibrate: nothing asked, nothing broken");
  await tap("menu_ingame");
  assert.equal((await heard(page)).started, thrown.started + 1, "a button's click");
  await page.evaluate(() => {
    Object.defineProperty(document, "hidden", { configurable: true, get: () => true });
    document.dispatchEvent(new Event("visibilitychange"));
  });
  assert.equal((await heard(page)).playing, 0, "hiding the page stopped every sound");
  await tap("terug_knop");
  assert.equal((await h.dump(page)).screen, "bordspel", "the game went on");
  assert.equal((await heard(page)).started, thrown.started + 1, "nothing started while hidden");
  assert.deepEqual(page.errors, []);
  await context.close();
});

test("the effects are rendered after the first frame in many small slices, untouched, and then played", async () => {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  const page = await h.openPage(context, server.url + "?seed=7&screen=bordspel");
  const cues = await page.evaluate(() => Module._tk_cue_count());
  await h.until(async () => (await page.evaluate(() => window.tapkeizer.effects())).left === 0, "every effect rendered");
  const e = await page.evaluate(() => window.tapkeizer.effects());
  assert.ok(e.pieces > cues * 4, e.pieces + " pieces for " + cues + " effects");
  assert.ok(e.slices > cues, "in " + e.slices + " slices: never all of them in one task");
  assert.equal((await heard(page)).state, "none", "without a touch, no audio was started for it");
  assert.ok(await page.evaluate(() => window.tapkeizer.set("geluid", 1)));
  const roll = await throwDie(page);
  assert.ok((await heard(page)).started >= roll + 2, "the rendered effects play");
  assert.deepEqual(page.errors, []);
  await context.close();
});
