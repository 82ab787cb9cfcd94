// Writes this build's id, made from everything the link puts together, twice: into a
// C++ source compiled into the WebAssembly and into a script Emscripten puts at the top
// of tapkeizer.js. A script and a WebAssembly from one link carry the same id; the
// staging refuses a pair that does not, and the page checks it again before it starts.
// Usage: node build_id.js OUTDIR INPUT...
"use strict";
const fs = require("fs");
const path = require("path");
const crypto = require("crypto");

const [outDir, ...inputs] = process.argv.slice(2);
if (!outDir || inputs.length === 0) throw new Error("build_id.js needs an output folder and the link's inputs");
const hash = crypto.createHash("sha256");
for (const f of inputs) {
  hash.update(path.basename(f) + "\0");
  hash.update(fs.readFileSync(f));
}
const id = "tkbuild:" + hash.digest("hex").slice(0, 24);

// Written only when it changed, so an unchanged build links nothing again.
function put(file, text) {
  const p = path.join(outDir, file);
  if (fs.existsSync(p) && fs.readFileSync(p, "utf8") === text) return;
  fs.writeFileSync(p, text);
}
fs.mkdirSync(outDir, { recursive: true });
put("build_id.cpp",
  "// Made by frontends/web/build_id.js: this build's id, kept whole in the WebAssembly's data.\n" +
  "#include <emscripten.h>\n" +
  'extern "C" EMSCRIPTEN_KEEPALIVE const char* tk_build_id() { return "' + id + '"; }\n');
put("build_id.js", "// Made by frontends/web/build_id.js: this build's id.\nModule[\"tkBuildId\"] = \"" + id + "\";\n");
