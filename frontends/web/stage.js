// Stages the browser build: the page, the compiled game, the art, the font files and
// the icons into one folder, and writes the service worker with the list of every file,
// the hash of each one's content, and a version made from them all.
"use strict";
const fs = require("fs");
const path = require("path");
const crypto = require("crypto");
const { execFileSync } = require("child_process");
const { checkParts } = require("./build_parts.js");

function args() {
  const out = {};
  const a = process.argv.slice(2);
  for (let i = 0; i + 1 < a.length; i += 2) out[a[i].replace(/^--/, "")] = a[i + 1];
  // The catalogs are the source tree's unless another folder is given.
  out.lang = out.lang || path.join(__dirname, "../../assets/lang");
  for (const k of ["out", "build", "page", "art", "fonts", "lang"]) if (!out[k]) throw new Error("stage.js needs --" + k);
  return out;
}

function findFile(root, name) {
  if (!fs.existsSync(root)) return null;
  for (const entry of fs.readdirSync(root, { withFileTypes: true })) {
    const p = path.join(root, entry.name);
    if (entry.isDirectory()) {
      const found = findFile(p, name);
      if (found) return found;
    } else if (entry.name === name) {
      return p;
    }
  }
  return null;
}

// The manifest's id makes two copies of the game on one origin two apps. A browser
// reads an id from the origin's root, so a relative one ("./") is the same for every
// copy: the id is the path the build is served under, when the build is told it
// (TK_WEB_PATH, "/games/tapkeizer/"), and otherwise left out, which makes a browser
// take the start address: the copy's own folder.
function manifestWithId(text, webPath) {
  const manifest = JSON.parse(text);
  delete manifest.id;
  if (webPath) {
    if (!/^\/(?:[A-Za-z0-9._~-]+\/)*$/.test(webPath)) {
      throw new Error("the web path " + JSON.stringify(webPath) + " is not a path from the origin's root ending in /");
    }
    manifest.id = webPath;
  }
  return JSON.stringify(manifest, null, 2) + "\n";
}

// The font files of the font roles in the game's font table (assets/fonts.json, which
// the core is built from): the page ships these; the other scripts' fallback faces are
// the browser's own.
function roleFontFiles(table) {
  const files = Object.values(table.roles).map((role) => {
    const face = table.faces[role.face];
    if (!face || !/^[^/]+\.(?:otf|ttf)$/.test(face.file)) throw new Error("the font table has no font file for the face " + role.face);
    return face.file;
  });
  return [...new Set(files)];
}

// The page's name of a font file: the same name, as WOFF2 (art.js asks for it so).
function webFontName(file) {
  return file.replace(/\.(?:otf|ttf)$/, ".woff2");
}

// The copyright file of the Debian package that holds a font file.
function fontLicence(fontPath) {
  let owner;
  try {
    owner = execFileSync("dpkg", ["-S", fs.realpathSync(fontPath)]).toString().split(":")[0].trim();
  } catch {
    return null;
  }
  const copyright = "/usr/share/doc/" + owner + "/copyright";
  return fs.existsSync(copyright) && /SIL OPEN FONT LICENSE|Open Font License/i.test(fs.readFileSync(copyright, "utf8"))
    ? copyright : null;
}

// The art's one file, img/art.json: {"name.svg": "<svg ...>", ...}.
const ART_PACK = "art.json";

// A drawing without what the browser does not draw: the XML declaration, comments, and
// the white space between tags and inside them (the art holds no text elements, whose
// spaces would count).
function minifySvg(svg) {
  if (/<text\b/.test(svg)) throw new Error("the art's minifier would change the spaces of a <text> element");
  return svg.replace(/<\?xml[^>]*\?>/g, "").replace(/<!--[\s\S]*?-->/g, "").replace(/\s+/g, " ")
    .replace(/>\s+</g, "><").replace(/\s*(\/?>)/g, "$1").trim();
}

function packArt(dir) {
  const pack = {};
  for (const f of fs.readdirSync(dir).filter((f) => f.endsWith(".svg")).sort()) {
    pack[f] = minifySvg(fs.readFileSync(path.join(dir, f), "utf8"));
  }
  return pack;
}

function escapeHtml(s) {
  return s.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;").replace(/"/g, "&quot;");
}

// The page's strings from the game's catalogs: every language's page and prompt texts
// for texts.js, and the Dutch ones (the game's first language) written into the page
// itself, so it reads right before any script has run.
function stageTexts(html, langDir) {
  const catalogs = {};
  for (const f of fs.readdirSync(langDir).filter((f) => f.endsWith(".json")).sort()) {
    const c = JSON.parse(fs.readFileSync(path.join(langDir, f), "utf8"));
    catalogs[c.language] = { language: c.language, taal: c.taal, page: c.page, prompt: c.prompt, house: c.house };
  }
  const first = catalogs.nl;
  if (!first) throw new Error("no Dutch catalog in " + langDir);
  const lookUp = (place) => place.split(".").reduce((t, part) => (t ? t[part] : undefined), first);
  html = html.replace(/(<(\w+)([^>]*) data-text="([\w.]+)"([^>]*)>)(<\/\2>)/g, (all, open, tag, a, place, b, close) => {
    const t = / data-second\b/.test(a + b) ? catalogs.en.page.turn : lookUp(place);
    if (typeof t !== "string") throw new Error("the catalogs have no text " + place);
    return open + escapeHtml(t) + close;
  });
  html = html.replace(/ data-label="([\w.]+)"/g, (all, place) => all + ' aria-label="' + escapeHtml(lookUp(place)) + '"');
  // "</" cannot end the script early: every "<" is written as an escape.
  const script = "<script>window.tkTexts = " + JSON.stringify(catalogs).replace(/</g, "\\u003c") + ";</script>";
  return html.replace("<!-- texts -->", script);
}

function main() {
  const o = args();
  // A script and a WebAssembly of two builds are never staged together.
  const buildId = checkParts(fs.readFileSync(path.join(o.build, "tapkeizer.js"), "utf8"),
    fs.readFileSync(path.join(o.build, "tapkeizer.wasm")));
  if (buildId instanceof Error) {
    console.error("stage.js: " + buildId.message);
    process.exit(1);
  }
  fs.rmSync(o.out, { recursive: true, force: true });
  fs.mkdirSync(path.join(o.out, "img"), { recursive: true });
  fs.mkdirSync(path.join(o.out, "fonts"), { recursive: true });

  for (const f of fs.readdirSync(o.page)) {
    if (f === "app.js") {
      // The page knows which build it belongs to, and checks the other parts against it.
      fs.writeFileSync(path.join(o.out, f), fs.readFileSync(path.join(o.page, f), "utf8").replace("__BUILD_ID__", buildId));
    } else if (f === "manifest.webmanifest") {
      fs.writeFileSync(path.join(o.out, f), manifestWithId(fs.readFileSync(path.join(o.page, f), "utf8"), o["web-path"]));
    } else if (f !== "sw.js") {
      fs.copyFileSync(path.join(o.page, f), path.join(o.out, f));
    }
  }
  for (const f of ["tapkeizer.js", "tapkeizer.wasm"]) fs.copyFileSync(path.join(o.build, f), path.join(o.out, f));
  // The QR code of a shared link is drawn by the qrcode-generator package (MIT), from
  // npm into frontends/web/node_modules by scripts/setup.sh.
  const qr = path.join(__dirname, "node_modules/qrcode-generator/dist/qrcode.js");
  if (!fs.existsSync(qr)) throw new Error("qrcode-generator is not installed in frontends/web (scripts/setup.sh web installs it)");
  fs.copyFileSync(qr, path.join(o.out, "qrcode.js"));
  // The art goes as one file: every drawing minified, by its file name.
  fs.writeFileSync(path.join(o.out, "img", ART_PACK), JSON.stringify(packArt(o.art)));
  // The font files are the ones the font roles name; they come from Debian's
  // font packages, as for the desktop. The page gets them cut down to whole Latin
  // ranges (Basic Latin, Latin-1, Latin Extended-A and -B, General Punctuation: Dutch,
  // English, German and names typed in Latin letters), as WOFF2, every layout feature
  // kept; the browser's own fonts draw the other scripts, as before. Beside each, its
  // licence (the SIL Open Font License, from the package's copyright file).
  const fontFiles = roleFontFiles(JSON.parse(fs.readFileSync(o.fonts, "utf8")));
  const python = fs.existsSync("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
  const webFonts = [];
  for (const f of fontFiles) {
    const found = findFile("/usr/share/fonts", f) || findFile("/usr/local/share/fonts", f);
    if (!found) throw new Error("the font " + f + " is not installed (scripts/setup.sh installs it)");
    const web = webFontName(f);
    try {
      execFileSync(python, ["-m", "fontTools.subset", found, "--unicodes=U+0000-024F,U+2000-206F",
        "--layout-features=*", "--flavor=woff2", "--output-file=" + path.join(o.out, "fonts", web)],
        { stdio: ["ignore", "ignore", "pipe"] });
    } catch (e) {
      throw new Error("cannot cut the font " + f + " down for the page (scripts/setup.sh installs python3-fonttools " +
        "and python3-brotli): " + String(e.stderr || e.message).trim());
    }
    webFonts.push(web);
    const licence = fontLicence(found);
    if (!licence) throw new Error("no licence text found for the font " + f);
    fs.copyFileSync(licence, path.join(o.out, "fonts", web.replace(/\.woff2$/, ".LICENSE.txt")));
  }
  for (const size of [192, 512]) {
    for (const [drawing, name] of [["icon.svg", "icon-"], ["icon-maskable.svg", "icon-maskable-"]]) {
      execFileSync("rsvg-convert", ["-w", String(size), "-h", String(size), path.join(o.page, drawing),
        "-o", path.join(o.out, name + size + ".png")]);
    }
  }

  // Everything the first frame needs is asked for while the page itself loads: the page's
  // modules (every script of its own but the worker and app.js, which the page names)
  // all at once rather than one import after another.
  const modules = fs.readdirSync(o.page).filter((f) => f.endsWith(".js") && f !== "sw.js" && f !== "app.js").sort();
  const preload = [
    ...modules.map((f) => '<link rel="modulepreload" href="' + f + '">'),
    '<link rel="preload" href="tapkeizer.wasm" as="fetch" type="application/wasm" crossorigin>',
    '<link rel="preload" href="tapkeizer.js" as="script">',
    '<link rel="preload" href="img/' + ART_PACK + '" as="fetch" crossorigin>',
    ...webFonts.map((f) => '<link rel="preload" href="fonts/' + f + '" as="font" type="font/woff2" crossorigin>'),
  ];
  // The loading picture is the game's logo, inline, so it shows with the first paint.
  const logo = fs.readFileSync(path.join(o.art, "logo.svg"), "utf8").replace(/<!--[\s\S]*?-->/g, "")
    .replace(/<\?xml[^>]*>/, "").trim();
  const index = path.join(o.out, "index.html");
  const html = fs.readFileSync(index, "utf8").replace("<!-- preload -->", preload.join("\n  "))
    .replace("<!-- logo -->", logo);
  fs.writeFileSync(index, stageTexts(html, o.lang));

  const files = [];
  const walk = (dir, rel) => {
    for (const e of fs.readdirSync(dir, { withFileTypes: true }).sort((a, b) => a.name.localeCompare(b.name))) {
      const r = rel ? rel + "/" + e.name : e.name;
      if (e.isDirectory()) walk(path.join(dir, e.name), r);
      else files.push(r);
    }
  };
  walk(o.out, "");
  const hash = crypto.createHash("sha256");
  for (const f of files) {
    hash.update(f + "\0");
    hash.update(fs.readFileSync(path.join(o.out, f)));
  }
  const version = hash.digest("hex").slice(0, 16);
  // The store's screenshots and the PNG icons are for the install dialogue and the
  // launcher, which the browser fetches itself when the game is installed, not for
  // playing offline (the page's own icon is the SVG). The worker checks every file it
  // caches against the hash of its content listed here.
  const forInstallOnly = (f) => f.startsWith("screenshot-") || /^icon(-maskable)?-\d+\.png$/.test(f);
  const contentHash = (f) => crypto.createHash("sha256").update(fs.readFileSync(path.join(o.out, f))).digest("hex");
  const list = [["./", contentHash("index.html")],
    ...files.filter((f) => !forInstallOnly(f)).map((f) => [f, contentHash(f)])];
  const sw = fs.readFileSync(path.join(o.page, "sw.js"), "utf8")
    .replace("__VERSION__", version)
    .replace("__FILES__", JSON.stringify(list));
  fs.writeFileSync(path.join(o.out, "sw.js"), sw);
  fs.writeFileSync(path.join(o.out, "version.txt"), version + "\n");
  console.log("staged " + (files.length + 2) + " files in " + o.out + ", version " + version + ", " + buildId);
}

if (require.main === module) main();
module.exports = { manifestWithId, roleFontFiles };
