// Sharing house cards: as a link (with its QR code and the phone's share sheet), as a
// file saved or opened.
import { core, showNotice } from "./page.js";
import { pageText } from "./texts.js";

// A link is this page's address with the core's marker ("#kaarten=") and the pack's
// text, raw-deflated and base64url-encoded, in at most the core's longest fragment
// (core.link, handed over at boot). The core checks a pack whole either way.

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
  } catch {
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
      if (size > core.link.maxPackBytes) {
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
  } catch {
    return null;
  }
}

export const shareBox = document.getElementById("share");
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
  } catch {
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

export async function shareHouse(json) {
  const fragment = core.link.marker + toBase64url(await squeeze(json));
  if (fragment.length > core.link.maxFragment) {
    showShare(pageText("house.too_large_for_link"), "", json);
    return;
  }
  const link = location.origin + location.pathname + fragment;
  showShare(pageText("page.share_send"), link, json);
  if (navigator.clipboard) navigator.clipboard.writeText(link).catch(() => {});
}

// The FILE button: the pack saved as a download, or a file of cards opened.
export function offerFile(text) {
  showShare(pageText("page.share_file_title"), "", text);
}

function saveHouse(text) {
  downloadFile(new Blob([text], { type: "application/json" }), "tapkeizer-kaarten.json");
}

// A file handed to the browser's downloads under its name.
export function downloadFile(blob, name) {
  const a = document.createElement("a");
  a.href = URL.createObjectURL(blob);
  a.download = name;
  document.body.appendChild(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(a.href), 10000);
}

// A link opened or pasted: refused with a clear message, or offered to the core, which
// checks the pack whole and asks whether to add its new cards.
export async function openHouseLink(text) {
  const at = text.indexOf(core.link.marker);
  const payload = at < 0 ? "" : text.slice(at + core.link.marker.length).trim();
  const P = core.linkProblem;
  let problem = at < 0 ? P.broken : payload.length + core.link.marker.length > core.link.maxFragment ? P.tooLarge : P.none;
  if (problem === P.none) {
    const bytes = fromBase64url(payload);
    const json = bytes && (await unsqueeze(bytes));
    problem = json === null || json === undefined ? P.broken : Module.ccall("tk_house_offer", "number", ["string"], [json]);
  }
  if (problem === P.tooLarge) {
    showNotice(pageText("house.link_too_large"));
  } else if (problem !== P.none) {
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
    text = file.size <= core.link.maxPackBytes * 4 ? new TextDecoder("utf-8", { fatal: true }).decode(await file.arrayBuffer()) : null;
  } catch {
    text = null;
  }
  // The core checks the file as it checks "kaarten.json", and asks before adding.
  if (text === null || Module.ccall("tk_house_offer", "number", ["string"], [text]) !== core.linkProblem.none) {
    showNotice(pageText("house.file_unreadable"));
  }
});
document.getElementById("share-file").addEventListener("click", () => {
  saveHouse(sharedText);
  shareBox.hidden = true;
});
shareBox.addEventListener("keydown", (e) => e.stopPropagation());
shareBox.addEventListener("keyup", (e) => e.stopPropagation());
