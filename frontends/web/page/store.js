// The stored files (data.ini, pauze.dat, kaarten.json, stats.json) in IndexedDB: read
// while the game loads, put in its folder, and written back when the game keeps one.
import { game, core, showNotice } from "./page.js";
import { pageText } from "./texts.js";

export const DATA_DIR = "/data";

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

export const store = {
  db: null,
  owner: false,
  leased: false, // owning by the lease, not by a Web Lock
  open() {
    return new Promise((resolve) => {
      let request;
      try {
        request = indexedDB.open("tapkeizer", 1);
      } catch {
        resolve(null);
        return;
      }
      request.onupgradeneeded = () => request.result.createObjectStore("files");
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => resolve(null);
      request.onblocked = () => resolve(null);
    });
  },
  // Every file kept here, by name (the lease, not a file, is left out), in one look.
  readFiles() {
    return new Promise((resolve) => {
      const found = {};
      try {
        const cursor = this.db.transaction("files", "readonly").objectStore("files").openCursor();
        cursor.onsuccess = () => {
          const at = cursor.result;
          if (!at) return resolve(found);
          if (at.value instanceof ArrayBuffer) found[at.key] = new Uint8Array(at.value);
          at.continue();
        };
        cursor.onerror = () => resolve(found);
      } catch {
        resolve(found);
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
      } catch {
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
      } catch {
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
      } catch {
        resolve(null);
      }
    });
    if (this.ours(lease)) return;
    this.owner = false;
    if (game.started) sayNotOwner();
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
      } catch {}
    });
    return true;
  },
};

// Read while the game itself is still loading; the files the game keeps (the core's
// list, handed over at boot) are put in its folder once it is there.
const storedFiles = (async () => {
  store.db = await store.open();
  store.owner = !!store.db && (await store.claim());
  return store.db ? store.readFiles() : {};
})();

export async function loadStoredFiles() {
  const found = await storedFiles;
  try {
    Module.FS.mkdir(DATA_DIR);
  } catch {}
  for (const name of core.storedFiles) if (found[name]) Module.FS.writeFile(DATA_DIR + "/" + name, found[name]);
}

export function sayNotOwner() {
  showNotice(pageText("page.other_tab"));
}

export function persist(ticket, file) {
  let bytes;
  try {
    bytes = Module.FS.readFile(DATA_DIR + "/" + file); // the file as it was at the write
  } catch {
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
