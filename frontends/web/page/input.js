// Input: pointers and keys to the game, and the browser's Back button as its back key.
import { canvas, game, core, touch } from "./page.js";
import { promptOpen, cancelPrompt } from "./prompt.js";

function toCanvas(e) {
  const rect = canvas.getBoundingClientRect();
  return [((e.clientX - rect.left) * canvas.width) / rect.width, ((e.clientY - rect.top) * canvas.height) / rect.height];
}

// Every pointer goes to the game with its id: the game gives each touch a finger
// number of its own (the mouse is finger 1) and ignores ids it does not follow. A
// cancelled touch, or one whose capture is lost, is lifted where it was last.
const lastAt = new Map();

function onPointer(e) {
  if (!game.started) return;
  const [x, y] = toCanvas(e);
  const mouse = e.pointerType === "mouse" ? 1 : 0;
  if (e.type === "pointerdown") {
    if (mouse && e.button !== 0) return;
    try {
      canvas.setPointerCapture(e.pointerId);
    } catch {}
    lastAt.set(e.pointerId, [x, y]);
    Module._tk_pointer(core.pointer.press, x, y, e.pointerId, mouse);
  } else if (e.type === "pointermove") {
    if (lastAt.has(e.pointerId)) lastAt.set(e.pointerId, [x, y]);
    Module._tk_pointer(core.pointer.move, x, y, e.pointerId, mouse);
  } else if (lastAt.has(e.pointerId)) {
    // pointerup, pointercancel or lostpointercapture: the first of them lifts it.
    const [lx, ly] = e.type === "pointerup" ? [x, y] : lastAt.get(e.pointerId);
    lastAt.delete(e.pointerId);
    if (!mouse) touch.lastRelease = performance.now();
    Module._tk_pointer(core.pointer.release, lx, ly, e.pointerId, mouse); // runs the release's frame now: a prompt it opens is focused here
  }
  if (e.type !== "lostpointercapture") e.preventDefault();
}

// The game's key (by the core's name) of each key the game takes.
const KEYS = { Escape: "back", Backspace: "back", Numpad1: "kp1", Numpad5: "kp5", ShiftLeft: "shift", ShiftRight: "shift",
               Space: "space", Tab: "tab", Enter: "enter", NumpadEnter: "enter", ArrowLeft: "left", ArrowRight: "right",
               ArrowUp: "up", ArrowDown: "down" };

// A key reaches the game only when it also went down there: the Escape that cancels
// a prompt is let go after the prompt closed, and must not act as the back key.
const keysDown = new Set();

function onKey(e) {
  if (!game.started) return;
  let key = KEYS[e.code];
  if (key === "tab" && e.shiftKey) key = "tabBack"; // Shift+Tab moves the focus back
  if (key === undefined) return;
  const down = e.type === "keydown";
  if (promptOpen()) {
    keysDown.delete(e.code);
    return;
  }
  e.preventDefault(); // Backspace must not navigate, Space must not scroll
  if (e.repeat) return;
  if (down) keysDown.add(e.code);
  else if (!keysDown.delete(e.code)) return;
  sendKey(core.keys[key], down ? 1 : 0);
}

export let keysSent = 0;
function sendKey(key, down) {
  ++keysSent;
  Module._tk_key(key, down);
}

function backKey() {
  sendKey(core.keys.back, 1);
  sendKey(core.keys.back, 0);
}

// The browser's Back button (Android's back gesture) is the game's back key: an entry
// of our own on the history is taken off by it and put back.
export function guardHistory() {
  if (!history.state || history.state.tapkeizer !== "game") history.pushState({ tapkeizer: "game" }, "");
  window.addEventListener("popstate", () => {
    if (!game.started || game.ended) return;
    if (promptOpen()) cancelPrompt();
    else backKey();
    history.pushState({ tapkeizer: "game" }, "");
  });
}

for (const type of ["pointerdown", "pointermove", "pointerup", "pointercancel", "lostpointercapture"])
  canvas.addEventListener(type, onPointer);
canvas.addEventListener("contextmenu", (e) => e.preventDefault());
window.addEventListener("keydown", onKey);
window.addEventListener("keyup", onKey);
