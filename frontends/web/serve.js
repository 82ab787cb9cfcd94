// A small static server for the browser build, on 127.0.0.1 only: `make serve` and the
// browser tests use it. Gives the right types for wasm and the manifest, asks the
// browser to revalidate every file (the service worker does the caching) with an ETag of
// its content, so a file the browser has already is answered "not modified", and gzip
// when asked.
"use strict";
const http = require("http");
const fs = require("fs");
const path = require("path");
const zlib = require("zlib");
const crypto = require("crypto");

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".wasm": "application/wasm",
  ".svg": "image/svg+xml",
  ".png": "image/png",
  ".jpg": "image/jpeg",
  ".otf": "font/otf",
  ".ttf": "font/ttf",
  ".woff2": "font/woff2",
  ".webmanifest": "application/manifest+json",
  ".txt": "text/plain; charset=utf-8",
};

function createServer(root) {
  const base = path.resolve(root);
  const packed = new Map(); // file -> {mtime, gzip}: each file is packed once
  const gzipOf = (file, data) => {
    const mtime = fs.statSync(file).mtimeMs;
    const hit = packed.get(file);
    if (hit && hit.mtime === mtime) return hit.gzip;
    const gzip = zlib.gzipSync(data, { level: 9 });
    packed.set(file, { mtime, gzip });
    return gzip;
  };
  const tags = new Map(); // file -> {mtime, tag}: the hash of its content
  const etagOf = (file, data) => {
    const mtime = fs.statSync(file).mtimeMs;
    const hit = tags.get(file);
    if (hit && hit.mtime === mtime) return hit.tag;
    const tag = crypto.createHash("sha256").update(data).digest("base64url").slice(0, 22);
    tags.set(file, { mtime, tag });
    return tag;
  };
  return http.createServer((req, res) => {
    let rel;
    try {
      rel = decodeURIComponent(new URL(req.url, "http://127.0.0.1").pathname);
    } catch {
      res.writeHead(400).end();
      return;
    }
    if (rel.endsWith("/")) rel += "index.html";
    const file = path.resolve(base, "." + rel);
    if (file !== base && !file.startsWith(base + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    fs.readFile(file, (err, data) => {
      if (err) {
        res.writeHead(404, { "Content-Type": "text/plain" }).end("not found");
        return;
      }
      const gzip = /\bgzip\b/.test(req.headers["accept-encoding"] || "");
      // One tag for each form of the content, so a cached gzip copy is never taken for the plain one.
      const etag = '"' + etagOf(file, data) + (gzip ? "-gz" : "") + '"';
      const headers = { "Content-Type": TYPES[path.extname(file)] || "application/octet-stream", "Cache-Control": "no-cache",
        ETag: etag, Vary: "Accept-Encoding" };
      const asked = (req.headers["if-none-match"] || "").split(",").map((t) => t.trim().replace(/^W\//, ""));
      if (asked.includes(etag)) {
        res.writeHead(304, headers).end();
        return;
      }
      if (gzip) {
        headers["Content-Encoding"] = "gzip";
        data = gzipOf(file, data);
      }
      res.writeHead(200, headers).end(req.method === "HEAD" ? undefined : data);
    });
  });
}

module.exports = { createServer };

if (require.main === module) {
  const root = process.argv[2] || "build/web";
  const port = Number(process.argv[3] || 8080);
  if (!fs.existsSync(path.join(root, "index.html"))) {
    console.error("no browser build in " + root + " (make web builds it)");
    process.exit(1);
  }
  createServer(root).listen(port, "127.0.0.1", () => {
    console.log("Tapkeizer is served at http://127.0.0.1:" + port + "/ (Ctrl+C stops)");
  });
}
