// The JavaScript half of the browser front end (main.cpp is the other): drawing on the
// canvas, pointer and key input, the text prompt, the stored files in IndexedDB, the
// service worker, the wake lock and fullscreen. Loads everything the first frame needs
// before the game starts.
"use strict";

(function () {
  const params = new URLSearchParams(location.search);
  const canvas = document.getElementById("game");
  let ctx = canvas.getContext("2d", { alpha: false }); // the kept layer's while it is drawn
  const measure = document.createElement("canvas").getContext("2d");
  const DATA_DIR = "/data";
  const FILES = ["data.ini", "pauze.dat", "kaarten.json", "stats.json"];
  const BACKDROP = "rgb(20,12,8)"; // the letterbox bars, as on the desktop

  // Per manifest entry: {files, frames: [Image, or null until it is loaded], width, height,
  // originX, originY}.
  let images = [];
  let fonts = []; // per font role: {css, ascent, descent}
  let layout = null; // the draw record's field offsets
  let tinted = new Map(); // image, frame and tint -> a bitmap at the current scale
  let tintedScale = 0;
  let started = false;

  // ---- Stored files ------------------------------------------------------------------
  // Each file is one record of its own, each write its own transaction: after a reload
  // the old or the new file is there, never a mix. One tab owns the files; another one
  // plays but does not write, and says so.
  //
  // The owner holds a Web Lock for the page's life. Where there are no Web Locks (an
  // insecure page, an older browser) it holds a lease instead: a record in the same
  // store, taken, renewed and checked in readwrite transactions, which IndexedDB runs one
  // at a time, so two tabs never both hold it. Every write checks the lease in its own
  // transaction, so a tab whose lease went to another (it slept past its end) writes
  // nothing. A tab that finds the lease taken asks the holder on a BroadcastChannel; a
  // holder that does not answer is gone (closed, crashed) and its lease is taken over.
  // The holder is given 1.5 s to answer: a slow phone still making its bitmaps can take
  // longer than a few hundred milliseconds to get to the question.
  const LEASE = "owner.lease";
  const LEASE_MS = 6000, RENEW_MS = 2000, ANSWER_MS = 1500;
  const tabId = Math.random().toString(36).slice(2) + Date.now().toString(36);
  const channel = typeof BroadcastChannel === "function" ? new BroadcastChannel("tapkeizer-files") : null;

  const store = {
    db: null,
    owner: false,
    leased: false, // owning by the lease, not by a Web Lock
    open() {
      return new Promise((resolve) => {
        let request;
        try {
          request = indexedDB.open("tapkeizer", 1);
        } catch (e) {
          resolve(null);
          return;
        }
        request.onupgradeneeded = () => request.result.createObjectStore("files");
        request.onsuccess = () => resolve(request.result);
        request.onerror = () => resolve(null);
        request.onblocked = () => resolve(null);
      });
    },
    read(name) {
      return new Promise((resolve) => {
        try {
          const get = this.db.transaction("files", "readonly").objectStore("files").get(name);
          get.onsuccess = () => resolve(get.result instanceof ArrayBuffer ? new Uint8Array(get.result) : null);
          get.onerror = () => resolve(null);
        } catch (e) {
          resolve(null);
        }
      });
    },
    // One readwrite transaction that first looks at the lease. mayTake(lease) says
    // whether this tab holds it or may take it; if so the lease is renewed and work(files)
    // runs in the same transaction. Resolves whether it all was kept.
    leaseTransaction(mayTake, work) {
      return new Promise((resolve) => {
        try {
          const tx = this.db.transaction("files", "readwrite", { durability: "strict" });
          const files = tx.objectStore("files");
          const get = files.get(LEASE);
          get.onsuccess = () => {
            if (!mayTake(get.result)) {
              tx.abort();
              return;
            }
            files.put({ tab: tabId, until: Date.now() + LEASE_MS }, LEASE);
            if (work) work(files);
          };
          tx.oncomplete = () => resolve(true);
          tx.onerror = () => resolve(false);
          tx.onabort = () => resolve(false);
        } catch (e) {
          resolve(false);
        }
      });
    },
    ours(lease) {
      return !lease || lease.tab === tabId || !(lease.until > Date.now());
    },
    write(name, bytes) {
      if (!this.db || !this.owner) return Promise.resolve(false);
      if (this.leased) {
        return this.leaseTransaction((lease) => this.ours(lease), (files) => files.put(bytes.slice().buffer, name))
          .then((kept) => kept || this.checkLease().then(() => false));
      }
      return new Promise((resolve) => {
        try {
          const tx = this.db.transaction("files", "readwrite", { durability: "strict" });
          tx.objectStore("files").put(bytes.slice().buffer, name);
          tx.oncomplete = () => resolve(true);
          tx.onerror = () => resolve(false);
          tx.onabort = () => resolve(false);
        } catch (e) {
          resolve(false); // a refused quota, a closed database
        }
      });
    },
    // A write failed: was it because the lease went to another tab? Then this tab
    // stops writing and says so.
    async checkLease() {
      const lease = await new Promise((resolve) => {
        try {
          const get = this.db.transaction("files", "readonly").objectStore("files").get(LEASE);
          get.onsuccess = () => resolve(get.result);
          get.onerror = () => resolve(null);
        } catch (e) {
          resolve(null);
        }
      });
      if (this.ours(lease)) return;
      this.owner = false;
      if (started) sayNotOwner();
    },
    // Web Locks: the lock is held for the page's life. A reload may find the old page
    // still holding it for a moment, so it is asked for a few times.
    async claim() {
      if (!navigator.locks) return this.claimLease();
      for (let attempt = 0; attempt < 6; ++attempt) {
        const got = await new Promise((resolve) => {
          navigator.locks
            .request("tapkeizer-files", { ifAvailable: true }, (lock) => {
              resolve(!!lock);
              return lock ? new Promise(() => {}) : undefined;
            })
            .catch(() => resolve(false));
        });
        if (got) return true;
        await new Promise((r) => setTimeout(r, 150));
      }
      return false;
    },
    async claimLease() {
      if (!this.db) return false;
      let holder = null;
      if (await this.leaseTransaction((lease) => {
        holder = lease ? lease.tab : null;
        return this.ours(lease);
      })) return this.holdLease();
      // Taken: is its holder still there?
      const answered = await new Promise((resolve) => {
        if (!channel) return resolve(true);
        const timer = setTimeout(() => {
          channel.removeEventListener("message", heard);
          resolve(false);
        }, ANSWER_MS);
        const heard = (e) => {
          if (!e.data || e.data.owner !== holder) return;
          clearTimeout(timer);
          channel.removeEventListener("message", heard);
          resolve(true);
        };
        channel.addEventListener("message", heard);
        channel.postMessage({ ask: true });
      });
      if (answered) return false;
      const taken = await this.leaseTransaction((lease) => this.ours(lease) || (lease && lease.tab === holder));
      return taken ? this.holdLease() : false;
    },
    holdLease() {
      this.leased = true;
      if (channel) channel.addEventListener("message", (e) => {
        if (e.data && e.data.ask && this.owner) channel.postMessage({ owner: tabId });
      });
      const renew = setInterval(async () => {
        if (!this.owner) return clearInterval(renew);
        if (!(await this.leaseTransaction((lease) => this.ours(lease)))) await this.checkLease();
      }, RENEW_MS);
      // A tab that goes lets go of its lease, so the page that replaces it takes it at once.
      window.addEventListener("pagehide", () => {
        if (!this.owner) return;
        try {
          const tx = this.db.transaction("files", "readwrite");
          const files = tx.objectStore("files");
          const get = files.get(LEASE);
          get.onsuccess = () => {
            if (get.result && get.result.tab === tabId) files.delete(LEASE);
          };
        } catch (e) {}
      });
      return true;
    },
  };

  // Read while the game itself is still loading; put in its folder once it is there.
  const storedFiles = (async () => {
    store.db = await store.open();
    store.owner = !!store.db && (await store.claim());
    const found = {};
    if (store.db) for (const name of FILES) found[name] = await store.read(name);
    return found;
  })();

  async function loadStoredFiles() {
    const found = await storedFiles;
    try {
      Module.FS.mkdir(DATA_DIR);
    } catch (e) {}
    for (const name of FILES) if (found[name]) Module.FS.writeFile(DATA_DIR + "/" + name, found[name]);
  }

  // ---- Art and fonts -------------------------------------------------------------------
  // The art comes as one file (img/art.json: each drawing by its file name), fetched
  // once while the game loads and kept as text, which is small; a drawing is decoded from
  // it when a bitmap is to be made and let go once the bitmap is there. A pack that
  // fails to come is asked for again at the next image.
  let artPackPromise = null;
  function artPack() {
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
  let sourcesLetGo = 0;
  function letSourceGo(index, frame) {
    if (!images[index].frames[frame]) return;
    images[index].frames[frame] = null;
    loading.delete(index + ":" + frame);
    ++sourcesLetGo;
  }

  // The art is loaded as it is needed, not before the first frame: a frame that meets an
  // image not loaded yet asks for it and is drawn again, whole, once every image it asked
  // for is in (until then the loading picture stays up, or the frame before stays shown).
  // The queue of bitmaps loads the others ahead of use.
  function takeManifest(manifest) {
    images = manifest.map((m) => ({ ...m, files: m.frames, frames: m.frames.map(() => null) }));
  }

  const loading = new Map(); // "index:frame" -> the promise of its Image
  let artMissing = false; // the frame being drawn met an image not loaded yet
  let redrawAsked = false;

  // A picture that fails to load (not in the art, a dropped connection) is asked for
  // again a few times, each pause twice the one before; then it is drawn as nothing, and
  // said once on the console. The frames go on meanwhile: a frame never waits for art.
  const ART_TRIES = 4, ART_RETRY_MS = 250;
  const artGone = new Set(); // "index:frame" of the pictures given up
  let artGoneCount = 0; // for the tests

  function loadWithRetries(file) {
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

  function loadFrame(index, frame) {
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

  function artMissed(index, frame) {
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

  async function loadFonts(roles) {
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

  // ---- Drawing ---------------------------------------------------------------------------
  let scale = 1;

  function rgb(r, g, b) {
    return "rgb(" + r + "," + g + "," + b + ")";
  }

  function begin(s, ox, oy) {
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = 1;
    ctx.fillStyle = BACKDROP;
    ctx.fillRect(0, 0, canvas.width, canvas.height);
    ctx.setTransform(s, 0, 0, s, ox, oy);
    scale = s;
  }

  // An image frame rasterised at the size it is shown, as the desktop does: drawing a
  // bitmap is many times cheaper than drawing the SVG again in every frame, so a frame
  // never draws an SVG itself. A tint multiplies the colours, as SDL's colour modulation
  // does on the desktop. Bitmaps are made on the main thread (Chromium decodes an SVG
  // only there): at first use when a frame needs one, and ahead of use from a queue
  // that is worked through in slices of a few milliseconds, when the page is idle or
  // after a short wait at the latest, so it always moves on. The queue holds the other
  // frames of what is on screen first, then every other image. The bitmaps are made
  // again when the scale changes.
  const SLICE_MS = 4;
  const SLICE_WAIT_MS = 50;
  let toRasterise = []; // [key, index, frame], the next one last
  let sliceAsked = false;
  let queueLoads = 0; // images of the queue still loading
  const QUEUE_LOADS = 8;

  // The bitmaps are held within a budget: the queue makes no more once they fill it, and
  // after a frame those not drawn for a while are let go, least recently drawn first, until
  // they fit again (a screen's own are drawn every frame or with its kept layer, so they
  // stay). An image let go is made again when it is next drawn. Every image as a bitmap
  // would take about 135 MB on a phone, and the renderer's memory grows by about twice
  // what its bitmaps hold; the budget keeps it near what the screen it shows needs.
  let bitmapBudget = 32 * 1048576; // the tests make it smaller
  const KEEP_FRAMES = 60; // a bitmap drawn within this many frames is never let go
  let bitmapBytes = 0;
  let bitmapsLetGo = 0;
  const lastDrawn = new Map(); // key -> the frame it was last drawn in (drawn.frames)

  function keepBitmap(key, c) {
    tinted.set(key, c);
    bitmapBytes += c.width * c.height * 4;
  }

  function trimBitmaps() {
    if (bitmapBytes <= bitmapBudget) return;
    const old = [...tinted.keys()].filter((k) => (lastDrawn.get(k) || 0) < drawn.frames - KEEP_FRAMES)
      .sort((a, b) => (lastDrawn.get(a) || 0) - (lastDrawn.get(b) || 0));
    for (const k of old) {
      if (bitmapBytes <= bitmapBudget) break;
      const c = tinted.get(k);
      bitmapBytes -= c.width * c.height * 4;
      c.width = c.height = 0; // its pixels go now, not at the next collection
      tinted.delete(k);
      lastDrawn.delete(k);
      ++bitmapsLetGo;
    }
  }

  // A bitmap of an image frame at the current scale, made from its SVG. A tinted bitmap
  // is made from the plain one, which is cheaper than drawing the SVG again.
  function plainBitmap(index, frame) {
    const key = plainKey(index, frame);
    let c = tinted.get(key);
    if (c) return c;
    const info = images[index];
    const svg = info.frames[frame];
    if (!svg) return null;
    c = document.createElement("canvas");
    c.width = Math.max(1, Math.ceil(info.width * scale));
    c.height = Math.max(1, Math.ceil(info.height * scale));
    c.getContext("2d").drawImage(svg, 0, 0, c.width, c.height);
    keepBitmap(key, c);
    letSourceGo(index, frame);
    return c;
  }

  function rasterise(index, frame, r, g, b) {
    const plain = plainBitmap(index, frame);
    if (!plain || (r === 255 && g === 255 && b === 255)) return plain;
    const c = document.createElement("canvas");
    c.width = plain.width;
    c.height = plain.height;
    const t = c.getContext("2d");
    t.drawImage(plain, 0, 0);
    t.globalCompositeOperation = "multiply";
    t.fillStyle = rgb(r, g, b);
    t.fillRect(0, 0, c.width, c.height);
    t.globalCompositeOperation = "destination-in";
    t.drawImage(plain, 0, 0);
    return c;
  }

  const plainKey = (index, frame) => index * 4096 + frame + ":255,255,255";

  // Every untinted image frame, those of the images on screen first.
  function queueAll(onScreen) {
    const first = [], rest = [];
    images.forEach((info, index) =>
      info.frames.forEach((f, frame) =>
        (onScreen.has(index) ? first : rest).push([plainKey(index, frame), index, frame, onScreen.has(index)])));
    // The others smallest first: the most of them within the budget.
    const area = (q) => images[q[1]].width * images[q[1]].height;
    rest.sort((a, b) => area(b) - area(a));
    toRasterise = rest.concat(first.reverse()).filter((q) => !tinted.has(q[0]));
    onScreen.clear();
    askSlice();
  }

  function askSlice() {
    if (sliceAsked || !toRasterise.length) return;
    sliceAsked = true;
    // The frames of what is on screen are made soon whatever else runs; the others only
    // while the page has nothing else to do, so they never hold up the game's timer.
    const soon = toRasterise[toRasterise.length - 1][3];
    if (window.requestIdleCallback) requestIdleCallback(slice, soon ? { timeout: SLICE_WAIT_MS } : {});
    else setTimeout(() => slice(null), SLICE_WAIT_MS);
  }

  // At least one bitmap a slice, then more while the slice lasts.
  function slice(deadline) {
    sliceAsked = false;
    const t0 = performance.now();
    do {
      if (!toRasterise.length) break; // emptied by a new scale since the slice was asked for
      if (!toRasterise[toRasterise.length - 1][3] && deadline && deadline.didTimeout) break; // only when idle
      const [key, index, frame, soon] = toRasterise.pop();
      if (tinted.has(key)) {
        letSourceGo(index, frame); // made meanwhile: a load of the queue's came in late
        continue;
      }
      const info = images[index];
      if (bitmapBytes + Math.ceil(info.width * scale) * Math.ceil(info.height * scale) * 4 > bitmapBudget) {
        // Full: the rest is made when it is drawn, and what was loaded for it goes.
        for (const [, i, f] of [[key, index, frame], ...toRasterise]) letSourceGo(i, f);
        toRasterise = [];
        break;
      }
      if (!images[index].frames[frame]) {
        // Loaded first, and made in a later slice; a few at a time, so no more drawings
        // are decoded than the budget will take.
        const job = [key, index, frame, soon];
        if (queueLoads >= QUEUE_LOADS) {
          toRasterise.push(job);
          return; // a load that comes in asks for the next slice
        }
        ++queueLoads;
        loadFrame(index, frame).then(() => {
          --queueLoads;
          toRasterise.push(job);
          askSlice();
        }, () => --queueLoads);
        continue;
      }
      plainBitmap(index, frame);
    } while (toRasterise.length && performance.now() - t0 < SLICE_MS &&
             (!deadline || deadline.didTimeout || deadline.timeRemaining() > 1));
    askSlice();
  }

  function frameBitmap(index, frame, r, g, b) {
    if (tintedScale !== scale) {
      for (const c of tinted.values()) c.width = c.height = 0; // their pixels go now
      tinted = new Map();
      bitmapBytes = 0;
      lastDrawn.clear();
      toRasterise = [];
      tintedScale = scale;
      queueSoon = true;
    }
    const key = index * 4096 + frame + ":" + r + "," + g + "," + b;
    lastDrawn.set(key, drawn.frames);
    if (r !== 255 || g !== 255 || b !== 255) lastDrawn.set(plainKey(index, frame), drawn.frames);
    let c = tinted.get(key);
    if (c) return c;
    c = rasterise(index, frame, r, g, b);
    if (c && c !== tinted.get(key)) keepBitmap(key, c);
    return c;
  }

  // After a frame at a new scale: the queue starts over, what it shows first.
  let queueSoon = false;
  function queueAfterFrame(onScreen) {
    if (!queueSoon) return;
    queueSoon = false;
    queueAll(onScreen);
  }

  function drawImage(index, frame, x, y, sx, sy, angle, r, g, b, alpha) {
    const info = images[index];
    if (!info || frame < 0 || frame >= info.frames.length || !(alpha > 0)) return;
    const w = info.width * Math.abs(sx), h = info.height * Math.abs(sy);
    const left = -info.originX * Math.abs(sx), top = -info.originY * Math.abs(sy);
    ctx.save();
    ctx.globalAlpha = Math.min(1, alpha);
    ctx.translate(x, y);
    if (angle) ctx.rotate((-angle * Math.PI) / 180); // the game turns anticlockwise
    // A negative scale mirrors the image within its own box, as on the desktop.
    if (sx < 0 || sy < 0) {
      ctx.translate(sx < 0 ? 2 * left + w : 0, sy < 0 ? 2 * top + h : 0);
      ctx.scale(sx < 0 ? -1 : 1, sy < 0 ? -1 : 1);
    }
    const bitmap = frameBitmap(index, frame, r, g, b);
    if (bitmap) ctx.drawImage(bitmap, left, top, w, h);
    else artMissed(index, frame);
    ctx.restore();
  }

  // A run of text in one face and direction (the core cuts lines into runs): the role's
  // own face for Latin; for other scripts the browser's own fonts, which it falls back to
  // for glyphs the role's face lacks. size is a factor on the role's size; every run
  // stands on the baseline of the role's face.
  function runFont(f, size) {
    return !(size > 0) || size === 1 ? f.css : f.size * size + 'px "' + f.family + '", sans-serif';
  }

  function drawText(role, text, x, y, r, g, b, alpha, face, size, rtl) {
    const f = fonts[role];
    if (!f || !text || !(alpha > 0)) return;
    const k = size > 0 ? size : 1;
    ctx.globalAlpha = Math.min(1, alpha);
    ctx.font = runFont(f, k);
    ctx.fillStyle = rgb(r, g, b);
    ctx.textBaseline = "alphabetic";
    ctx.textAlign = "left";
    ctx.direction = rtl ? "rtl" : "ltr";
    ctx.fillText(text, x, y + f.ascent * k);
    ctx.direction = "ltr";
    ctx.globalAlpha = 1;
  }

  // Round ends and joins for every outline, whatever was drawn before it, so a shape
  // looks the same in the kept layer and in the canvas, in any frame.
  function stroke(r, g, b, alpha, width) {
    ctx.lineCap = "round";
    ctx.lineJoin = "round";
    ctx.globalAlpha = Math.min(1, alpha);
    ctx.strokeStyle = rgb(r, g, b);
    ctx.lineWidth = width;
    ctx.stroke();
    ctx.globalAlpha = 1;
  }

  function drawCircle(x, y, radius, t, r, g, b, alpha) {
    if (!(alpha > 0)) return;
    ctx.beginPath();
    ctx.arc(x, y, radius, 0, 2 * Math.PI);
    stroke(r, g, b, alpha, t);
  }

  function drawRect(x, y, right, bottom, t, r, g, b, alpha) {
    if (!(alpha > 0)) return;
    // The outline lies inside the box, as on the desktop.
    ctx.beginPath();
    ctx.rect(x + t / 2, y + t / 2, right - x - t, bottom - y - t);
    stroke(r, g, b, alpha, t);
  }

  function drawPolyline(points, halfWidth, r, g, b, alpha) {
    if (!(alpha > 0) || points.length === 0) return;
    ctx.beginPath();
    ctx.moveTo(points[0], points[1]);
    for (let i = 2; i < points.length; i += 2) ctx.lineTo(points[i], points[i + 1]);
    if (points.length === 2) ctx.lineTo(points[0], points[1]);
    stroke(r, g, b, alpha, 2 * halfWidth);
  }

  function pointsAt(ptr, count) {
    return new Float64Array(Module.HEAPU8.buffer, ptr, count * 2);
  }

  const decoder = new TextDecoder();

  // One record drawn from the game's memory.
  function drawRecord(view, at, textBuf, points) {
    const L = layout, ops = L.ops;
    const op = view.getUint8(at + L.op);
    const r = view.getUint8(at + L.color), g = view.getUint8(at + L.color + 1), b = view.getUint8(at + L.color + 2);
    const alpha = view.getFloat64(at + L.alpha, true);
    const x = view.getFloat64(at + L.x, true), y = view.getFloat64(at + L.y, true);
    if (op === ops.image) {
      const index = view.getInt32(at + L.image, true);
      onScreen.add(index);
      drawImage(index, view.getInt32(at + L.frame, true), x, y,
        view.getFloat64(at + L.scaleX, true), view.getFloat64(at + L.scaleY, true),
        view.getFloat64(at + L.angle, true), r, g, b, alpha);
    } else if (op === ops.text) {
      const first = view.getUint32(at + L.first, true), n = view.getUint32(at + L.count, true);
      drawText(view.getInt32(at + L.role, true), decoder.decode(textBuf.subarray(first, first + n)), x, y, r, g, b, alpha,
        view.getUint8(at + L.face), view.getFloat64(at + L.scaleX, true), view.getUint8(at + L.rightToLeft) !== 0);
    } else if (op === ops.circle) {
      drawCircle(x, y, view.getFloat64(at + L.radius, true), view.getFloat64(at + L.thickness, true), r, g, b, alpha);
    } else if (op === ops.rect) {
      drawRect(x, y, view.getFloat64(at + L.right, true), view.getFloat64(at + L.bottom, true),
        view.getFloat64(at + L.thickness, true), r, g, b, alpha);
    } else if (op === ops.polyline) {
      const first = view.getUint32(at + L.first, true), n = view.getUint32(at + L.count, true);
      drawPolyline(pointsAt(points + first * 16, n), view.getFloat64(at + L.thickness, true), r, g, b, alpha);
    }
  }

  // The part of the picture that stays (the frame's first records), kept drawn in a
  // canvas of its own and copied in.
  const layer = document.createElement("canvas");
  const layerCtx = layer.getContext("2d", { alpha: false });
  const onScreen = new Set(); // images the frames drew since the queue was filled
  const drawn = { frames: 0, pixels: 0 }; // for the tests: frames drawn, pixels drawn again

  // A frame from its draw records, read in place from the game's memory: the first
  // layerCount records from the kept canvas (drawn into it afresh when layerRedraw),
  // then either the whole canvas or only the areas given (device pixels, four numbers
  // each), with only the records whose boxes (recordBoxes, four numbers per record)
  // reach into one of them.
  function present(records, count, texts, textBytes, points, s, ox, oy, layerCount, layerRedraw, whole, recordBoxes,
                   areas, areaCount) {
    applyLanguage(); // the options screen may have changed it
    artMissing = false;
    const view = new DataView(Module.HEAPU8.buffer);
    const textBuf = Module.HEAPU8.subarray(texts, texts + textBytes);
    const L = layout;
    scale = s;
    ++drawn.frames;
    if (layerCount > 0 && layerRedraw) {
      if (layer.width !== canvas.width || layer.height !== canvas.height) {
        layer.width = canvas.width;
        layer.height = canvas.height;
      }
      const main = ctx;
      ctx = layerCtx;
      begin(s, ox, oy);
      for (let i = 0; i < layerCount; ++i) drawRecord(view, records + i * L.size, textBuf, points);
      ctx = main;
    }
    if (whole) {
      if (layerCount > 0) {
        ctx.setTransform(1, 0, 0, 1, 0, 0);
        ctx.globalAlpha = 1;
        ctx.drawImage(layer, 0, 0);
        ctx.setTransform(s, 0, 0, s, ox, oy);
      } else {
        begin(s, ox, oy);
      }
      for (let i = layerCount; i < count; ++i) drawRecord(view, records + i * L.size, textBuf, points);
      drawn.pixels += canvas.width * canvas.height;
    } else {
      const a = new Float32Array(Module.HEAPU8.buffer, areas, areaCount * 4);
      const box = new Float32Array(Module.HEAPU8.buffer, recordBoxes, count * 4);
      ctx.save();
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.globalAlpha = 1;
      ctx.beginPath();
      for (let k = 0; k < areaCount; ++k) ctx.rect(a[4 * k], a[4 * k + 1], a[4 * k + 2] - a[4 * k], a[4 * k + 3] - a[4 * k + 1]);
      ctx.clip();
      for (let k = 0; k < areaCount; ++k) {
        const x = a[4 * k], y = a[4 * k + 1], w = a[4 * k + 2] - x, h = a[4 * k + 3] - y;
        if (!(w > 0 && h > 0)) continue;
        drawn.pixels += w * h;
        if (layerCount > 0) {
          ctx.drawImage(layer, x, y, w, h, x, y, w, h);
        } else {
          ctx.fillStyle = BACKDROP;
          ctx.fillRect(x, y, w, h);
        }
      }
      ctx.setTransform(s, 0, 0, s, ox, oy);
      for (let i = layerCount; i < count; ++i) {
        const b = 4 * i;
        let reaches = false;
        for (let k = 0; k < areaCount && !reaches; ++k)
          reaches = box[b] < a[4 * k + 2] && a[4 * k] < box[b + 2] && box[b + 1] < a[4 * k + 3] && a[4 * k + 1] < box[b + 3];
        if (reaches) drawRecord(view, records + i * L.size, textBuf, points);
      }
      ctx.restore();
    }
    queueAfterFrame(onScreen);
    trimBitmaps();
    if (!artMissing) shownWhole();
  }

  // ---- Idle layers ---------------------------------------------------------------------
  // What moves on its own while nobody touches the screen (the buddy's bob and wink, his
  // bubble, the waiting die's beat and ring) is drawn once into small canvases of its
  // own over the game's canvas, and moved by the browser's compositor: transform and
  // opacity animations, a strip of pictures stepped with steps(). The game's canvas then
  // stays still, and so does its timer. The core describes each layer (its pictures as
  // draw records, where they go, and one step a logic frame of its cycle: which picture,
  // how large about which point, how far lifted, how opaque); the page builds the
  // elements afresh only when that description or the letterbox changes. They take no
  // touches: every pointer goes to the canvas under them.
  const idleBox = document.createElement("div");
  idleBox.id = "idle-layers";
  canvas.after(idleBox);
  let idleShown = { frame: 0, layers: [] }; // per layer: {id, el, strip, animations, phase, period, pictures}

  function idleLayers(desc, records, count, texts, textBytes, points, s, ox, oy) {
    for (const l of idleShown.layers) l.strip.width = l.strip.height = 0; // their pixels go now
    idleBox.replaceChildren();
    idleShown = { frame: desc.frame, layers: [] };
    const rect = canvas.getBoundingClientRect();
    const k = rect.width > 0 ? canvas.width / rect.width : 1; // canvas pixels per CSS pixel
    idleBox.style.width = rect.width + "px";
    idleBox.style.height = rect.height + "px";
    const view = new DataView(Module.HEAPU8.buffer);
    const textBuf = Module.HEAPU8.subarray(texts, texts + textBytes);
    const main = ctx;
    scale = s;
    for (const l of desc.layers) {
      const [x0, y0, x1, y1] = l.box;
      const left = Math.floor(s * x0 + ox), top = Math.floor(s * y0 + oy);
      const w = Math.ceil(s * x1 + ox) - left, h = Math.ceil(s * y1 + oy) - top;
      if (!(w > 0 && h > 0) || l.first + l.pictures * l.per > count) continue;
      // The pictures side by side, each drawn as the canvas would draw it there.
      const strip = document.createElement("canvas");
      strip.width = w * l.pictures;
      strip.height = h;
      ctx = strip.getContext("2d");
      for (let p = 0; p < l.pictures; ++p) {
        ctx.save();
        ctx.beginPath();
        ctx.rect(p * w, 0, w, h);
        ctx.clip();
        ctx.setTransform(s, 0, 0, s, ox - left + p * w, oy - top);
        for (let i = 0; i < l.per; ++i) drawRecord(view, records + (l.first + p * l.per + i) * layout.size, textBuf, points);
        ctx.restore();
      }
      ctx = main;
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
      idleBox.appendChild(el);
      const shown = { id: l.id, el, strip, animations: [], phase: l.phase, period: l.steps.length, pictures: l.pictures };
      const period = l.steps.length;
      if (period > 0) {
        const timing = { duration: (period * 1000) / 30, iterations: Infinity };
        // The strip: each step's picture held for its logic frame.
        if (l.pictures > 1) {
          const frames = l.steps.map(([picture], j) =>
            ({ offset: j / period, transform: "translateX(" + (-picture * w) / k + "px)", easing: "steps(1, end)" }));
          frames.push({ offset: 1, transform: frames[0].transform });
          shown.animations.push(strip.animate(frames, timing));
        }
        // The motion, from step to step.
        if (l.steps.some(([, sc, lift, alpha]) => sc !== 1 || lift !== 0 || alpha !== 1)) {
          const frames = l.steps.map(([, sc, lift, alpha], j) =>
            ({ offset: j / period, transform: "translateY(" + (-lift * s) / k + "px) scale(" + sc + ")", opacity: alpha }));
          frames.push({ offset: 1, transform: frames[0].transform, opacity: frames[0].opacity });
          shown.animations.push(el.animate(frames, timing));
        }
        for (const a of shown.animations) a.currentTime = (l.phase * 1000) / 30;
      }
      idleShown.layers.push(shown);
    }
  }

  // Every layer held still as it is at logic frame `frame` (the tests' pictures).
  function holdIdleLayers(frame) {
    for (const l of idleShown.layers) {
      if (!l.period) continue;
      const step = (((l.phase + frame - idleShown.frame) % l.period) + l.period) % l.period;
      for (const a of l.animations) {
        a.pause();
        a.currentTime = (step * 1000) / 30;
      }
    }
  }

  // ---- Canvas size -----------------------------------------------------------------------
  // The backing store follows the device's pixels up to a ratio of 2: sharp on a phone's
  // screen held at arm's length, and a third fewer pixels to fill than at 2.625.
  const MAX_PIXEL_RATIO = 2;

  function fitCanvas() {
    const dpr = Math.min(window.devicePixelRatio || 1, MAX_PIXEL_RATIO);
    const w = Math.max(1, Math.round(window.innerWidth * dpr)), h = Math.max(1, Math.round(window.innerHeight * dpr));
    canvas.style.width = window.innerWidth + "px";
    canvas.style.height = window.innerHeight + "px";
    if (canvas.width !== w) canvas.width = w;
    if (canvas.height !== h) canvas.height = h;
    if (layout) Module._tk_resize(w, h);
  }

  // ---- Input ------------------------------------------------------------------------------
  function toCanvas(e) {
    const rect = canvas.getBoundingClientRect();
    return [((e.clientX - rect.left) * canvas.width) / rect.width, ((e.clientY - rect.top) * canvas.height) / rect.height];
  }

  // Every pointer goes to the game with its id: the game gives each touch a finger
  // number of its own (the mouse is finger 1) and ignores ids it does not follow. A
  // cancelled touch, or one whose capture is lost, is lifted where it was last.
  const lastAt = new Map();
  let lastTouchRelease = -Infinity; // when a finger or pen last let go of the canvas

  function onPointer(e) {
    if (!started) return;
    const [x, y] = toCanvas(e);
    const mouse = e.pointerType === "mouse" ? 1 : 0;
    if (e.type === "pointerdown") {
      if (mouse && e.button !== 0) return;
      try {
        canvas.setPointerCapture(e.pointerId);
      } catch (err) {}
      lastAt.set(e.pointerId, [x, y]);
      Module._tk_pointer(0, x, y, e.pointerId, mouse);
    } else if (e.type === "pointermove") {
      if (lastAt.has(e.pointerId)) lastAt.set(e.pointerId, [x, y]);
      Module._tk_pointer(1, x, y, e.pointerId, mouse);
    } else if (lastAt.has(e.pointerId)) {
      // pointerup, pointercancel or lostpointercapture: the first of them lifts it.
      const [lx, ly] = e.type === "pointerup" ? [x, y] : lastAt.get(e.pointerId);
      lastAt.delete(e.pointerId);
      if (!mouse) lastTouchRelease = performance.now();
      Module._tk_pointer(2, lx, ly, e.pointerId, mouse); // runs the release's frame now: a prompt it opens is focused here
    }
    if (e.type !== "lostpointercapture") e.preventDefault();
  }

  const KEYS = { Escape: 0, Backspace: 0, Numpad1: 1, Numpad5: 2, ShiftLeft: 3, ShiftRight: 3, Space: 4, Tab: 5,
                 Enter: 7, NumpadEnter: 7, ArrowLeft: 8, ArrowRight: 9, ArrowUp: 10, ArrowDown: 11 };

  // A key reaches the game only when it also went down there: the Escape that cancels
  // a prompt is let go after the prompt closed, and must not act as the back key.
  const keysDown = new Set();

  function onKey(e) {
    if (!started) return;
    let key = KEYS[e.code];
    if (key === 5 && e.shiftKey) key = 6; // Shift+Tab moves the focus back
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
    sendKey(key, down ? 1 : 0);
  }

  let keysSent = 0;
  function sendKey(key, down) {
    ++keysSent;
    Module._tk_key(key, down);
  }

  function backKey() {
    sendKey(0, 1);
    sendKey(0, 0);
  }

  // The browser's Back button (Android's back gesture) is the game's back key: an entry
  // of our own on the history is taken off by it and put back.
  function guardHistory() {
    if (!history.state || history.state.tapkeizer !== "game") history.pushState({ tapkeizer: "game" }, "");
    window.addEventListener("popstate", () => {
      if (!started || ended) return;
      if (promptOpen()) cancelPrompt();
      else backKey();
      history.pushState({ tapkeizer: "game" }, "");
    });
  }

  // ---- The text prompt ------------------------------------------------------------------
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

  function promptOpen() {
    return promptId !== 0;
  }

  function showPrompt(id, caption, text, insert) {
    promptId = id;
    applyLanguage();
    const insertButton = document.getElementById("prompt-insert");
    insertButton.hidden = !insert;
    insertButton.textContent = "+ " + (insert || "");
    insertButton.dataset.insert = insert || "";
    promptCaption.textContent = caption;
    promptInput.value = text;
    const now = performance.now();
    promptDeafUntil = now - lastTouchRelease < 100 ? now + TOUCH_ECHO_MS : 0;
    promptBox.hidden = false;
    promptInput.focus(); // within the tap's handler, so a phone shows its keyboard
    promptInput.select();
  }

  function hidePrompt() {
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

  function cancelPrompt() {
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

  // ---- House cards by link -------------------------------------------------------------------
  // A link is this page's address with "#kaarten=" and the pack's text, raw-deflated and
  // base64url-encoded: at most 8 KB of fragment. The core checks a pack whole either way.
  const LINK_MARK = "#kaarten=";
  const MAX_FRAGMENT = 8192;
  const MAX_PACK_BYTES = 1 << 20;

  function toBase64url(bytes) {
    let s = "";
    for (let i = 0; i < bytes.length; i += 0x8000) s += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(s).replace(/\+/g, "-").replace(/\//g, "_").replace(/=+$/, "");
  }

  function fromBase64url(text) {
    if (!/^[A-Za-z0-9_-]*={0,2}$/.test(text) || text.replace(/=+$/, "").length % 4 === 1) return null;
    try {
      const s = atob(text.replace(/=+$/, "").replace(/-/g, "+").replace(/_/g, "/"));
      const out = new Uint8Array(s.length);
      for (let i = 0; i < s.length; ++i) out[i] = s.charCodeAt(i);
      return out;
    } catch (e) {
      return null;
    }
  }

  async function squeeze(text) {
    const stream = new Blob([new TextEncoder().encode(text)]).stream().pipeThrough(new CompressionStream("deflate-raw"));
    return new Uint8Array(await new Response(stream).arrayBuffer());
  }

  // The unsqueezed text, or null for bytes that are not one whole stream of a sane size.
  async function unsqueeze(bytes) {
    try {
      const reader = new Blob([bytes]).stream().pipeThrough(new DecompressionStream("deflate-raw")).getReader();
      const parts = [];
      let size = 0;
      for (;;) {
        const { done, value } = await reader.read();
        if (done) break;
        size += value.length;
        if (size > MAX_PACK_BYTES) {
          reader.cancel().catch(() => {});
          return null;
        }
        parts.push(value);
      }
      const all = new Uint8Array(size);
      let at = 0;
      for (const p of parts) {
        all.set(p, at);
        at += p.length;
      }
      return new TextDecoder("utf-8", { fatal: true }).decode(all);
    } catch (e) {
      return null;
    }
  }

  const shareBox = document.getElementById("share");
  let sharedText = "";

  function showShare(message, link, fileText) {
    sharedText = fileText;
    document.getElementById("share-text").textContent = message;
    const field = document.getElementById("share-link");
    field.hidden = !link;
    field.value = link;
    const copy = document.getElementById("share-copy");
    copy.hidden = !link;
    copy.textContent = pageText("page.share_copy");
    // The phone's own share sheet where there is one, and the link's QR code for a phone
    // across the table.
    const native = document.getElementById("share-native");
    native.hidden = !link || typeof navigator.share !== "function";
    native.textContent = pageText("page.share_sheet");
    drawQr(link);
    document.getElementById("share-file").textContent = pageText("page.share_as_file");
    const open = document.getElementById("share-open");
    open.hidden = !!link;
    open.textContent = pageText("page.share_open_file");
    shareBox.hidden = false;
    if (link) {
      field.focus();
      field.select();
    }
  }

  // The QR code of the link on the share box's canvas, by the qrcode-generator package
  // (qrcode.js beside the page); hidden when there is no link or it does not fit in one.
  function drawQr(link) {
    const canvas = document.getElementById("share-qr");
    canvas.hidden = true;
    if (!link || typeof window.qrcode !== "function") return;
    let code;
    try {
      code = window.qrcode(0, "L");
      code.addData(link, "Byte");
      code.make();
    } catch (e) {
      return; // too long for a QR code: the link and the copy button stay
    }
    const n = code.getModuleCount();
    const module = Math.max(1, Math.floor(canvas.width / (n + 8)));
    const at = Math.floor((canvas.width - module * n) / 2);
    const g = canvas.getContext("2d");
    g.fillStyle = "#ffffff";
    g.fillRect(0, 0, canvas.width, canvas.height);
    g.fillStyle = "#000000";
    for (let r = 0; r < n; ++r)
      for (let c = 0; c < n; ++c) if (code.isDark(r, c)) g.fillRect(at + c * module, at + r * module, module, module);
    canvas.hidden = false;
  }

  async function shareHouse(json) {
    const fragment = LINK_MARK + toBase64url(await squeeze(json));
    if (fragment.length > MAX_FRAGMENT) {
      showShare(pageText("house.too_large_for_link"), "", json);
      return;
    }
    const link = location.origin + location.pathname + fragment;
    showShare(pageText("page.share_send"), link, json);
    if (navigator.clipboard) navigator.clipboard.writeText(link).catch(() => {});
  }

  // The FILE button: the pack saved as a download, or a file of cards opened.
  function offerFile(text) {
    showShare(pageText("page.share_file_title"), "", text);
  }

  function saveHouse(text) {
    const a = document.createElement("a");
    a.href = URL.createObjectURL(new Blob([text], { type: "application/json" }));
    a.download = "tapkeizer-kaarten.json";
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(a.href), 10000);
  }

  // A link opened or pasted: refused with a clear message, or offered to the core, which
  // checks the pack whole and asks whether to add its new cards.
  async function openHouseLink(text) {
    const at = text.indexOf(LINK_MARK);
    const payload = at < 0 ? "" : text.slice(at + LINK_MARK.length).trim();
    let problem = at < 0 ? 3 : payload.length + LINK_MARK.length > MAX_FRAGMENT ? 1 : 0;
    if (problem === 0) {
      const bytes = fromBase64url(payload);
      const json = bytes && (await unsqueeze(bytes));
      problem = json === null || json === undefined ? 3 : Module.ccall("tk_house_offer", "number", ["string"], [json]);
    }
    if (problem === 1) {
      showNotice(pageText("house.link_too_large"));
    } else if (problem !== 0) {
      showNotice(pageText("house.link_broken"));
    }
    return problem;
  }

  document.getElementById("share-close").addEventListener("click", () => (shareBox.hidden = true));
  document.getElementById("share-native").addEventListener("click", () => {
    const link = document.getElementById("share-link").value;
    if (link && typeof navigator.share === "function")
      navigator.share({ title: "Tapkeizer", text: document.getElementById("share-text").textContent, url: link }).catch(() => {});
  });
  document.getElementById("share-copy").addEventListener("click", () => {
    const field = document.getElementById("share-link");
    field.select();
    if (navigator.clipboard) navigator.clipboard.writeText(field.value).catch(() => document.execCommand("copy"));
    else document.execCommand("copy");
  });
  document.getElementById("share-open").addEventListener("click", () => document.getElementById("share-pick").click());
  document.getElementById("share-pick").addEventListener("change", async (e) => {
    const file = e.target.files && e.target.files[0];
    e.target.value = "";
    shareBox.hidden = true;
    if (!file) return;
    let text = null;
    try {
      text = file.size <= MAX_PACK_BYTES * 4 ? new TextDecoder("utf-8", { fatal: true }).decode(await file.arrayBuffer()) : null;
    } catch (err) {
      text = null;
    }
    // The core checks the file as it checks "kaarten.json", and asks before adding.
    if (text === null || Module.ccall("tk_house_offer", "number", ["string"], [text]) !== 0) {
      showNotice(pageText("house.file_unreadable"));
    }
  });
  document.getElementById("share-file").addEventListener("click", () => {
    saveHouse(sharedText);
    shareBox.hidden = true;
  });
  shareBox.addEventListener("keydown", (e) => e.stopPropagation());
  shareBox.addEventListener("keyup", (e) => e.stopPropagation());

  // ---- Ending, wake lock, fullscreen --------------------------------------------------------
  let ended = false;
  let wakeLock = null;

  async function keepAwake() {
    if (!navigator.wakeLock || document.visibilityState !== "visible" || ended) return;
    if (wakeLock && !wakeLock.released) return; // still held; the browser lets go of it when the page hides
    try {
      wakeLock = await navigator.wakeLock.request("screen");
    } catch (e) {
      wakeLock = null; // refused (battery saver, no user gesture yet): the screen may sleep
    }
  }

  // The page's own strings come from the game's catalogs (staged into the page as
  // window.tkTexts): those of the language in force, Dutch before the game has started
  // and for a number without a catalog. <html lang> follows.
  const catalogs = window.tkTexts || {};
  let shownLanguage = null;

  function catalogOf(taal) {
    for (const code of Object.keys(catalogs)) if (Math.abs(catalogs[code].taal - taal) <= 1e-5) return catalogs[code];
    return catalogs.nl;
  }

  function inForce() {
    return catalogOf(started ? Module._tk_language() : 1);
  }

  function pageText(place) {
    let t = inForce();
    for (const part of place.split(".")) t = t && t[part];
    return typeof t === "string" ? t : "";
  }

  // Fills every element that names its text; the turn screen's second line is the
  // English one, for whoever does not read the first.
  function applyLanguage() {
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

  function showEnd() {
    ended = true;
    if (wakeLock) wakeLock.release().catch(() => {});
    applyLanguage();
    document.getElementById("end-text").textContent = pageText("page.end");
    document.getElementById("end-again").textContent = pageText("page.again");
    document.getElementById("end").hidden = false;
  }

  function offerFullscreen() {
    const button = document.getElementById("fullscreen");
    const el = document.documentElement;
    if (!el.requestFullscreen) return;
    const update = () => (button.hidden = !!document.fullscreenElement || matchMedia("(display-mode: fullscreen)").matches);
    button.addEventListener("click", async () => {
      try {
        await el.requestFullscreen({ navigationUI: "hide" });
        if (screen.orientation && screen.orientation.lock) await screen.orientation.lock("landscape").catch(() => {});
      } catch (e) {}
      keepAwake();
    });
    document.addEventListener("fullscreenchange", update);
    update();
  }

  function showNotice(text) {
    const n = document.getElementById("notice");
    n.textContent = text;
    n.hidden = false;
  }

  // ---- Start ---------------------------------------------------------------------------------
  let firstFrameAt = null;
  let firstWanted = false;

  // A frame drawn with all of its art: the first one takes the loading picture away.
  function shownWhole() {
    if (!firstWanted || firstFrameAt !== null) return;
    firstFrameAt = performance.now();
    document.getElementById("loading").hidden = true;
    // The effects are rendered in idle slices once the first picture is up.
    effects.start();
    installOffline();
  }

  async function boot(manifest, roles, recordLayout) {
    layout = recordLayout;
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
    started = true;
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
      if (!location.hash.startsWith(LINK_MARK)) return;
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

  function sayNotOwner() {
    showNotice(pageText("page.other_tab"));
  }

  function persist(ticket, file) {
    let bytes;
    try {
      bytes = Module.FS.readFile(DATA_DIR + "/" + file); // the file as it was at the write
    } catch (e) {
      bytes = null;
    }
    const done = (ok) => Module._tk_settled(ticket, ok ? 1 : 0);
    if (!bytes) return done(false);
    store.write(file, bytes).then((ok) => {
      if (ok && file === "data.ini" && savedGameFlag(bytes)) askToKeepStorage();
      done(ok);
    });
  }

  // A saved game is worth keeping: once one is saved, the browser is asked not to evict
  // the game's storage when space runs short. It asks once; the answer is the browser's.
  let keepAsked = false;
  function savedGameFlag(bytes) {
    return /^[ \t]*pauze[ \t]*=[ \t]*1(\.0*)?[ \t]*\r?$/m.test(new TextDecoder().decode(bytes));
  }
  function askToKeepStorage() {
    if (keepAsked || !navigator.storage || !navigator.storage.persist) return;
    keepAsked = true;
    navigator.storage.persist().catch(() => {});
  }

  // ---- Sound and vibration -------------------------------------------------------------
  // Web Audio plays the core's own effects, copied once from the WebAssembly into audio
  // buffers. Browsers let a page make sound only after a touch or a key: the context is
  // made in the first such handler. A hidden page stops every sound and suspends the
  // context until it shows again. Vibration goes through navigator.vibrate, only where
  // the browser has it.
  const sound = {
    ctx: null,
    master: null,
    buffers: new Map(),
    voices: new Set(),
    started: 0, // for the test hook
    vibrations: 0,
    volume: 1, // the players' volume, a factor on every sound's amplitude
    unlock() {
      if (this.ctx) {
        if (this.ctx.state === "suspended" && !document.hidden) this.ctx.resume().catch(() => {});
        return;
      }
      const Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      try {
        this.ctx = new Context();
      } catch (e) {
        return;
      }
      this.master = this.ctx.createGain();
      this.master.gain.value = Module._tk_mix_gain() * this.volume;
      this.master.connect(this.ctx.destination);
    },
    buffer(cue) {
      let b = this.buffers.get(cue);
      if (b) return b;
      const samples = effects.take(cue);
      if (!samples) return null;
      b = this.ctx.createBuffer(1, samples.length, Module._tk_effect_rate());
      b.getChannelData(0).set(samples);
      this.buffers.set(cue, b);
      return b;
    },
    play(cue) {
      if (!this.ctx || document.hidden || this.ctx.state === "closed") return;
      const b = this.buffer(cue);
      if (!b) return;
      const source = this.ctx.createBufferSource();
      source.buffer = b;
      source.connect(this.master);
      source.onended = () => this.voices.delete(source);
      this.voices.add(source);
      source.start();
      ++this.started;
    },
    setVolume(gain) {
      this.volume = gain;
      if (this.master) this.master.gain.value = Module._tk_mix_gain() * gain;
    },
    silence() {
      for (const v of this.voices) {
        try {
          v.stop();
        } catch (e) {}
      }
      this.voices.clear();
    },
    hidden() {
      if (!document.hidden) {
        if (this.ctx && this.ctx.state === "suspended") this.ctx.resume().catch(() => {});
        return;
      }
      this.silence();
      if (this.ctx && this.ctx.state === "running") this.ctx.suspend().catch(() => {});
    },
    vibrate(pattern) {
      if (typeof navigator.vibrate !== "function" || document.hidden) return;
      try {
        navigator.vibrate(pattern);
        ++this.vibrations;
      } catch (e) {}
    },
  };

  // ---- Sound effects rendered in slices -------------------------------------------------
  // The core renders an effect a piece at a time (one stroke of its recipe or one round
  // of its finish: a few milliseconds at most). Once the first frame is up the pieces
  // are worked through while the page is idle, a slice of a few milliseconds at a time,
  // so no task of the page's holds it for long; each whole effect is copied out of the
  // WebAssembly and let go there. An effect asked for before it is whole is finished
  // then, that one alone.
  const EFFECT_SLICE_MS = 2;
  const effects = {
    samples: new Map(), // cue -> Float32Array (null: a cue that makes no sound)
    queue: [],
    scheduled: false,
    pieces: 0, // for the test hook and the bench: pieces computed, slices they took,
    slices: 0, // the longest slice in milliseconds
    longest: 0,
    start() {
      if (this.queue.length || this.samples.size) return;
      for (let cue = 0, n = Module._tk_cue_count(); cue < n; ++cue) this.queue.push(cue);
      this.schedule();
    },
    schedule() {
      if (this.scheduled || !this.queue.length) return;
      this.scheduled = true;
      const run = (deadline) => {
        this.scheduled = false;
        this.slice(deadline);
        this.schedule();
      };
      if (window.requestIdleCallback) requestIdleCallback(run, { timeout: 2000 });
      else setTimeout(run, 40);
    },
    slice(deadline) {
      const t0 = performance.now();
      ++this.slices;
      while (this.queue.length) {
        const cue = this.queue[0];
        if (this.samples.has(cue) || this.piece(cue)) this.queue.shift();
        if (performance.now() - t0 >= EFFECT_SLICE_MS) break;
        if (deadline && !deadline.didTimeout && deadline.timeRemaining() < EFFECT_SLICE_MS) break;
      }
      this.longest = Math.max(this.longest, performance.now() - t0);
    },
    // One piece of a cue's effect; true once it is whole and copied.
    piece(cue) {
      ++this.pieces;
      const r = Module._tk_effect_step(cue);
      if (r === 0) return false;
      const n = r === 1 ? Module._tk_effect_length(cue) : 0;
      const at = n > 0 ? Module._tk_effect(cue) : 0;
      this.samples.set(cue, at ? new Float32Array(Module.HEAPU8.buffer, at, n).slice() : null);
      Module._tk_effect_free(cue);
      return true;
    },
    // The cue's samples, finished now if they are not whole yet; the page's copy is let
    // go, as the caller keeps its own.
    take(cue) {
      if (!this.samples.has(cue)) while (!this.piece(cue));
      const samples = this.samples.get(cue);
      this.samples.set(cue, null);
      return samples;
    },
    left() {
      return this.queue.filter((cue) => !this.samples.has(cue)).length;
    },
  };

  // What just happened, for a screen reader: the game's words go into the polite live
  // region (emptied first, so the same words are said again), the screen's name onto the
  // canvas.
  function say(text) {
    const region = document.getElementById("spoken");
    region.textContent = "";
    requestAnimationFrame(() => (region.textContent = text));
  }
  function screenLabel(label) {
    document.getElementById("game").setAttribute("aria-label", label);
  }

  // What the browser says of its user, for the settings not chosen yet: the languages in
  // order of preference (one a line) and whether less motion is asked for.
  function systemPrefs() {
    const languages = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language || ""];
    const calm = window.matchMedia ? window.matchMedia("(prefers-reduced-motion: reduce)").matches : false;
    return { languages: Array.from(languages).join("\n"), reducedMotion: calm ? 1 : 0 };
  }

  window.tkWeb = {
    boot, persist, present, idleLayers, begin(s, ox, oy) {
      artMissing = false; // a frame drawn call by call starts here
      begin(s, ox, oy);
    }, drawImage, drawText, drawCircle, drawRect, drawPolyline, pointsAt,
    showPrompt, hidePrompt, ended: showEnd, shareHouse, saveHouse: offerFile, openHouseLink,
    sound: (cue) => sound.play(cue),
    silence: () => sound.silence(),
    volume: (gain) => sound.setVolume(gain),
    say, screenLabel,
    vibrate: (pattern) => sound.vibrate(pattern),
    // The game has drawn its first frame; it counts as shown once it was drawn with all
    // of its art.
    firstFrame() {
      firstWanted = true;
      if (!artMissing) shownWhole();
    },
    textWidth(role, text, face, size, rtl) {
      const f = fonts[role];
      if (!f) return 0;
      measure.font = runFont(f, size > 0 ? size : 1);
      measure.direction = rtl ? "rtl" : "ltr";
      const w = measure.measureText(text).width;
      measure.direction = "ltr";
      return w;
    },
    lineHeight(role) {
      const f = fonts[role];
      return f ? f.ascent + f.descent : 0;
    },
  };

  // The hook the browser tests drive the game through; it gives the same JSON dump as
  // the script runner.
  window.tapkeizer = {
    ready: () => started && firstFrameAt !== null,
    firstFrameMs: () => firstFrameAt,
    dump: () => JSON.parse(Module.UTF8ToString(Module._tk_dump())),
    set: (name, value) => Module.ccall("tk_set", "number", ["string", "string"], [name, String(value)]) === 1,
    storeSetting: (section, key, value) =>
      Module.ccall("tk_store_setting", "number", ["string", "string", "number"], [section, key, value]),
    outcome: (ticket) => ["pending", "persisted", "failed"][Module._tk_outcome(ticket)],
    openPrompt: (caption, text) => Module.ccall("tk_open_prompt", "number", ["string", "string"], [caption, text]),
    answers: () => JSON.parse(Module.UTF8ToString(Module._tk_answers())),
    ownsStorage: () => store.owner,
    storeFile: (name, text) => Module.ccall("tk_store_file", "number", ["string", "string"], [name, text]),
    readFile: (name) => {
      try {
        return Module.FS.readFile(DATA_DIR + "/" + name, { encoding: "utf8" });
      } catch (e) {
        return null;
      }
    },
    keysSent: () => keysSent,
    quit: () => Module._tk_quit(),
    drawCallByCall: (on) => Module._tk_draw_call_by_call(on ? 1 : 0),
    drawn: () => ({ ...drawn }),
    resting: () => Module._tk_resting() === 1,
    // The frames a rest sleeps through up to a timer (-1: no timer), and the game's
    // timer's wake-ups so far.
    restFrames: () => Module._tk_rest_frames(),
    ticks: () => Module._tk_ticks(),
    // The idle layers on the page, and each one held still at a logic frame.
    idleLayers: () => idleShown.layers.map((l) => ({ id: l.id, pictures: l.pictures, period: l.period,
      box: [l.el.offsetLeft, l.el.offsetTop, l.el.offsetWidth, l.el.offsetHeight],
      animations: l.animations.length, running: l.animations.filter((a) => a.playState === "running").length })),
    holdIdleLayers: (frame) => holdIdleLayers(frame),
    // The fingers the game holds down, finger n as bit n - 1.
    fingers: () => Module._tk_fingers(),
    bitmaps: () => ({ bytes: bitmapBytes, count: tinted.size, letGo: bitmapsLetGo }),
    // The WebAssembly's heap top and memory size, in bytes (for the bench).
    heap: () => ({ top: Module._tk_heap_top(), size: Module._tk_memory_size() }),
    // Drawings decoded and held now, and let go once their bitmap was made.
    sources: () => ({ held: images.reduce((n, info) => n + info.frames.filter((f) => f).length, 0), letGo: sourcesLetGo }),
    bitmapBudget: (bytes) => {
      bitmapBudget = bytes;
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

  for (const type of ["pointerdown", "pointermove", "pointerup", "pointercancel", "lostpointercapture"])
    canvas.addEventListener(type, onPointer);
  canvas.addEventListener("contextmenu", (e) => e.preventDefault());
  window.addEventListener("keydown", onKey);
  window.addEventListener("keyup", onKey);
  window.addEventListener("resize", fitCanvas);
  window.addEventListener("orientationchange", fitCanvas);
  document.addEventListener("visibilitychange", keepAwake);
  document.addEventListener("visibilitychange", () => sound.hidden());
  // A page hidden or closed may be discarded without another frame: the running game is
  // kept now (before the storage's lease is let go on the way out).
  const keepGame = () => {
    if (started && !ended) Module._tk_keep();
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
})();
