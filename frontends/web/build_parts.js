// Whether a script (tapkeizer.js) and a WebAssembly (tapkeizer.wasm) belong together:
// both carry the id of their build (build_id.js), and the script supplies every
// function the WebAssembly imports. A pair that fails either would stop at load with a
// LinkError, so the staging refuses it.
"use strict";

const ID = /tkbuild:[0-9a-f]{24}/;

function buildIdOfScript(text) {
  const m = /Module\["tkBuildId"\]\s*=\s*"(tkbuild:[0-9a-f]{24})"/.exec(text);
  return m ? m[1] : null;
}

function buildIdOfWasm(bytes) {
  const m = ID.exec(Buffer.from(bytes).toString("latin1"));
  return m ? m[0] : null;
}

// The names of the functions a WebAssembly module imports, read from its import section.
function wasmFunctionImports(bytes) {
  const b = Buffer.from(bytes);
  if (b.length < 8 || b.readUInt32LE(0) !== 0x6d736100) throw new Error("not a WebAssembly module");
  let at = 8;
  const leb = () => {
    let v = 0, shift = 0, byte;
    do {
      if (at >= b.length) throw new Error("a WebAssembly module cut short");
      byte = b[at++];
      v += (byte & 0x7f) * 2 ** shift;
      shift += 7;
    } while (byte & 0x80);
    return v;
  };
  const name = () => {
    const n = leb();
    const s = b.toString("utf8", at, at + n);
    at += n;
    return s;
  };
  const limits = () => {
    const flags = b[at++];
    leb();
    if (flags & 1) leb();
  };
  while (at < b.length) {
    const id = b[at++];
    const size = leb();
    const end = at + size;
    if (id !== 2) {
      at = end;
      continue;
    }
    const names = [];
    for (let count = leb(); count > 0; --count) {
      name(); // the module, one for everything the script supplies
      const field = name();
      const kind = b[at++];
      if (kind === 0) {
        leb();
        names.push(field);
      } else if (kind === 1) {
        ++at;
        limits();
      } else if (kind === 2) {
        limits();
      } else if (kind === 3) {
        at += 2;
      } else {
        throw new Error("an import of unknown kind " + kind);
      }
    }
    return names;
  }
  return [];
}

// The names the script hands the WebAssembly as its imports.
function scriptSupplies(text) {
  const m = /asmLibraryArg\s*=\s*\{([^}]*)\}/.exec(text);
  if (!m) return null;
  return new Set([...m[1].matchAll(/"([^"]+)"\s*:/g)].map((k) => k[1]));
}

// The pair's build id, or an Error that says why the two do not belong together.
function checkParts(scriptText, wasmBytes) {
  const scriptId = buildIdOfScript(scriptText), wasmId = buildIdOfWasm(wasmBytes);
  if (!scriptId || !wasmId || scriptId !== wasmId) {
    return new Error("tapkeizer.js and tapkeizer.wasm do not match: the script is of build " + scriptId +
      ", the WebAssembly of build " + wasmId);
  }
  const supplied = scriptSupplies(scriptText);
  if (!supplied) return new Error("tapkeizer.js does not say what it supplies to the WebAssembly");
  const missing = wasmFunctionImports(wasmBytes).filter((f) => !supplied.has(f));
  if (missing.length) {
    return new Error("tapkeizer.js and tapkeizer.wasm do not match: the script lacks " + missing.length +
      " of the functions the WebAssembly imports (" + missing.slice(0, 5).join(", ") + ")");
  }
  return scriptId;
}

module.exports = { buildIdOfScript, buildIdOfWasm, wasmFunctionImports, scriptSupplies, checkParts };
