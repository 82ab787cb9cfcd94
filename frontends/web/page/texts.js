// The page's words: its strings in the language in force, and what the game says to a
// screen reader.
import { game } from "./page.js";

// The page's own strings come from the game's catalogs (staged into the page as
// window.tkTexts): those of the language in force, Dutch before the game has started
// and for a number without a catalog. <html lang> follows.
export const catalogs = window.tkTexts || {};
let shownLanguage = null;

function catalogOf(taal) {
  for (const code of Object.keys(catalogs)) if (Math.abs(catalogs[code].taal - taal) <= 1e-5) return catalogs[code];
  return catalogs.nl;
}

function inForce() {
  return game.started ? catalogOf(Module._tk_language()) : catalogs.nl;
}

export function pageText(place) {
  let t = inForce();
  for (const part of place.split(".")) t = t && t[part];
  return typeof t === "string" ? t : "";
}

// Fills every element that names its text; the turn screen's second line is the
// English one, for whoever does not read the first.
export function applyLanguage() {
  const c = inForce();
  if (c === shownLanguage) return;
  shownLanguage = c;
  document.documentElement.lang = c.language;
  for (const el of document.querySelectorAll("[data-text]")) {
    if (el.hasAttribute("data-second")) {
      el.textContent = catalogs.en && c !== catalogs.en ? catalogs.en.page.turn : "";
      el.hidden = !el.textContent;
    } else {
      el.textContent = pageText(el.dataset.text);
    }
  }
  for (const el of document.querySelectorAll("[data-label]")) el.setAttribute("aria-label", pageText(el.dataset.label));
}

// What just happened, for a screen reader: each of the game's words goes into the polite
// live region as a line of its own, so the same words are said again and words that
// come close together (a throw and what its square did, handed over in one go by a busy
// page) are all said, none put in the place of another before it was read. The last few
// lines stay. The screen's name goes onto the canvas.
const LINES_KEPT = 4;

export function say(text) {
  const region = document.getElementById("spoken");
  const line = document.createElement("p");
  line.textContent = text;
  region.append(line);
  while (region.childElementCount > LINES_KEPT) region.firstElementChild.remove();
}
export function screenLabel(label) {
  document.getElementById("game").setAttribute("aria-label", label);
}

