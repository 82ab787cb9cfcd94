// A script and a WebAssembly of two builds never start as one: the staging refuses such
// a pair (a changed build id, a script that lacks a function the WebAssembly imports),
// and a page served one anyway says its parts do not match instead of failing to link.
"use strict";
const { test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const fs = require("fs");
const os = require("os");
const path = require("path");
const { spawnSync } = require("child_process");
const h = require("./harness.js");

const ROOT = path.resolve(__dirname, "../..");
const WEB = path.join(ROOT, "frontends/web");

let browser, scratch;
before(async () => {
  browser = await h.launch();
  scratch = fs.mkdtempSync(path.join(os.tmpdir(), "tk-parts-"));
});
after(async () => {
  await browser.close();
  fs.rmSync(scratch, { recursive: true, force: true });
});

// The WebAssembly with another build's id in its data (the same length, one digit off).
function otherBuildsWasm() {
  const wasm = Buffer.from(fs.readFileSync(path.join(h.BUILD, "tapkeizer.wasm")));
  const at = wasm.indexOf("tkbuild:");
  assert.ok(at > 0, "the WebAssembly carries its build id");
  const digit = at + "tkbuild:".length;
  wasm[digit] = wasm[digit] === 0x30 ? 0x31 : 0x30;
  return wasm;
}

function stage(script, wasm) {
  const build = fs.mkdtempSync(path.join(scratch, "build-"));
  fs.writeFileSync(path.join(build, "tapkeizer.js"), script);
  fs.writeFileSync(path.join(build, "tapkeizer.wasm"), wasm);
  const out = path.join(build, "out");
  const run = spawnSync("node", [path.join(WEB, "stage.js"), "--out", out, "--build", build,
    "--page", path.join(WEB, "page"), "--art", path.join(ROOT, "assets/img"),
    "--fonts", path.join(ROOT, "assets/fonts.json")], { encoding: "utf8" });
  return { ...run, out };
}

test("the staging refuses a script and a WebAssembly that are not of one build", () => {
  const script = fs.readFileSync(path.join(h.BUILD, "tapkeizer.js"), "utf8");
  const wasm = fs.readFileSync(path.join(h.BUILD, "tapkeizer.wasm"));
  const good = stage(script, wasm);
  assert.equal(good.status, 0, good.stderr);
  // The fonts shipped are those of the font table the core is built from, as WOFF2.
  const table = JSON.parse(fs.readFileSync(path.join(ROOT, "assets/fonts.json"), "utf8"));
  const roleFiles = new Set(Object.values(table.roles).map((r) => table.faces[r.face].file.replace(/\.\w+$/, ".woff2")));
  assert.deepEqual(fs.readdirSync(path.join(good.out, "fonts")).filter((f) => f.endsWith(".woff2")).sort(), [...roleFiles].sort());
  assert.match(fs.readFileSync(path.join(good.out, "app.js"), "utf8"), /const BUILD_ID = "tkbuild:[0-9a-f]{24}"/);

  const otherId = stage(script, otherBuildsWasm());
  assert.equal(otherId.status, 1);
  assert.match(otherId.stderr, /do not match: the script is of build tkbuild:\w+, the WebAssembly of build tkbuild:\w+/);

  // The script without one of the functions it hands the WebAssembly, as when its glue
  // was cut short.
  const cut = script.replace(/(asmLibraryArg\s*=\s*\{)"[^"]+":[^,]+,/, "$1");
  assert.notEqual(cut, script);
  const noGlue = stage(cut, wasm);
  assert.equal(noGlue.status, 1);
  assert.match(noGlue.stderr, /the script lacks 1 of the functions the WebAssembly imports/);
});

test("a page served parts of two builds says so and does not start", async (t) => {
  const mixed = path.join(scratch, "mixed");
  fs.cpSync(h.BUILD, mixed, { recursive: true });
  fs.writeFileSync(path.join(mixed, "tapkeizer.wasm"), otherBuildsWasm());
  const server = await h.serve(0, mixed);
  t.after(() => server.stop());
  const context = await browser.newContext();
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(String(e)));
  page.on("console", (m) => m.type() === "error" && errors.push(m.text()));
  await page.goto(server.url + "?sw=off");
  await page.waitForFunction(() => !document.getElementById("notice").hidden, null, { timeout: 15000 });
  assert.match(await page.textContent("#notice"), /The parts of Tapkeizer do not match/);
  assert.equal(await page.evaluate(() => window.tapkeizer.ready()), false);
  assert.deepEqual(errors.filter((e) => /LinkError/.test(e)), []);
  await context.close();
});
