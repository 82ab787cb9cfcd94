// The browser build on a phone held sideways, as Debian's chromium shows it: 915 x 412
// CSS pixels at a pixel ratio of 2.625, touch, the processor slowed down through the
// DevTools protocol (4x a mid-range phone, 6x a low-end one). For each build given (the
// first is the yardstick, measured in the same run):
//   busy: the main thread's busy share, the growth of the protocol's TaskDuration over
//     the wall time of 5 s once the screen has settled (the menu as it opens after the
//     first start, and at the first start under its notice; the options where nothing
//     moves; the board with six seats after its banner);
//   walk the line at 6x: the busy share and the frames that came more than 50 ms after
//     the one before, over 10 s;
//   bitmaps: from the first frame until the queue of bitmaps is done, at 6x: every
//     image on screen, with all of its frames, and the others the bitmaps' budget holds
//     (never: not within 20 s);
//   first frame: from navigation to the first drawn frame at 1x, 4x and 6x;
//   longest task: the longest task of the page's main thread from its first frame to
//     8 s later, at 1x (the browser's own long-task entries, 50 ms and over; shorter
//     ones as "none over 50 ms"), with the menu left alone, and the longest slice of
//     the sound effects' rendering;
//   transfer: every file the service worker keeps for playing offline, gzipped;
//   first visit: every byte the server sends (bodies, gzip -9 as it sends them) to a
//     first visit with the service worker on, from navigation until the worker has
//     installed and taken the page over;
//   memory: the renderer processes' resident memory on the menu over that of a blank
//     page, in browsers of their own; the WebAssembly's heap top (its peak: the heap
//     never gives back) after the menu, the board with six seats and ten throws, both
//     minigames, and its memory's size;
//   yardsticks, in the same run: a bare page whose 30 Hz timer changes a 300 x 300 px
//     square of a canvas as large as the game's (what showing any animation costs this
//     browser, the floor under the menu and the board), and one whose timer does nothing
//     (the floor under a screen that keeps its timer running), and one that moves a
//     300 px square with a CSS transform animation (what a compositor layer costs).
//   node bench/phone_bench.js [WEB_DIR ...]   (default: build/web)
"use strict";
const fs = require("fs");
const path = require("path");
const zlib = require("zlib");
const h = require("../tests/web/harness.js");

const PHONE = { viewport: { width: 915, height: 412 }, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true };
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function openGame(browser, url, rate) {
  const context = await browser.newContext(PHONE);
  const page = await context.newPage();
  // The page's own origin first, so the slowed-down renderer is the one the game loads in.
  await page.goto(new URL("version.txt", url).href);
  const cdp = await context.newCDPSession(page);
  await cdp.send("Emulation.setCPUThrottlingRate", { rate });
  await cdp.send("Performance.enable");
  await page.goto(url);
  await page.waitForFunction(() => window.tapkeizer && window.tapkeizer.ready(), null, { timeout: 120000 });
  return { context, page, cdp };
}

async function taskSeconds(cdp) {
  const { metrics } = await cdp.send("Performance.getMetrics");
  return metrics.find((m) => m.name === "TaskDuration").value;
}

// The busy share over `seconds`, and the frames that came more than 50 ms after the one
// before. A build that counts its own late frames is asked for them, so the measuring
// adds no work of its own (a requestAnimationFrame loop alone costs a slowed-down page
// about 12 % and keeps it drawing): the game's 30 Hz timer woken late, as the game draws
// only the frames whose picture changed. An older build, which draws at every display
// frame anyway, is timed with such a loop.
async function busy(page, cdp, seconds) {
  const own = await page.evaluate(() => !!window.tapkeizer.lateTicks);
  if (own) await page.evaluate(() => window.tapkeizer.countLateFrom0());
  if (!own) {
    await page.evaluate(() => {
      window.benchGaps = [];
      let last = performance.now();
      const tick = (t) => {
        if (t - last > 50) window.benchGaps.push(t - last);
        last = t;
        window.benchRaf = requestAnimationFrame(tick);
      };
      window.benchRaf = requestAnimationFrame(tick);
    });
  }
  const t0 = await taskSeconds(cdp), w0 = Date.now();
  await sleep(seconds * 1000);
  const t1 = await taskSeconds(cdp), w1 = Date.now();
  const share = (t1 - t0) / ((w1 - w0) / 1000);
  if (own) {
    const after = await page.evaluate(() => window.tapkeizer.lateTicks());
    return { share, longFrames: after.late, longest: after.longest };
  }
  const gaps = await page.evaluate(() => {
    cancelAnimationFrame(window.benchRaf);
    return window.benchGaps;
  });
  return { share, longFrames: gaps.length, longest: Math.max(0, ...gaps) };
}

async function screenBusy(browser, base, screen, rate, settle, seconds, prepare) {
  const { context, page, cdp } = await openGame(browser, base + "?seed=3&screen=" + screen, rate);
  if (prepare) {
    await prepare(page);
    await page.goto(base + "?seed=3&screen=" + screen);
    await page.waitForFunction(() => window.tapkeizer && window.tapkeizer.ready(), null, { timeout: 120000 });
  }
  await sleep(settle);
  // Settled: and the bitmaps' queue done as well (it works while the page is idle, which
  // counts as busy), for at most 30 s more.
  const until = Date.now() + 30000;
  while (Date.now() < until && (await page.evaluate(() => (window.tapkeizer.bitmapsPending ? window.tapkeizer.bitmapsPending() : 0))) > 0) {
    await sleep(250);
  }
  const r = await busy(page, cdp, seconds);
  await context.close();
  return r;
}

// The first start's notice taken note of, as its button stores it, before the menu opens.
async function noticeSeen(page) {
  const ticket = await page.evaluate(() => window.tapkeizer.storeSetting("settings", "welkom", 1));
  await page.waitForFunction((t) => window.tapkeizer.outcome(t) !== "pending", ticket, { timeout: 30000 });
}

// Six seats: the count stored as the set-up screen stores it, before the board opens.
async function sixSeats(page) {
  const ticket = await page.evaluate(() => window.tapkeizer.storeSetting("settings", "aantalspelers", 5));
  await page.waitForFunction((t) => window.tapkeizer.outcome(t) !== "pending", ticket, { timeout: 30000 });
}

async function bitmapsReady(browser, base) {
  const { context, page } = await openGame(browser, base + "?seed=3", 6);
  const first = await page.evaluate(() => window.tapkeizer.firstFrameMs());
  const deadline = Date.now() + 20000;
  let at = null;
  while (Date.now() < deadline) {
    const r = await page.evaluate(() => [window.tapkeizer.bitmapsPending(), performance.now()]);
    if (r[0] === 0) {
      at = r[1] - first;
      break;
    }
    await sleep(100);
  }
  await context.close();
  return at;
}

async function firstFrame(browser, base, rate) {
  const times = [];
  for (let i = 0; i < 3; ++i) {
    const { context, page } = await openGame(browser, base + "?seed=3&sw=off", rate);
    times.push(await page.evaluate(() => window.tapkeizer.firstFrameMs()));
    await context.close();
  }
  return times.sort((a, b) => a - b)[1];
}

async function longestTask(browser, base) {
  const context = await browser.newContext(PHONE);
  await context.addInitScript(() => {
    window.benchLongTasks = [];
    try {
      new PerformanceObserver((list) => {
        for (const e of list.getEntries()) window.benchLongTasks.push([e.startTime, e.duration]);
      }).observe({ type: "longtask", buffered: true });
    } catch (e) {}
  });
  const page = await context.newPage();
  await page.goto(base + "?seed=3");
  await page.waitForFunction(() => window.tapkeizer && window.tapkeizer.ready(), null, { timeout: 60000 });
  await sleep(8000);
  const r = await page.evaluate(() => {
    const first = window.tapkeizer.firstFrameMs();
    const after = window.benchLongTasks.filter(([at]) => at >= first).map(([, d]) => d);
    const effects = window.tapkeizer.effects ? window.tapkeizer.effects() : null;
    return { longest: after.length ? Math.max(...after) : 0, effectSlice: effects ? effects.longestMs : null };
  });
  await context.close();
  return r;
}

// What installing the game fetches: every file the service worker keeps for playing
// offline (the page loads them too), each gzipped as the server sends it.
function transfer(dir) {
  const sw = fs.readFileSync(path.join(dir, "sw.js"), "utf8");
  const list = JSON.parse(/const FILES = (\[.*?\]);/s.exec(sw)[1]).map((f) => (Array.isArray(f) ? f[0] : f));
  let total = 0;
  for (const f of list) {
    const p = path.join(dir, f === "./" ? "index.html" : f);
    if (fs.existsSync(p)) total += zlib.gzipSync(fs.readFileSync(p), { level: 9 }).length;
  }
  return total;
}

async function firstVisit(dir) {
  const server = await h.serve(0, dir);
  let bytes = 0;
  server.http.on("request", (req, res) => {
    const end = res.end;
    res.end = function (chunk, ...rest) {
      if (chunk && chunk.length) bytes += chunk.length;
      return end.call(this, chunk, ...rest);
    };
  });
  const browser = await h.launch();
  try {
    const context = await browser.newContext(PHONE);
    const page = await context.newPage();
    await page.goto(server.url);
    await page.waitForFunction(() => window.tapkeizer && window.tapkeizer.ready(), null, { timeout: 60000 });
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 60000 });
    await sleep(1000);
    await context.close();
  } finally {
    await browser.close();
    await server.stop();
  }
  return bytes;
}

async function wasmPeak(browser, base) {
  const context = await browser.newContext(PHONE);
  const page = await context.newPage();
  const open = async (screen) => {
    await page.goto(base + "?seed=3&sw=off&screen=" + screen);
    await page.waitForFunction(() => window.tapkeizer && window.tapkeizer.ready(), null, { timeout: 60000 });
    await sleep(2500);
  };
  await open("menu");
  if (!(await page.evaluate(() => !!window.tapkeizer.heap))) {
    await context.close();
    return null;
  }
  await sixSeats(page);
  await open("bordspel");
  for (let i = 0; i < 10; ++i) {
    const d = h.die(await h.dump(page));
    const p = await h.clientPoint(page, d.x, d.y);
    await page.mouse.click(p.x, p.y);
    await sleep(800);
  }
  await open("minigame1");
  await open("minigame2");
  const r = await page.evaluate(() => window.tapkeizer.heap());
  await context.close();
  return r;
}

// The resident memory of a browser's renderer processes, in bytes.
function rendererMemory(browser) {
  let total = 0;
  for (const pid of fs.readdirSync("/proc").filter((p) => /^\d+$/.test(p))) {
    try {
      const cmd = fs.readFileSync("/proc/" + pid + "/cmdline", "utf8");
      if (!cmd.includes("--type=renderer") || !cmd.includes(browser.benchMark)) continue;
      const rss = /VmRSS:\s+(\d+) kB/.exec(fs.readFileSync("/proc/" + pid + "/status", "utf8"));
      if (rss) total += Number(rss[1]) * 1024;
    } catch (e) {}
  }
  return total;
}

async function markedBrowser(mark) {
  const { chromium } = require(require.resolve("playwright-core", { paths: [path.join(__dirname, "../tests/web")] }));
  const b = await chromium.launch({
    executablePath: process.env.TK_CHROMIUM || require("child_process").execFileSync("sh", ["-c", "command -v chromium"]).toString().trim(),
    headless: true,
    args: ["--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking", "--disable-component-update",
      "--disable-sync", "--no-sandbox", "--user-agent=tapkeizer-bench-" + mark],
  });
  b.benchMark = "tapkeizer-bench-" + mark;
  return b;
}

async function memory(base, mark) {
  const blank = await markedBrowser(mark + "-blank");
  const bp = await (await blank.newContext(PHONE)).newPage();
  await bp.goto("about:blank");
  await sleep(2000);
  const blankBytes = rendererMemory(blank);
  await blank.close();
  const game = await markedBrowser(mark + "-game");
  const { page } = await (async () => {
    const context = await game.newContext(PHONE);
    const page = await context.newPage();
    await page.goto(base + "?seed=3");
    await page.waitForFunction(() => window.tapkeizer && window.tapkeizer.ready(), null, { timeout: 60000 });
    return { page };
  })();
  await sleep(8000);
  void page;
  const gameBytes = rendererMemory(game);
  await game.close();
  return gameBytes - blankBytes;
}

const pct = (x) => (x * 100).toFixed(1) + " %";

async function measure(dir, label) {
  const server = await h.serve(0, dir);
  const browser = await h.launch();
  const base = server.url;
  const r = {};
  try {
    // Settled: the first screen in and every bitmap made (a few seconds at 6x).
    r.menu4 = await screenBusy(browser, base, "menu", 4, 8000, 5, noticeSeen);
    r.menu6 = await screenBusy(browser, base, "menu", 6, 8000, 5, noticeSeen);
    r.notice4 = await screenBusy(browser, base, "menu", 4, 8000, 5);
    r.options4 = await screenBusy(browser, base, "game_settings", 4, 8000, 5);
    r.board4 = await screenBusy(browser, base, "bordspel", 4, 8000, 5, sixSeats);
    r.walk6 = await screenBusy(browser, base, "minigame1", 6, 8000, 10);
    r.bitmaps6 = await bitmapsReady(browser, base);
    r.first = [];
    for (const rate of [1, 4, 6]) r.first.push(await firstFrame(browser, base, rate));
    r.longTask = await longestTask(browser, base);
    r.heap = await wasmPeak(browser, base);
    r.transfer = transfer(dir);
    r.firstVisit = await firstVisit(dir);
  } finally {
    await browser.close();
    await server.stop();
  }
  const server2 = await h.serve(0, dir);
  try {
    r.memory = await memory(server2.url, label.replace(/\W/g, ""));
  } finally {
    await server2.stop();
  }
  return r;
}

// The yardstick pages, written into a folder of their own.
function yardstickDir() {
  const dir = fs.mkdtempSync(path.join(require("os").tmpdir(), "tk-yardstick-"));
  const page = (body) => '<!doctype html><html><body style="margin:0;background:#140c08">' + body + "</body></html>";
  fs.writeFileSync(path.join(dir, "version.txt"), "yardstick\n");
  fs.writeFileSync(path.join(dir, "index.html"), page(""));
  fs.writeFileSync(path.join(dir, "timer.html"), page("<script>(function t() { setTimeout(t, 33); })();" +
    "window.tapkeizer = { ready: () => true, lateTicks: () => ({ late: 0, longest: 0 }), countLateFrom0() {} };</script>"));
  fs.writeFileSync(path.join(dir, "css.html"), page('<style>@keyframes m { to { transform: translateX(300px) } }' +
    "#s { position: absolute; left: 400px; top: 100px; width: 300px; height: 300px; background: #f2c14e;" +
    " animation: m 1s ease-in-out infinite alternate }</style><div id=\"s\"></div><script>" +
    "window.tapkeizer = { ready: () => true, lateTicks: () => ({ late: 0, longest: 0 }), countLateFrom0() {} };</script>"));
  fs.writeFileSync(path.join(dir, "square.html"), page('<canvas id="c" style="width:100vw;height:100vh"></canvas><script>' +
    "const c = document.getElementById('c'); c.width = 1830; c.height = 824;" +
    "const g = c.getContext('2d', { alpha: false }); g.fillStyle = '#7a4a22'; g.fillRect(0, 0, 1830, 824); let i = 0;" +
    "(function t() { g.fillStyle = ++i % 2 ? '#f2c14e' : '#3a2414'; g.fillRect(400, 200, 300, 300); setTimeout(t, 33); })();" +
    "window.tapkeizer = { ready: () => true, lateTicks: () => ({ late: 0, longest: 0 }), countLateFrom0() {} };</script>"));
  return dir;
}

async function yardsticks() {
  const dir = yardstickDir();
  const server = await h.serve(0, dir);
  const browser = await h.launch();
  const r = {};
  try {
    for (const [name, file, rate] of [["square4", "square.html", 4], ["square6", "square.html", 6], ["timer4", "timer.html", 4],
      ["css4", "css.html", 4]]) {
      const { context, page, cdp } = await openGame(browser, server.url + file, rate);
      await sleep(2000);
      r[name] = (await busy(page, cdp, 5)).share;
      await context.close();
    }
  } finally {
    await browser.close();
    await server.stop();
    fs.rmSync(dir, { recursive: true, force: true });
  }
  return r;
}

function row(name, values) {
  console.log("| " + name + " | " + values.join(" | ") + " |");
}

(async () => {
  const dirs = process.argv.slice(2).length ? process.argv.slice(2) : [h.BUILD];
  const results = [];
  for (const d of dirs) results.push(await measure(path.resolve(d), d));
  const bare = await yardsticks();
  console.log("| figure | " + dirs.join(" | ") + " |");
  console.log("|---|" + dirs.map(() => "---|").join(""));
  row("menu, main-thread busy share, 4x / 6x", results.map((r) => pct(r.menu4.share) + " / " + pct(r.menu6.share)));
  row("menu at the first start, under its notice, 4x", results.map((r) => pct(r.notice4.share)));
  row("options (still), busy share, 4x", results.map((r) => pct(r.options4.share)));
  row("board, 6 seats, idle after the banner, 4x", results.map((r) => pct(r.board4.share)));
  row("walk the line, 6x: busy share / frames over 50 ms in 10 s (longest)",
    results.map((r) => pct(r.walk6.share) + " / " + r.walk6.longFrames + " (" + r.walk6.longest.toFixed(0) + " ms)"));
  row("yardstick: a bare page changing a 300 x 300 px square 30 times a second, 4x / 6x",
    results.map(() => pct(bare.square4) + " / " + pct(bare.square6)));
  row("yardstick: a bare page with a 30 Hz timer that does nothing, 4x", results.map(() => pct(bare.timer4)));
  row("yardstick: a bare page moving a 300 x 300 px square by a CSS transform animation, 4x", results.map(() => pct(bare.css4)));
  row("the bitmaps' queue done after the first frame, 6x",
    results.map((r) => (r.bitmaps6 === null ? "never (20 s)" : (r.bitmaps6 / 1000).toFixed(2) + " s")));
  row("first frame, 1x / 4x / 6x", results.map((r) => r.first.map((t) => (t / 1000).toFixed(2)).join(" / ") + " s"));
  row("longest task after the first frame, 1x",
    results.map((r) => (r.longTask.longest > 0 ? r.longTask.longest.toFixed(0) + " ms" : "none over 50 ms")));
  row("the sound effects' longest slice, 1x",
    results.map((r) => (r.longTask.effectSlice === null ? "all at once" : r.longTask.effectSlice.toFixed(1) + " ms")));
  row("transfer, gzipped", results.map((r) => (r.transfer / 1024).toFixed(0) + " KB"));
  row("bytes moved by a first visit, service worker on", results.map((r) => (r.firstVisit / 1024).toFixed(0) + " KB"));
  row("WebAssembly heap top after every screen / its memory",
    results.map((r) => (r.heap ? (r.heap.top / 1048576).toFixed(1) + " / " + (r.heap.size / 1048576).toFixed(0) + " MB" : "not reported")));
  row("renderer memory over a blank page", results.map((r) => "+" + (r.memory / 1048576).toFixed(0) + " MB"));
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
