// The text prompt: a name or a card's text typed in, answered to the game.
import { touch } from "./page.js";
import { applyLanguage } from "./texts.js";

const promptBox = document.getElementById("prompt");
const promptCaption = document.getElementById("prompt-caption");
const promptInput = document.getElementById("prompt-input");
let promptId = 0;

// A prompt opens on a touch's release, and the browser follows that touch with its
// compatibility mouse events and a click at the same spot, which would land on the
// prompt's Cancel (or OK) and close it at once. For a moment after a touch opened it,
// the prompt ignores them; a real tap on its buttons comes later than that.
const TOUCH_ECHO_MS = 500;
let promptDeafUntil = 0;
for (const type of ["mousedown", "mouseup", "click", "dblclick"])
  promptBox.addEventListener(
    type,
    (e) => {
      if (performance.now() >= promptDeafUntil) return;
      e.preventDefault(); // no focus taken from the input, no form sent
      e.stopPropagation();
    },
    true
  );

export function promptOpen() {
  return promptId !== 0;
}

export function showPrompt(id, caption, text, insert) {
  promptId = id;
  applyLanguage();
  const insertButton = document.getElementById("prompt-insert");
  insertButton.hidden = !insert;
  insertButton.textContent = "+ " + (insert || "");
  insertButton.dataset.insert = insert || "";
  promptCaption.textContent = caption;
  promptInput.value = text;
  const now = performance.now();
  promptDeafUntil = now - touch.lastRelease < 100 ? now + TOUCH_ECHO_MS : 0;
  promptBox.hidden = false;
  promptInput.focus(); // within the tap's handler, so a phone shows its keyboard
  promptInput.select();
}

export function hidePrompt() {
  promptId = 0;
  promptBox.hidden = true;
  promptInput.blur();
}

function answerPrompt(accepted) {
  if (!promptOpen()) return;
  const id = promptId;
  hidePrompt();
  Module.ccall("tk_answer", null, ["number", "number", "string"], [id, accepted ? 1 : 0, promptInput.value]);
}

export function cancelPrompt() {
  answerPrompt(false);
}

document.getElementById("prompt-form").addEventListener("submit", (e) => {
  e.preventDefault();
  answerPrompt(true);
});
document.getElementById("prompt-cancel").addEventListener("click", () => answerPrompt(false));
// The placeholder goes in at the caret, and the caret stays after it.
document.getElementById("prompt-insert").addEventListener("click", (e) => {
  const insert = e.currentTarget.dataset.insert || "";
  const from = promptInput.selectionStart ?? promptInput.value.length;
  const to = promptInput.selectionEnd ?? from;
  promptInput.setRangeText(insert, from, to, "end");
  promptInput.focus();
});
promptBox.addEventListener("keydown", (e) => {
  if (e.key === "Escape") {
    e.preventDefault();
    answerPrompt(false);
  }
  e.stopPropagation(); // keys typed here never reach the game
});
promptBox.addEventListener("keyup", (e) => e.stopPropagation());
