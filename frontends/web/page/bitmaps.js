// The bitmaps the frames draw: every image frame rasterised at the scale it is shown,
// made ahead of use in idle slices and held within a budget.
import { canvas } from "./page.js";
import { images, letSourceGo, loadFrame } from "./art.js";

export function rgb(r, g, b) {
  return "rgb(" + r + "," + g + "," + b + ")";
}

// The scale the frame is drawn at, which the bitmaps are made at; the frames drawn (the
// bitmaps' clock) and, for the tests, the pixels drawn again; the images the frames drew
// since the queue was filled.
export let scale = 1;
export function setScale(s) {
  scale = s;
}
export const drawn = { frames: 0, pixels: 0 };
export const onScreen = new Set();
export let tinted = new Map(); // image, frame and tint -> a bitmap at the current scale
let tintedScale = 0;

// An image frame rasterised at the size it is shown, as the desktop does: drawing a
// bitmap is many times cheaper than drawing the SVG again in every frame, so a frame
// never draws an SVG itself. A tint multiplies the colours, as SDL's colour modulation
// does on the desktop. Bitmaps are made on the main thread (Chromium decodes an SVG
// only there): at first use when a frame needs one, and ahead of use from a queue
// that is worked through in slices of a few milliseconds, when the page is idle or
// after a short wait at the latest, so it always moves on. The queue holds the other
// frames of what is on screen first, then every other image. The bitmaps are made
// again when the scale changes.
const SLICE_MS = 4;
const SLICE_WAIT_MS = 50;
export let toRasterise = []; // [key, index, frame], the next one last
let sliceAsked = false;
export let queueLoads = 0; // images of the queue still loading
const QUEUE_LOADS = 8;

// The bitmaps are held within a budget: the queue makes no more once they fill it, and
// after a frame those not drawn for a while are let go, least recently drawn first, until
// they fit again (a screen's own are shown within that while, so they stay). An image
// let go is made again when it is next drawn. Every image as a bitmap would take about
// 135 MB on a phone, and the renderer's memory grows by two to three times what its
// bitmaps hold (a drawing decoded for the queue leaves a document behind until the
// next collection). The budget follows the canvas, as a screen's art does: the menu,
// the board, the minigames, the house cards and the game's notes draw bitmaps of 0.8 to
// 1.4 times the canvas's pixels, so 1.5 times holds any of them and a little of what
// comes next. (The options draw 2.4 times, their four board designs shown small from
// bitmaps at the board's size; what they draw stays while they are shown.)
const BUDGET_CANVASES = 1.5;
let budgetSet = 0; // a budget of its own (the tests make it smaller), 0 for the canvas's
export function setBitmapBudget(bytes) {
  budgetSet = bytes;
}
export function bitmapBudget() {
  return budgetSet || Math.round(BUDGET_CANVASES * canvas.width * canvas.height * 4);
}
const KEEP_FRAMES = 60; // a bitmap drawn within this many frames is never let go
export let bitmapBytes = 0;
export let bitmapsLetGo = 0;
const lastDrawn = new Map(); // key -> the frame it was last drawn in (drawn.frames)

// A bitmap of w x h pixels drawn by draw(context): an ImageBitmap taken over from an
// OffscreenCanvas, which holds its pixels and none of a canvas element's drawing state
// (about 3 MB less on the menu of a phone); a canvas where there is no OffscreenCanvas.
export function makeBitmap(w, h, draw) {
  if (typeof OffscreenCanvas !== "undefined") {
    const off = new OffscreenCanvas(w, h);
    draw(off.getContext("2d"));
    return off.transferToImageBitmap();
  }
  const c = document.createElement("canvas");
  c.width = w;
  c.height = h;
  draw(c.getContext("2d"));
  return c;
}

// Its pixels go now, not at the next collection.
export function freeBitmap(c) {
  if (c.close) c.close();
  else c.width = c.height = 0;
}

// The bytes of the bitmaps the last frame drew (a screen's working set once it was
// drawn whole).
export function lastFrameBytes() {
  let n = 0;
  for (const [k, c] of tinted) if (lastDrawn.get(k) === drawn.frames) n += c.width * c.height * 4;
  return n;
}

function keepBitmap(key, c) {
  tinted.set(key, c);
  bitmapBytes += c.width * c.height * 4;
}

export function trimBitmaps() {
  if (bitmapBytes <= bitmapBudget()) return;
  const old = [...tinted.keys()].filter((k) => (lastDrawn.get(k) || 0) < drawn.frames - KEEP_FRAMES)
    .sort((a, b) => (lastDrawn.get(a) || 0) - (lastDrawn.get(b) || 0));
  for (const k of old) {
    if (bitmapBytes <= bitmapBudget()) break;
    const c = tinted.get(k);
    bitmapBytes -= c.width * c.height * 4;
    freeBitmap(c);
    tinted.delete(k);
    lastDrawn.delete(k);
    ++bitmapsLetGo;
  }
}

// A bitmap of an image frame at the current scale, made from its SVG. A tinted bitmap
// is made from the plain one, which is cheaper than drawing the SVG again.
function plainBitmap(index, frame) {
  const key = plainKey(index, frame);
  let c = tinted.get(key);
  if (c) return c;
  const info = images[index];
  const svg = info.frames[frame];
  if (!svg) return null;
  const w = Math.max(1, Math.ceil(info.width * scale)), h = Math.max(1, Math.ceil(info.height * scale));
  c = makeBitmap(w, h, (g) => g.drawImage(svg, 0, 0, w, h));
  keepBitmap(key, c);
  letSourceGo(index, frame);
  return c;
}

function rasterise(index, frame, r, g, b) {
  return tintedCopy(plainBitmap(index, frame), r, g, b);
}

// A bitmap with its colours multiplied by a tint; the bitmap itself for white.
export function tintedCopy(plain, r, g, b) {
  if (!plain || (r === 255 && g === 255 && b === 255)) return plain;
  return makeBitmap(plain.width, plain.height, (t) => {
    t.drawImage(plain, 0, 0);
    t.globalCompositeOperation = "multiply";
    t.fillStyle = rgb(r, g, b);
    t.fillRect(0, 0, plain.width, plain.height);
    t.globalCompositeOperation = "destination-in";
    t.drawImage(plain, 0, 0);
  });
}

const plainKey = (index, frame) => index * 4096 + frame + ":255,255,255";

// Every untinted image frame, those of the images on screen first.
function queueAll(onScreen) {
  const first = [], rest = [];
  images.forEach((info, index) =>
    info.frames.forEach((f, frame) =>
      (onScreen.has(index) ? first : rest).push([plainKey(index, frame), index, frame, onScreen.has(index)])));
  // The others smallest first: the most of them within the budget.
  const area = (q) => images[q[1]].width * images[q[1]].height;
  rest.sort((a, b) => area(b) - area(a));
  toRasterise = rest.concat(first.reverse()).filter((q) => !tinted.has(q[0]));
  onScreen.clear();
  askSlice();
}

function askSlice() {
  if (sliceAsked || !toRasterise.length) return;
  sliceAsked = true;
  // The frames of what is on screen are made soon whatever else runs; the others only
  // while the page has nothing else to do, so they never hold up the game's timer.
  const soon = toRasterise[toRasterise.length - 1][3];
  if (window.requestIdleCallback) requestIdleCallback(slice, soon ? { timeout: SLICE_WAIT_MS } : {});
  else setTimeout(() => slice(null), SLICE_WAIT_MS);
}

// At least one bitmap a slice, then more while the slice lasts.
function slice(deadline) {
  sliceAsked = false;
  const t0 = performance.now();
  do {
    if (!toRasterise.length) break; // emptied by a new scale since the slice was asked for
    if (!toRasterise[toRasterise.length - 1][3] && deadline && deadline.didTimeout) break; // only when idle
    const [key, index, frame, soon] = toRasterise.pop();
    if (tinted.has(key)) {
      letSourceGo(index, frame); // made meanwhile: a load of the queue's came in late
      continue;
    }
    const info = images[index];
    if (bitmapBytes + Math.ceil(info.width * scale) * Math.ceil(info.height * scale) * 4 > bitmapBudget()) {
      // Full: the rest is made when it is drawn, and what was loaded for it goes.
      for (const [, i, f] of [[key, index, frame], ...toRasterise]) letSourceGo(i, f);
      toRasterise = [];
      break;
    }
    if (!images[index].frames[frame]) {
      // Loaded first, and made in a later slice; a few at a time, so no more drawings
      // are decoded than the budget will take.
      const job = [key, index, frame, soon];
      if (queueLoads >= QUEUE_LOADS) {
        toRasterise.push(job);
        return; // a load that comes in asks for the next slice
      }
      ++queueLoads;
      loadFrame(index, frame).then(() => {
        --queueLoads;
        toRasterise.push(job);
        askSlice();
      }, () => --queueLoads);
      continue;
    }
    plainBitmap(index, frame);
  } while (toRasterise.length && performance.now() - t0 < SLICE_MS &&
           (!deadline || deadline.didTimeout || deadline.timeRemaining() > 1));
  askSlice();
}

// A bitmap the frame shows without drawing it again (outside the areas drawn): in use,
// so it is not let go for the budget while its screen is shown.
export function stillShown(index, frame, r, g, b) {
  lastDrawn.set(index * 4096 + frame + ":" + r + "," + g + "," + b, drawn.frames);
  if (r !== 255 || g !== 255 || b !== 255) lastDrawn.set(plainKey(index, frame), drawn.frames);
}

export function frameBitmap(index, frame, r, g, b) {
  if (tintedScale !== scale) {
    for (const c of tinted.values()) freeBitmap(c);
    tinted = new Map();
    bitmapBytes = 0;
    lastDrawn.clear();
    toRasterise = [];
    tintedScale = scale;
    queueSoon = true;
  }
  const key = index * 4096 + frame + ":" + r + "," + g + "," + b;
  lastDrawn.set(key, drawn.frames);
  if (r !== 255 || g !== 255 || b !== 255) lastDrawn.set(plainKey(index, frame), drawn.frames);
  let c = tinted.get(key);
  if (c) return c;
  c = rasterise(index, frame, r, g, b);
  if (c && c !== tinted.get(key)) keepBitmap(key, c);
  return c;
}

// After a frame at a new scale: the queue starts over, what it shows first.
export let queueSoon = false;
export function queueAfterFrame(onScreen) {
  if (!queueSoon) return;
  queueSoon = false;
  queueAll(onScreen);
}
