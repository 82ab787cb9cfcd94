// The art and the fonts: each drawing loaded when a frame first needs it (and given up
// after a few tries), the fonts' faces loaded and measured.

// Per manifest entry: {files, frames: [Image, or null until it is loaded], width, height,
// originX, originY}.
export let images = [];
export let fonts = []; // per font role: {css, ascent, descent}
const measure = document.createElement("canvas").getContext("2d");

// The art comes as one file (img/art.json: each drawing by its file name), fetched
// once while the game loads and kept as text, which is small; a drawing is decoded from
// it when a bitmap is to be made and let go once the bitmap is there. A pack that
// fails to come is asked for again at the next image.
let artPackPromise = null;
export function artPack() {
  if (!artPackPromise) {
    artPackPromise = fetch("img/art.json")
      .then((r) => {
        if (!r.ok) throw new Error("cannot load img/art.json (" + r.status + ")");
        return r.json();
      })
      .catch((e) => {
        artPackPromise = null;
        throw e;
      });
  }
  return artPackPromise;
}

function loadImage(file) {
  return artPack().then((pack) => new Promise((resolve, reject) => {
    const fail = () => reject(new Error("cannot load the image img/" + file));
    if (typeof pack[file] !== "string") return fail();
    const url = URL.createObjectURL(new Blob([pack[file]], { type: "image/svg+xml" }));
    const img = new Image();
    img.decoding = "async";
    img.onload = () => {
      URL.revokeObjectURL(url);
      resolve(img);
    };
    img.onerror = () => {
      URL.revokeObjectURL(url);
      fail();
    };
    img.src = url;
  }), () => {
    throw new Error("cannot load the image img/" + file);
  });
}

// Once a frame's bitmap is made its drawing is let go (an SVG document of its own in
// the renderer, hundreds of nodes for some): a bitmap made again (another scale, one
// let go for the budget) decodes it anew from the pack.
export let sourcesLetGo = 0;
export function letSourceGo(index, frame) {
  if (!images[index].frames[frame]) return;
  images[index].frames[frame] = null;
  loading.delete(index + ":" + frame);
  ++sourcesLetGo;
}

// The art is loaded as it is needed, not before the first frame: a frame that meets an
// image not loaded yet asks for it and is drawn again, whole, once every image it asked
// for is in (until then the loading picture stays up, or the frame before stays shown).
// The queue of bitmaps loads the others ahead of use.
export function takeManifest(manifest) {
  images = manifest.map((m) => ({ ...m, files: m.frames, frames: m.frames.map(() => null) }));
}

const loading = new Map(); // "index:frame" -> the promise of its Image
export let artMissing = false; // the frame being drawn met an image not loaded yet
// A frame starts: it has not met an image that is not loaded yet.
export function startFrameArt() {
  artMissing = false;
}
let redrawAsked = false;

// A picture that fails to load (not in the art, a dropped connection) is asked for
// again a few times, each pause twice the one before; then it is drawn as nothing, and
// said once on the console. The frames go on meanwhile: a frame never waits for art.
const ART_TRIES = 4, ART_RETRY_MS = 250;
const artGone = new Set(); // "index:frame" of the pictures given up
export let artGoneCount = 0; // for the tests

export function loadWithRetries(file) {
  return new Promise((resolve, reject) => {
    let tries = 0;
    const attempt = () =>
      loadImage(file).then(resolve, (e) => {
        if (++tries >= ART_TRIES) return reject(e);
        setTimeout(attempt, ART_RETRY_MS * 2 ** (tries - 1));
      });
    attempt();
  });
}

export function loadFrame(index, frame) {
  const key = index + ":" + frame;
  let p = loading.get(key);
  if (!p) {
    p = loadWithRetries(images[index].files[frame]).then((img) => {
      images[index].frames[frame] = img;
      return img;
    });
    p.catch((e) => {
      artGone.add(key);
      ++artGoneCount;
      console.error(e.message + " after " + ART_TRIES + " tries; it is drawn as nothing");
    });
    loading.set(key, p);
  }
  return p;
}

export function artMissed(index, frame) {
  if (artGone.has(index + ":" + frame)) return; // given up: nothing to draw, nothing to wait for
  artMissing = true;
  loadFrame(index, frame);
  if (redrawAsked) return;
  redrawAsked = true;
  // Drawn again once the images asked for in this frame are in or given up, in a task
  // of its own: never straight away from a settled promise, which would draw, miss and
  // ask again in one chain of microtasks without ever letting the page paint or answer.
  Promise.allSettled([...loading.values()]).then(() => nextTask(() => {
    redrawAsked = false;
    Module._tk_redraw(1);
  }));
}

// A task after the ones waiting now, input and painting among them. A message, not a
// timer or an animation frame: a page whose clock is held (a test's) still gets it.
const taskChannel = new MessageChannel();
const tasks = [];
taskChannel.port1.onmessage = () => tasks.shift()();
function nextTask(f) {
  tasks.push(f);
  taskChannel.port2.postMessage(0);
}

export async function loadFonts(roles) {
  const faces = new Map();
  for (const r of roles) {
    // The page's fonts are the role's files cut down to their Latin letters, as WOFF2.
    const file = r.file.replace(/\.(?:otf|ttf)$/, ".woff2");
    if (!faces.has(r.family)) faces.set(r.family, new FontFace(r.family, "url(fonts/" + file + ")"));
  }
  for (const face of await Promise.all([...faces.values()].map((f) => f.load()))) document.fonts.add(face);
  fonts = roles.map((r) => {
    const css = r.size + 'px "' + r.family + '", sans-serif';
    measure.font = css;
    const m = measure.measureText("Hg");
    return { css, family: r.family, size: r.size, ascent: m.fontBoundingBoxAscent, descent: m.fontBoundingBoxDescent };
  });
}

// The CSS font of a run of text: size is a factor on the role's size.
export function runFont(f, size) {
  return !(size > 0) || size === 1 ? f.css : f.size * size + 'px "' + f.family + '", sans-serif';
}

export function textWidth(role, text, face, size, rtl) {
  const f = fonts[role];
  if (!f) return 0;
  measure.font = runFont(f, size > 0 ? size : 1);
  measure.direction = rtl ? "rtl" : "ltr";
  const w = measure.measureText(text).width;
  measure.direction = "ltr";
  return w;
}

export function lineHeight(role) {
  const f = fonts[role];
  return f ? f.ascent + f.descent : 0;
}
