// The JavaScript half of the browser front end (main.cpp is the other), the page's
// first module: it hands the game its calls (window.tkWeb), checks that the game's
// script and WebAssembly are of this page's build, and loads them. The other modules
// do the work by duty: the stored files, the art and fonts, the bitmaps, drawing, the
// idle layers, input, the text prompt, sharing, the picture of the night, sound, the
// page's life; the test hook is one of its own.
import { canvas, showNotice } from "./page.js";
import { catalogs, pageText, say, screenLabel } from "./texts.js";
import { persist } from "./store.js";
import { artPack, startFrameArt, textWidth, lineHeight } from "./art.js";
import { begin, drawImage, drawText, drawCircle, drawRect, drawPolyline, pointsAt, present } from "./draw.js";
import { showPrompt, hidePrompt } from "./prompt.js";
import { shareHouse, offerFile, openHouseLink } from "./share.js";
import { savePicture } from "./night_picture.js";
import { sound } from "./sound.js";
import { idleLayers } from "./layers.js";
import { boot, showEnd, shownWhole, firstFrame, cornerButton, placeFullscreen } from "./life.js";
import "./hook.js";

window.tkWeb = {
  boot, persist, idleLayers, present(...frame) {
    if (present(...frame)) shownWhole();
  }, begin(s, ox, oy) {
    startFrameArt(); // a frame drawn call by call starts here
    begin(s, ox, oy);
  }, drawImage, drawText, drawCircle, drawRect, drawPolyline, pointsAt,
  showPrompt, hidePrompt, ended: showEnd, shareHouse, saveHouse: offerFile, openHouseLink, savePicture,
  sound: (cue) => sound.play(cue),
  silence: () => sound.silence(),
  volume: (gain) => sound.setVolume(gain),
  say, screenLabel, cornerButton, corner: placeFullscreen,
  vibrate: (pattern) => sound.vibrate(pattern),
  firstFrame, textWidth, lineHeight,
};

// The script and the WebAssembly must be of this page's build: parts of two builds
// (a cache that kept one of them) would stop at load with a LinkError that tells a
// player nothing. The id is written into the WebAssembly's data and into the script.
const BUILD_ID = "__BUILD_ID__";

function buildIdIn(bytes) {
  const marker = [...new TextEncoder().encode("tkbuild:")];
  const length = marker.length + 24;
  for (let i = bytes.indexOf(marker[0]); i >= 0 && i + length <= bytes.length; i = bytes.indexOf(marker[0], i + 1)) {
    if (marker.every((c, k) => bytes[i + k] === c)) return new TextDecoder().decode(bytes.subarray(i, i + length));
  }
  return null;
}

// Said before the game runs, so also in English for whoever does not read the first.
function partsMismatch() {
  canvas.style.visibility = "hidden"; // nothing will be drawn on it
  const own = pageText("page.parts_mismatch");
  const english = catalogs.en ? catalogs.en.page.parts_mismatch : "";
  showNotice(own === english ? own : own + " " + english);
}

window.Module = {
  canvas,
  print: (text) => console.log(text),
  printErr: (text) => console.warn(text),
  onAbort: (what) => showNotice(pageText("page.stopped").replace("{reason}", String(what))),
  instantiateWasm(imports, receive) {
    fetch("tapkeizer.wasm")
      .then((r) => {
        if (!r.ok) throw new Error("cannot load tapkeizer.wasm (" + r.status + ")");
        return r.arrayBuffer();
      })
      .then((buffer) => {
        const id = buildIdIn(new Uint8Array(buffer));
        if (id !== BUILD_ID || Module.tkBuildId !== BUILD_ID) {
          console.warn("tapkeizer: page " + BUILD_ID + ", script " + Module.tkBuildId + ", WebAssembly " + id);
          partsMismatch();
          return;
        }
        return WebAssembly.instantiate(buffer, imports).then((r) => receive(r.instance, r.module));
      })
      .catch((e) => showNotice(pageText("page.stopped").replace("{reason}", String(e && e.message ? e.message : e))));
    return {};
  },
};
// The art's file is taken in (and read) while the game's script and WebAssembly load.
artPack().catch(() => {});
const script = document.createElement("script");
script.src = "tapkeizer.js";
document.body.appendChild(script);
