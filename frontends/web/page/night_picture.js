// The picture of the night (the win panel's deel_avond). The core draws it into a draw
// list of its own, which stays in the game's memory until the page answers
// (tk_picture_done). The page draws those records as it draws every frame, into a canvas
// that is never shown, at the picture's own size, with bitmaps of its own made at that
// scale from a fresh copy of each drawing, so the screen's bitmaps and their budget stay
// as they are. The PNG goes to the phone's share sheet where that takes files and is
// downloaded otherwise; a share sheet that refuses (no touch left that allows it)
// downloads too, while one the player closed is left at that. The game is told what
// became of it (PictureOutcome in frontend.h) and says so under the panel.
import { core } from "./page.js";
import { images, loadWithRetries } from "./art.js";
import { tintedCopy } from "./bitmaps.js";
import { recordImages, drawRecordsOn } from "./draw.js";
import { downloadFile } from "./share.js";

// tapkeizer-avond-2027-01-04-2315.png, as the desktop names its file.
function pictureName() {
  const d = new Date(), two = (n) => String(n).padStart(2, "0");
  return "tapkeizer-avond-" + d.getFullYear() + "-" + two(d.getMonth() + 1) + "-" + two(d.getDate()) + "-" +
    two(d.getHours()) + two(d.getMinutes()) + ".png";
}

// Every drawing the records use, as a bitmap at its own size: "index:frame" -> a canvas,
// or null for one that cannot be had (drawn as nothing, as on the screen).
async function pictureArt(records, count) {
  const loads = new Map();
  for (const [index, frame] of recordImages(records, count)) {
    const info = images[index], key = index + ":" + frame;
    if (!info || frame < 0 || frame >= info.files.length || loads.has(key)) continue;
    loads.set(key, loadWithRetries(info.files[frame]).catch(() => null));
  }
  const art = new Map();
  for (const [key, load] of loads) {
    const svg = await load, info = images[Number(key.split(":")[0])];
    let c = null;
    if (svg) {
      c = document.createElement("canvas");
      c.width = Math.max(1, Math.ceil(info.width));
      c.height = Math.max(1, Math.ceil(info.height));
      c.getContext("2d").drawImage(svg, 0, 0, c.width, c.height);
    }
    art.set(key, c);
  }
  return art;
}

async function handOn(blob, name) {
  const file = new File([blob], name, { type: "image/png" });
  if (typeof navigator.share === "function" && typeof navigator.canShare === "function" &&
      navigator.canShare({ files: [file] })) {
    try {
      await navigator.share({ files: [file], title: "Tapkeizer" });
      return core.pictureOutcome.shared;
    } catch (e) {
      if (e && e.name === "AbortError") return core.pictureOutcome.notShared;
      console.warn("the share sheet refused the picture of the night (" + (e && e.name) + "); it is downloaded");
    }
  }
  downloadFile(blob, name);
  return core.pictureOutcome.downloaded;
}

export async function savePicture(records, count, texts, textBytes, points, width, height) {
  const name = pictureName();
  let outcome = core.pictureOutcome.failed;
  let art = new Map();
  try {
    art = await pictureArt(records, count);
    const picture = document.createElement("canvas");
    picture.width = width;
    picture.height = height;
    const bitmaps = (index, frame, r, g, b) => tintedCopy(art.get(index + ":" + frame) || null, r, g, b);
    drawRecordsOn(picture.getContext("2d", { alpha: false }), bitmaps, records, count, texts, textBytes, points);
    const blob = await new Promise((resolve) => picture.toBlob(resolve, "image/png"));
    picture.width = picture.height = 0;
    if (!blob) throw new Error("no PNG could be made of it");
    outcome = await handOn(blob, name);
  } catch (e) {
    console.warn("the picture of the night failed: " + (e && e.message));
  }
  for (const c of art.values()) if (c) c.width = c.height = 0; // their pixels go now
  Module.ccall("tk_picture_done", null, ["number", "string"], [outcome, name]);
}
