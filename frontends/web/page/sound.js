// Sound and vibration: the core's effects rendered in idle slices and played by Web
// Audio; vibration where the browser has it.
import { core } from "./page.js";

// Web Audio plays the core's own effects, copied once from the WebAssembly into audio
// buffers. Browsers let a page make sound only after a touch or a key: the context is
// made in the first such handler. A hidden page stops every sound and suspends the
// context until it shows again. Vibration goes through navigator.vibrate, only where
// the browser has it.
export const sound = {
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
    } catch {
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
      } catch {}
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
    } catch {}
  },
};

// The sound effects, rendered in slices.
// The core renders an effect a piece at a time (one stroke of its recipe or one round
// of its finish: a few milliseconds at most). Once the first frame is up the pieces
// are worked through while the page is idle, a slice of a few milliseconds at a time,
// so no task of the page's holds it for long; each whole effect is copied out of the
// WebAssembly and let go there. An effect asked for before it is whole is finished
// then, that one alone.
const EFFECT_SLICE_MS = 2;
export const effects = {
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
    if (r === core.effectStep.more) return false;
    const n = r === core.effectStep.whole ? Module._tk_effect_length(cue) : 0;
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
