// What every part of the page shares: the address's options, the game's canvas, whether
// the game runs, and the notice line. The game itself is window.Module, Emscripten's
// (app.js makes it).

export const params = new URLSearchParams(location.search);
export const canvas = document.getElementById("game");

// The core's names for the numbers the page trades with it (pointer phases, keys, a link's
// problems, a write's outcome, an effect's step), and what the page would otherwise write
// again (the files the game keeps, storedFiles; a house-cards link's marker and limits,
// link), handed over when the game boots: the page reads each by its name and never
// writes one by hand.
export const core = {};

// started: the game runs (its first frame may not be up yet); ended: it has quit.
export const game = { started: false, ended: false };

// When a finger or pen last let go of the canvas: the input writes it, the prompt reads it.
export const touch = { lastRelease: -Infinity };

export function showNotice(text) {
  const n = document.getElementById("notice");
  n.textContent = text;
  n.hidden = false;
}
