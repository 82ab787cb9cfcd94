// Drawing: a frame from the game's draw records, read in place from its memory, onto
// the canvas, and the canvas's size.
import { canvas } from "./page.js";
import { applyLanguage } from "./texts.js";
import { images, fonts, artMissing, startFrameArt, artMissed, runFont } from "./art.js";
import { rgb, setScale, drawn, onScreen, frameBitmap, stillShown, queueAfterFrame, trimBitmaps } from "./bitmaps.js";

let ctx = canvas.getContext("2d", { alpha: false }); // another's while a picture is drawn off screen
const BACKDROP = "rgb(20,12,8)"; // the letterbox bars, as on the desktop
let layout = null; // the draw record's field offsets
export function setLayout(recordLayout) {
  layout = recordLayout;
}
export const recordSize = () => layout.size;

// Draws onto another canvas's context while work runs (an idle layer's pictures).
export function drawingOn(target, work) {
  const main = ctx;
  ctx = target;
  try {
    work();
  } finally {
    ctx = main;
  }
}

export function begin(s, ox, oy) {
  ctx.setTransform(1, 0, 0, 1, 0, 0);
  ctx.globalAlpha = 1;
  ctx.fillStyle = BACKDROP;
  ctx.fillRect(0, 0, canvas.width, canvas.height);
  ctx.setTransform(s, 0, 0, s, ox, oy);
  setScale(s);
}

// Where drawImage takes its bitmaps and what it does without one: the screen's own, or
// those of a picture drawn off screen (drawRecordsOn).
let bitmapOf = frameBitmap, missedOf = artMissed;

export function drawImage(index, frame, x, y, sx, sy, angle, r, g, b, alpha) {
  const info = images[index];
  if (!info || frame < 0 || frame >= info.frames.length || !(alpha > 0)) return;
  const w = info.width * Math.abs(sx), h = info.height * Math.abs(sy);
  const left = -info.originX * Math.abs(sx), top = -info.originY * Math.abs(sy);
  ctx.save();
  ctx.globalAlpha = Math.min(1, alpha);
  ctx.translate(x, y);
  if (angle) ctx.rotate((-angle * Math.PI) / 180); // the game turns anticlockwise
  // A negative scale mirrors the image within its own box, as on the desktop.
  if (sx < 0 || sy < 0) {
    ctx.translate(sx < 0 ? 2 * left + w : 0, sy < 0 ? 2 * top + h : 0);
    ctx.scale(sx < 0 ? -1 : 1, sy < 0 ? -1 : 1);
  }
  const bitmap = bitmapOf(index, frame, r, g, b);
  if (bitmap) ctx.drawImage(bitmap, left, top, w, h);
  else missedOf(index, frame);
  ctx.restore();
}

// A run of text in one face and direction (the core cuts lines into runs): the role's
// own face for Latin; for other scripts the browser's own fonts, which it falls back to
// for glyphs the role's face lacks. size is a factor on the role's size; every run
// stands on the baseline of the role's face.
export function drawText(role, text, x, y, r, g, b, alpha, face, size, rtl) {
  const f = fonts[role];
  if (!f || !text || !(alpha > 0)) return;
  const k = size > 0 ? size : 1;
  ctx.globalAlpha = Math.min(1, alpha);
  ctx.font = runFont(f, k);
  ctx.fillStyle = rgb(r, g, b);
  ctx.textBaseline = "alphabetic";
  ctx.textAlign = "left";
  ctx.direction = rtl ? "rtl" : "ltr";
  ctx.fillText(text, x, y + f.ascent * k);
  ctx.direction = "ltr";
  ctx.globalAlpha = 1;
}

// Round ends and joins for every outline, whatever was drawn before it, so a shape
// looks the same in any frame, drawn whole or in part.
function stroke(r, g, b, alpha, width) {
  ctx.lineCap = "round";
  ctx.lineJoin = "round";
  ctx.globalAlpha = Math.min(1, alpha);
  ctx.strokeStyle = rgb(r, g, b);
  ctx.lineWidth = width;
  ctx.stroke();
  ctx.globalAlpha = 1;
}

export function drawCircle(x, y, radius, t, r, g, b, alpha) {
  if (!(alpha > 0)) return;
  ctx.beginPath();
  ctx.arc(x, y, radius, 0, 2 * Math.PI);
  stroke(r, g, b, alpha, t);
}

export function drawRect(x, y, right, bottom, t, r, g, b, alpha) {
  if (!(alpha > 0)) return;
  // The outline lies inside the box, as on the desktop.
  ctx.beginPath();
  ctx.rect(x + t / 2, y + t / 2, right - x - t, bottom - y - t);
  stroke(r, g, b, alpha, t);
}

export function drawPolyline(points, halfWidth, r, g, b, alpha) {
  if (!(alpha > 0) || points.length === 0) return;
  ctx.beginPath();
  ctx.moveTo(points[0], points[1]);
  for (let i = 2; i < points.length; i += 2) ctx.lineTo(points[i], points[i + 1]);
  if (points.length === 2) ctx.lineTo(points[0], points[1]);
  stroke(r, g, b, alpha, 2 * halfWidth);
}

export function pointsAt(ptr, count) {
  return new Float64Array(Module.HEAPU8.buffer, ptr, count * 2);
}

const decoder = new TextDecoder();

// One record drawn from the game's memory.
export function drawRecord(view, at, textBuf, points) {
  const L = layout, ops = L.ops;
  const op = view.getUint8(at + L.op);
  const r = view.getUint8(at + L.color), g = view.getUint8(at + L.color + 1), b = view.getUint8(at + L.color + 2);
  const alpha = view.getFloat64(at + L.alpha, true);
  const x = view.getFloat64(at + L.x, true), y = view.getFloat64(at + L.y, true);
  if (op === ops.image) {
    const index = view.getInt32(at + L.image, true);
    onScreen.add(index);
    drawImage(index, view.getInt32(at + L.frame, true), x, y,
      view.getFloat64(at + L.scaleX, true), view.getFloat64(at + L.scaleY, true),
      view.getFloat64(at + L.angle, true), r, g, b, alpha);
  } else if (op === ops.text) {
    const first = view.getUint32(at + L.first, true), n = view.getUint32(at + L.count, true);
    drawText(view.getInt32(at + L.role, true), decoder.decode(textBuf.subarray(first, first + n)), x, y, r, g, b, alpha,
      view.getUint8(at + L.face), view.getFloat64(at + L.scaleX, true), view.getUint8(at + L.rightToLeft) !== 0);
  } else if (op === ops.circle) {
    drawCircle(x, y, view.getFloat64(at + L.radius, true), view.getFloat64(at + L.thickness, true), r, g, b, alpha);
  } else if (op === ops.rect) {
    drawRect(x, y, view.getFloat64(at + L.right, true), view.getFloat64(at + L.bottom, true),
      view.getFloat64(at + L.thickness, true), r, g, b, alpha);
  } else if (op === ops.polyline) {
    const first = view.getUint32(at + L.first, true), n = view.getUint32(at + L.count, true);
    drawPolyline(pointsAt(points + first * 16, n), view.getFloat64(at + L.thickness, true), r, g, b, alpha);
  }
}

// A frame from its draw records, read in place from the game's memory: the whole
// canvas, or only the areas given (device pixels, four numbers each), filled with the
// letterbox's colour and drawn again with the records whose boxes (recordBoxes, four
// numbers per record) reach into one of them. There is one canvas: a picture of the
// frame's still part kept beside it would hold as many pixels again. (Under the areas'
// clip the browser may smooth a few edge pixels a step or two off the whole frame's,
// with every record drawn; without the clip it draws them the same.) Whether it was
// drawn with all of its art.
export function present(records, count, texts, textBytes, points, s, ox, oy, whole, recordBoxes, areas, areaCount) {
  applyLanguage(); // the options screen may have changed it
  startFrameArt();
  const view = new DataView(Module.HEAPU8.buffer);
  const textBuf = Module.HEAPU8.subarray(texts, texts + textBytes);
  const L = layout;
  setScale(s);
  ++drawn.frames;
  if (whole) {
    begin(s, ox, oy);
    for (let i = 0; i < count; ++i) drawRecord(view, records + i * L.size, textBuf, points);
    drawn.pixels += canvas.width * canvas.height;
  } else {
    const a = new Float32Array(Module.HEAPU8.buffer, areas, areaCount * 4);
    const box = new Float32Array(Module.HEAPU8.buffer, recordBoxes, count * 4);
    ctx.save();
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = 1;
    ctx.beginPath();
    for (let k = 0; k < areaCount; ++k) ctx.rect(a[4 * k], a[4 * k + 1], a[4 * k + 2] - a[4 * k], a[4 * k + 3] - a[4 * k + 1]);
    ctx.clip();
    ctx.fillStyle = BACKDROP;
    for (let k = 0; k < areaCount; ++k) {
      const x = a[4 * k], y = a[4 * k + 1], w = a[4 * k + 2] - x, h = a[4 * k + 3] - y;
      if (!(w > 0 && h > 0)) continue;
      drawn.pixels += w * h;
      ctx.fillRect(x, y, w, h);
    }
    ctx.setTransform(s, 0, 0, s, ox, oy);
    for (let i = 0; i < count; ++i) {
      const b = 4 * i;
      let reaches = false;
      for (let k = 0; k < areaCount && !reaches; ++k)
        reaches = box[b] < a[4 * k + 2] && a[4 * k] < box[b + 2] && box[b + 1] < a[4 * k + 3] && a[4 * k + 1] < box[b + 3];
      const at = records + i * L.size;
      if (reaches) drawRecord(view, at, textBuf, points);
      else if (view.getUint8(at + L.op) === L.ops.image) {
        stillShown(view.getInt32(at + L.image, true), view.getInt32(at + L.frame, true),
          view.getUint8(at + L.color), view.getUint8(at + L.color + 1), view.getUint8(at + L.color + 2));
      }
    }
    ctx.restore();
  }
  queueAfterFrame(onScreen);
  trimBitmaps();
  return !artMissing; // drawn with all of its art
}

// Draw records kept in the game's memory for a picture of their own (the picture of the
// night): the image frames they draw, as [index, frame], and the records drawn at scale
// 1 onto another canvas's context, filled with the letterbox's colour first, with
// bitmaps of their own (bitmaps(index, frame, r, g, b), null for one to leave out). The
// screen's context, its bitmaps and what it counts as on screen stay as they were.
export function recordImages(records, count) {
  const view = new DataView(Module.HEAPU8.buffer), L = layout, out = [];
  for (let i = 0; i < count; ++i) {
    const at = records + i * L.size;
    if (view.getUint8(at + L.op) === L.ops.image) out.push([view.getInt32(at + L.image, true), view.getInt32(at + L.frame, true)]);
  }
  return out;
}

export function drawRecordsOn(context, bitmaps, records, count, texts, textBytes, points) {
  const screen = { ctx, shown: [...onScreen] };
  ctx = context;
  bitmapOf = bitmaps;
  missedOf = () => {};
  try {
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.fillStyle = BACKDROP;
    ctx.fillRect(0, 0, ctx.canvas.width, ctx.canvas.height);
    const view = new DataView(Module.HEAPU8.buffer);
    const textBuf = Module.HEAPU8.subarray(texts, texts + textBytes);
    for (let i = 0; i < count; ++i) drawRecord(view, records + i * layout.size, textBuf, points);
  } finally {
    ctx = screen.ctx;
    bitmapOf = frameBitmap;
    missedOf = artMissed;
    onScreen.clear();
    for (const index of screen.shown) onScreen.add(index);
  }
}

// The canvas's size. Its backing store follows the device's pixels up to a ratio of 2:
// sharp on a phone's screen held at arm's length, and a third fewer pixels to fill than
// at 2.625.
const MAX_PIXEL_RATIO = 2;

export function fitCanvas() {
  const dpr = Math.min(window.devicePixelRatio || 1, MAX_PIXEL_RATIO);
  const w = Math.max(1, Math.round(window.innerWidth * dpr)), h = Math.max(1, Math.round(window.innerHeight * dpr));
  canvas.style.width = window.innerWidth + "px";
  canvas.style.height = window.innerHeight + "px";
  if (canvas.width !== w) canvas.width = w;
  if (canvas.height !== h) canvas.height = h;
  if (layout) Module._tk_resize(w, h);
}
