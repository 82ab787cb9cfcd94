// The idle layers: what moves on its own while nobody touches the screen (the buddy's
// bob and wink, his bubble, the waiting die's beat and ring) is drawn once into small
// canvases of its own over the game's canvas, and moved by the browser's compositor:
// transform and opacity animations, a strip of pictures stepped with steps(). The
// game's canvas then stays still, and so does its timer. The core describes each layer
// (idle_layers.h: its pictures as draw records, where they go, and one step a logic
// frame of its cycle: which picture, how large about which point, how far lifted, how
// opaque); the page builds the elements afresh only when that description or the
// letterbox changes. They take no touches: every pointer goes to the canvas under them.
import { canvas } from "./page.js";
import { artMissing, startFrameArt } from "./art.js";
import { setScale } from "./bitmaps.js";
import { drawingOn, drawRecord, recordSize } from "./draw.js";

const box = document.createElement("div");
box.id = "idle-layers";
canvas.after(box);
let shown = { frame: 0, layers: [] }; // per layer: {id, el, strip, animations, phase, period, pictures}
// The elements built lately, by their pictures' look and place: the buddy's wink and his
// bob take turns, and each comes back to the element it had, drawn already.
let built = new Map(), builtBefore = new Map();

const FRAME_MS = 1000 / 30; // a logic frame

// A layer's pictures side by side in one canvas, each drawn as the game's canvas would
// draw it at that place: w x h device pixels a picture, from (left, top).
function drawStrip(l, pictures, s, ox, oy, left, top, w, h) {
  const strip = document.createElement("canvas");
  strip.width = w * l.pictures;
  strip.height = h;
  const target = strip.getContext("2d");
  drawingOn(target, () => {
    for (let p = 0; p < l.pictures; ++p) {
      target.save();
      target.beginPath();
      target.rect(p * w, 0, w, h);
      target.clip();
      target.setTransform(s, 0, 0, s, ox - left + p * w, oy - top);
      for (let i = 0; i < l.per; ++i)
        drawRecord(pictures.view, pictures.records + (l.first + p * l.per + i) * recordSize(), pictures.texts, pictures.points);
      target.restore();
    }
  });
  return strip;
}

// The layer's cycle as animations: its strip held a logic frame at each step's picture,
// and its motion from step to step.
function animate(l, el, strip, w, s, k) {
  const period = l.steps.length;
  if (!period) return [];
  const timing = { duration: period * FRAME_MS, iterations: Infinity };
  const animations = [];
  if (l.pictures > 1) {
    const frames = l.steps.map(([picture], j) =>
      ({ offset: j / period, transform: "translateX(" + (-picture * w) / k + "px)", easing: "steps(1, end)" }));
    frames.push({ offset: 1, transform: frames[0].transform });
    animations.push(strip.animate(frames, timing));
  }
  if (l.steps.some(([, grow, lift, alpha]) => grow !== 1 || lift !== 0 || alpha !== 1)) {
    const frames = l.steps.map(([, grow, lift, alpha], j) =>
      ({ offset: j / period, transform: "translateY(" + (-lift * s) / k + "px) scale(" + grow + ")", opacity: alpha }));
    frames.push({ offset: 1, transform: frames[0].transform, opacity: frames[0].opacity });
    animations.push(el.animate(frames, timing));
  }
  for (const a of animations) a.currentTime = l.phase * FRAME_MS;
  return animations;
}

// The layers the game describes now (records, count, texts and points: their pictures'
// draw records in the game's memory), at the letterbox s, ox, oy of the canvas.
export function idleLayers(desc, records, count, texts, textBytes, points, s, ox, oy) {
  // The old animations go whole: one left playing on an element no longer in the page
  // would still keep the page drawing frames.
  for (const l of shown.layers) for (const a of l.animations) a.cancel();
  box.replaceChildren();
  shown = { frame: desc.frame, layers: [] };
  const rect = canvas.getBoundingClientRect();
  const k = rect.width > 0 ? canvas.width / rect.width : 1; // canvas pixels per CSS pixel
  box.style.width = rect.width + "px";
  box.style.height = rect.height + "px";
  const pictures = { view: new DataView(Module.HEAPU8.buffer), records, points,
                     texts: Module.HEAPU8.subarray(texts, texts + textBytes) };
  setScale(s);
  const now = new Map();
  for (const l of desc.layers) {
    const [x0, y0, x1, y1] = l.box;
    const left = Math.floor(s * x0 + ox), top = Math.floor(s * y0 + oy);
    const w = Math.ceil(s * x1 + ox) - left, h = Math.ceil(s * y1 + oy) - top;
    if (!(w > 0 && h > 0) || l.first + l.pictures * l.per > count) continue;
    const key = [l.look, l.pictures, left, top, w, h, k, l.pivot].join(",");
    const again = now.has(key) ? null : built.get(key) || builtBefore.get(key);
    if (again) {
      now.set(key, again);
      box.appendChild(again.el);
      shown.layers.push({ id: l.id, el: again.el, strip: again.strip, animations: animate(l, again.el, again.strip, w, s, k),
                          phase: l.phase, period: l.steps.length, pictures: l.pictures });
      continue;
    }
    startFrameArt(); // (the frame drawn next starts afresh too)
    const strip = drawStrip(l, pictures, s, ox, oy, left, top, w, h);
    const whole = !artMissing; // drawn without art that is still loading: drawn again when it is in
    const el = document.createElement("div");
    el.className = "idle-layer";
    el.style.left = left / k + "px";
    el.style.top = top / k + "px";
    el.style.width = w / k + "px";
    el.style.height = h / k + "px";
    el.style.transformOrigin = (s * l.pivot[0] + ox - left) / k + "px " + (s * l.pivot[1] + oy - top) / k + "px";
    strip.style.width = (w * l.pictures) / k + "px";
    strip.style.height = h / k + "px";
    el.appendChild(strip);
    box.appendChild(el);
    if (whole) now.set(key, { el, strip });
    shown.layers.push({ id: l.id, el, strip, animations: animate(l, el, strip, w, s, k), phase: l.phase,
                        period: l.steps.length, pictures: l.pictures });
  }
  // What was built two looks ago and not used since lets go of its pixels.
  const kept = new Set([...now.values(), ...built.values()].map((b) => b.strip));
  for (const old of builtBefore.values()) if (!kept.has(old.strip)) old.strip.width = old.strip.height = 0;
  builtBefore = new Map([...built].filter(([key]) => !now.has(key)));
  built = now;
}

// For the tests: the layers on the page, and each one held still as it is at logic frame
// `frame`.
export function idleLayersShown() {
  return shown.layers.map((l) => ({ id: l.id, pictures: l.pictures, period: l.period,
    box: [l.el.offsetLeft, l.el.offsetTop, l.el.offsetWidth, l.el.offsetHeight],
    animations: l.animations.length, running: l.animations.filter((a) => a.playState === "running").length }));
}

export function holdIdleLayers(frame) {
  for (const l of shown.layers) {
    if (!l.period) continue;
    const step = (((l.phase + frame - shown.frame) % l.period) + l.period) % l.period;
    for (const a of l.animations) {
      a.pause();
      a.currentTime = step * FRAME_MS;
    }
  }
}
