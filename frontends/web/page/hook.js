// The test hook (window.tapkeizer), kept in the built page: what the browser tests and
// the bench ask the page and the game.
import { game, core } from "./page.js";
import { store, DATA_DIR } from "./store.js";
import { images, sourcesLetGo, artGoneCount } from "./art.js";
import { drawn, tinted, bitmapBytes, bitmapsLetGo, lastFrameBytes, setBitmapBudget, toRasterise, queueLoads, queueSoon } from "./bitmaps.js";
import { keysSent } from "./input.js";
import { shareBox } from "./share.js";
import { sound, effects } from "./sound.js";
import { firstFrameAt } from "./life.js";
import { idleLayersShown, holdIdleLayers } from "./layers.js";

// The hook the browser tests drive the game through; it gives the same JSON dump as
// the script runner.
window.tapkeizer = {
  ready: () => game.started && firstFrameAt !== null,
  firstFrameMs: () => firstFrameAt,
  dump: () => JSON.parse(Module.UTF8ToString(Module._tk_dump())),
  set: (name, value) => Module.ccall("tk_set", "number", ["string", "string"], [name, String(value)]) === 1,
  storeSetting: (section, key, value) =>
    Module.ccall("tk_store_setting", "number", ["string", "string", "number"], [section, key, value]),
  outcome: (ticket) => Object.keys(core.persistence).find((name) => core.persistence[name] === Module._tk_outcome(ticket)),
  openPrompt: (caption, text) => Module.ccall("tk_open_prompt", "number", ["string", "string"], [caption, text]),
  answers: () => JSON.parse(Module.UTF8ToString(Module._tk_answers())),
  ownsStorage: () => store.owner,
  storeFile: (name, text) => Module.ccall("tk_store_file", "number", ["string", "string"], [name, text]),
  readFile: (name) => {
    try {
      return Module.FS.readFile(DATA_DIR + "/" + name, { encoding: "utf8" });
    } catch {
      return null;
    }
  },
  keysSent: () => keysSent,
  // What a finger presses on the screen shown, in layout pixels.
  controls: () => JSON.parse(Module.UTF8ToString(Module._tk_controls())),
  quit: () => Module._tk_quit(),
  drawCallByCall: (on) => Module._tk_draw_call_by_call(on ? 1 : 0),
  drawn: () => ({ ...drawn }),
  resting: () => Module._tk_resting() === 1,
  // The frames a rest sleeps through up to a timer (-1: no timer), and the game's
  // timer's wake-ups so far.
  restFrames: () => Module._tk_rest_frames(),
  ticks: () => Module._tk_ticks(),
  // The idle layers on the page, and each one held still at a logic frame.
  idleLayers: idleLayersShown,
  holdIdleLayers,
  // The fingers the game holds down, finger n as bit n - 1.
  fingers: () => Module._tk_fingers(),
  bitmaps: () => ({ bytes: bitmapBytes, count: tinted.size, letGo: bitmapsLetGo, lastFrame: lastFrameBytes() }),
  // The WebAssembly's heap top and memory size, in bytes (for the bench).
  heap: () => ({ top: Module._tk_heap_top(), size: Module._tk_memory_size() }),
  // Drawings decoded and held now, and let go once their bitmap was made.
  sources: () => ({ held: images.reduce((n, info) => n + info.frames.filter((f) => f).length, 0), letGo: sourcesLetGo }),
  bitmapBudget: (bytes) => {
    setBitmapBudget(bytes);
  },
  // The game's timer woken more than 50 ms late, and the longest wait, since the last
  // countLateFrom0.
  lateTicks: () => ({ late: Module._tk_late_ticks(0, 0), longest: Module._tk_late_ticks(1, 0) }),
  countLateFrom0: () => Module._tk_late_ticks(0, 1),
  bitmapsPending: () => toRasterise.length + queueLoads + (queueSoon ? 1 : 0),
  // Pictures given up after their tries (drawn as nothing).
  artGivenUp: () => artGoneCount,
  // Milliseconds per frame drawn, over n frames.
  drawMs: (n) => {
    const t0 = performance.now();
    Module._tk_redraw(n);
    return (performance.now() - t0) / n;
  },
  notice: () => (document.getElementById("notice").hidden ? "" : document.getElementById("notice").textContent),
  sharedLink: () => (shareBox.hidden ? null : { text: document.getElementById("share-text").textContent,
                                                link: document.getElementById("share-link").value }),
  // Sounds started and vibrations asked for since the page loaded, the sounds still
  // playing and the audio context's state ("none" before the first touch).
  // The effects still to render, the pieces computed, the slices they took and the
  // longest slice (ms, for the bench).
  effects: () => ({ left: effects.left(), pieces: effects.pieces, slices: effects.slices, longestMs: effects.longest }),
  sound: () => ({
    started: sound.started,
    vibrations: sound.vibrations,
    playing: sound.voices.size,
    state: sound.ctx ? sound.ctx.state : "none",
  }),
};
