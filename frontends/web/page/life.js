// The page's life: the start, the wake lock, fullscreen and its button's corner, the
// end, the page hidden or closed, and the service worker for playing offline.
import { params, canvas, game, core, showNotice } from "./page.js";
import { pageText, applyLanguage } from "./texts.js";
import { store, loadStoredFiles, sayNotOwner } from "./store.js";
import { artMissing, takeManifest, loadFonts } from "./art.js";
import { setLayout, fitCanvas } from "./draw.js";
import { guardHistory } from "./input.js";
import { openHouseLink } from "./share.js";
import { sound, effects } from "./sound.js";

let wakeLock = null;

async function keepAwake() {
  if (!navigator.wakeLock || document.visibilityState !== "visible" || game.ended) return;
  if (wakeLock && !wakeLock.released) return; // still held; the browser lets go of it when the page hides
  try {
    wakeLock = await navigator.wakeLock.request("screen");
  } catch {
    wakeLock = null; // refused (battery saver, no user gesture yet): the screen may sleep
  }
}

export function showEnd() {
  game.ended = true;
  if (wakeLock) wakeLock.release().catch(() => {});
  applyLanguage();
  document.getElementById("end-text").textContent = pageText("page.end");
  document.getElementById("end-again").textContent = pageText("page.again");
  document.getElementById("end").hidden = false;
}

// The full-screen button stands in the corner the game gives it, clear of every
// control on the screen shown (in a letterbox bar, or over the picture where a corner
// is free), and hides where no corner is free. Its size and distance from the edges
// come from the style sheet; the game gets them in the canvas's device pixels.
const fullscreenButton = document.getElementById("fullscreen");
let updateFullscreen = () => {};

export function cornerButton() {
  const style = getComputedStyle(fullscreenButton);
  const devicePerCss = canvas.width / Math.max(1, window.innerWidth);
  return { side: parseFloat(style.width) * devicePerCss, margin: parseFloat(style.getPropertyValue("--edge")) * devicePerCss };
}

// The corner by the game's name for it, which the style sheet places.
export function placeFullscreen(corner) {
  fullscreenButton.dataset.corner = Object.keys(core.corner).find((name) => core.corner[name] === corner) || "none";
  updateFullscreen();
}

function offerFullscreen() {
  const button = fullscreenButton;
  const el = document.documentElement;
  if (!el.requestFullscreen) return;
  updateFullscreen = () =>
    (button.hidden = (button.dataset.corner || "none") === "none" || !!document.fullscreenElement || matchMedia("(display-mode: fullscreen)").matches);
  button.addEventListener("click", async () => {
    try {
      await el.requestFullscreen({ navigationUI: "hide" });
      if (screen.orientation && screen.orientation.lock) await screen.orientation.lock("landscape").catch(() => {});
    } catch {}
    keepAwake();
  });
  document.addEventListener("fullscreenchange", updateFullscreen);
  updateFullscreen();
}

export let firstFrameAt = null;
let firstWanted = false;

// A frame drawn with all of its art: the first one takes the loading picture away.
export function shownWhole() {
  if (!firstWanted || firstFrameAt !== null) return;
  firstFrameAt = performance.now();
  document.getElementById("loading").hidden = true;
  // The effects are rendered in idle slices once the first picture is up.
  effects.start();
  installOffline();
}

// The game has drawn its first frame; it counts as shown once it was drawn with all
// of its art.
export function firstFrame() {
  firstWanted = true;
  if (!artMissing) shownWhole();
}

export async function boot(manifest, roles, recordLayout, names) {
  Object.assign(core, names);
  setLayout(recordLayout);
  fitCanvas();
  try {
    takeManifest(manifest);
    await Promise.all([loadFonts(roles), loadStoredFiles()]);
  } catch (e) {
    console.error(String(e && e.message ? e.message : e));
    showNotice(String(e && e.message ? e.message : e));
    return;
  }
  const seed = params.has("seed") ? Number(params.get("seed")) : -1;
  game.started = true;
  const system = systemPrefs();
  if (params.get("layers") === "off") Module._tk_idle_layers(0); // the canvas draws everything
  Module.ccall("tk_start", null, ["number", "number", "string", "string", "number"],
               [Number.isFinite(seed) ? seed : -1, params.get("draw") === "calls" ? 1 : 0, params.get("screen") || "",
                system.languages, system.reducedMotion]);
  applyLanguage();
  fitCanvas();
  // An opened link of house cards: the address loses its fragment (a reload does not ask
  // again) and the cards are offered.
  const takeLink = () => {
    if (!location.hash.startsWith(core.link.marker)) return;
    const link = location.hash;
    history.replaceState(history.state, "", location.pathname + location.search);
    openHouseLink(link);
  };
  takeLink();
  window.addEventListener("hashchange", takeLink); // a link pasted into the open tab's address
  guardHistory();
  keepAwake();
  if (!store.db) {
    showNotice(pageText("page.no_storage"));
  } else if (!store.owner) {
    sayNotOwner();
  }
}

// What the browser says of its user, for the settings not chosen yet: the languages in
// order of preference (one a line) and whether less motion is asked for.
function systemPrefs() {
  const languages = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language || ""];
  const calm = window.matchMedia ? window.matchMedia("(prefers-reduced-motion: reduce)").matches : false;
  return { languages: Array.from(languages).join("\n"), reducedMotion: calm ? 1 : 0 };
}

window.addEventListener("resize", fitCanvas);
window.addEventListener("orientationchange", fitCanvas);
document.addEventListener("visibilitychange", keepAwake);
document.addEventListener("visibilitychange", () => sound.hidden());
// A page hidden or closed may be discarded without another frame: the running game is
// kept now (before the storage's lease is let go on the way out).
const keepGame = () => {
  if (game.started && !game.ended) Module._tk_keep();
};
document.addEventListener("visibilitychange", () => {
  if (document.visibilityState === "hidden") keepGame();
});
window.addEventListener("pagehide", keepGame, true);
// The first touch or key starts the sound (and a later one resumes it).
for (const type of ["pointerdown", "keydown", "touchend"]) window.addEventListener(type, () => sound.unlock(), true);
document.getElementById("end-again").addEventListener("click", () => location.reload());
offerFullscreen();

// The service worker is registered once the first frame is up: its install then takes
// what the page has fetched from the HTTP cache instead of a second download competing
// with the first.
let offlineAsked = false;
function installOffline() {
  if (offlineAsked || !("serviceWorker" in navigator) || params.get("sw") === "off") return;
  offlineAsked = true;
  navigator.serviceWorker.register("sw.js").catch(() => {});
}

