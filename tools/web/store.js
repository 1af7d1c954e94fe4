// The player's store in IndexedDB, shared by every tab of the game (the page inlines this script).
//
// One record per key: { k: key, t: type ('i' int, 'f' float, 's' string, 'd' deleted), v: text, rev }.
// rev grows with every write of any key, so a copy is newer exactly when its rev is larger.
//
// Exactly one tab writes: the one holding the Web Lock "skarvers-store" (the first tab opened; when it
// closes, the next). The others hand their changes to it over the BroadcastChannel "skarvers-store",
// and it tells every tab what it wrote, so each tab's game learns the others' changes as they happen.
// A change made on an older copy of a key (its base rev is below the stored one) is not written: the
// stored value is sent back instead and the tab takes it, so an older copy never overwrites a newer.
// A failed write (quota, a refused transaction) is kept and tried again every few seconds; while it
// keeps failing the game shows its "cannot be written" notice. A store that cannot be opened at all
// (storage blocked, some private modes) leaves the game in memory, and the page says so once.
//
//   SkarversStore.open()         resolves to "ok" or "unavailable" once the records are read (and, while
//                                there are none, an earlier build's SQLite files: store.legacyFiles())
//   store.replay()               sets every record in the game (Module's skarvers_web_store_set)
//   store.stage(key, type, text) one change of this tab; store.commit() sends what was staged
//   store.flush()                commit now, for pagehide
"use strict";
window.SkarversStore = (function () {
  const dbName = "skarvers-store", storeName = "prefs", lockName = "skarvers-store";
  const retryMs = [1000, 2000, 5000];  // then every 5 s
  const tab = Math.random().toString(36).slice(2);
  let db = null, state = "opening";
  let records = new Map();     // key -> record, as this tab last saw it stored
  let staged = new Map();      // key -> change not yet handed on
  let outbox = new Map();      // key -> change sent to the writer, not yet seen written
  let writer = false, writing = false, failures = 0, retryTimer = 0, resendTimer = 0;
  let channel = null;
  let legacyFiles = null;      // file name -> bytes, of an earlier build's store, when this one is empty
  const hooks = { set: () => {}, failing: () => {}, unavailable: () => {} };

  function request(r) {
    return new Promise((resolve, reject) => { r.onsuccess = () => resolve(r.result); r.onerror = () => reject(r.error); });
  }

  function openDb() {
    return new Promise((resolve, reject) => {
      let r;
      try { r = indexedDB.open(dbName, 1); } catch (e) { reject(e); return; }
      r.onupgradeneeded = () => r.result.createObjectStore(storeName, { keyPath: "k" });
      r.onsuccess = () => resolve(r.result);
      r.onerror = () => reject(r.error);
      r.onblocked = () => reject(new Error("blocked"));
    });
  }

  // The store of earlier builds: SQLite files under /data that emscripten's IDBFS kept in the
  // database "/data". Read once, when this store is still empty, so a returning player keeps it.
  async function readLegacyFiles() {
    if (!indexedDB.databases) return null;
    const names = (await indexedDB.databases()).map((d) => d.name);
    if (!names.includes("/data")) return null;
    const legacy = await new Promise((resolve, reject) => {
      const r = indexedDB.open("/data");
      r.onsuccess = () => resolve(r.result);
      r.onerror = () => reject(r.error);
    });
    try {
      if (!legacy.objectStoreNames.contains("FILE_DATA")) return null;
      const files = {};
      const objects = legacy.transaction("FILE_DATA", "readonly").objectStore("FILE_DATA");
      for (const name of ["prefs.sqlite3", "prefs.sqlite3-wal"]) {
        const entry = await request(objects.get("/data/" + name));
        if (entry && entry.contents) files[name] = new Uint8Array(entry.contents);
      }
      return files["prefs.sqlite3"] ? files : null;
    } finally {
      legacy.close();
    }
  }

  async function readAll() {
    const all = await request(db.transaction(storeName, "readonly").objectStore(storeName).getAll());
    return new Map(all.map((rec) => [rec.k, rec]));
  }

  // A record stored by some tab: taken when newer than what this tab knew, then given to the game.
  function learn(rec) {
    const known = records.get(rec.k);
    if (known && known.rev >= rec.rev) return;
    records.set(rec.k, rec);
    const pending = outbox.get(rec.k);
    if (pending && pending.base < rec.rev) outbox.delete(rec.k);  // written, or overtaken by a newer copy
    hooks.set(rec.k, rec.t, rec.v);
  }

  function maxRev() {
    let rev = 0;
    for (const rec of records.values()) rev = Math.max(rev, rec.rev);
    return rev;
  }

  // The writer's one transaction for a batch of changes; resolves to the records now stored.
  function write(changes) {
    return new Promise((resolve, reject) => {
      let tx;
      try { tx = db.transaction(storeName, "readwrite"); } catch (e) { reject(e); return; }
      const objects = tx.objectStore(storeName);
      const result = [];
      let rev = maxRev();
      try {
        for (const c of changes) {
          const stored = records.get(c.k);
          if (stored && stored.rev > c.base) { result.push(stored); continue; }  // an older copy: not written
          const rec = { k: c.k, t: c.t, v: c.v, rev: ++rev };
          objects.put(rec);
          result.push(rec);
        }
      } catch (e) { try { tx.abort(); } catch (_) { /* already gone */ } reject(e); return; }
      tx.oncomplete = () => resolve(result);
      tx.onabort = tx.onerror = () => reject(tx.error || new Error("the write was refused"));
      if (tx.commit) tx.commit();  // sent now: the page may be going away
    });
  }

  function failing(now) {
    hooks.failing(now);
  }

  // The writer writes its own changes and those handed to it; they stay queued until written.
  let queue = new Map();
  async function drain() {
    if (!writer || writing || queue.size === 0) return;
    writing = true;
    const batch = [...queue.values()];
    queue = new Map();
    try {
      const stored = await write(batch);
      for (const rec of stored) records.set(rec.k, rec);
      for (const rec of stored) {  // the game here takes the other tabs' changes, and the stored copy of one it lost
        const change = batch.find((c) => c.k === rec.k);
        if (change && (change.tab !== tab || change.t !== rec.t || change.v !== rec.v)) hooks.set(rec.k, rec.t, rec.v);
        outbox.delete(rec.k);
      }
      if (channel) channel.postMessage({ kind: "stored", from: tab, records: stored });
      if (failures > 0) { failures = 0; failing(false); }
    } catch (e) {
      for (const c of batch) if (!queue.has(c.k)) queue.set(c.k, c);  // newer changes of a key win
      failures++;
      if (failures === 1) console.warn("the store could not be written:", e && e.message);
      failing(true);
      clearTimeout(retryTimer);
      retryTimer = setTimeout(drain, retryMs[Math.min(failures - 1, retryMs.length - 1)]);
    } finally {
      writing = false;
    }
    if (queue.size > 0 && failures === 0) drain();
  }

  function send(changes) {
    if (writer) {
      for (const c of changes) queue.set(c.k, c);
      drain();
    } else if (channel) {
      for (const c of changes) outbox.set(c.k, c);
      channel.postMessage({ kind: "write", from: tab, changes });
    } else {
      for (const c of changes) outbox.set(c.k, c);
    }
  }

  // A tab that is not the writer sends again what no writer has confirmed (a writer that closed, say).
  function resend() {
    if (!writer && channel && outbox.size > 0) channel.postMessage({ kind: "write", from: tab, changes: [...outbox.values()] });
  }

  async function becomeWriter() {
    writer = true;
    try {
      for (const rec of (await readAll()).values()) learn(rec);  // what earlier writers wrote since this tab read
    } catch (e) { /* the write below fails too and reports it */ }
    for (const c of outbox.values()) {
      const stored = records.get(c.k);
      if (!stored || stored.rev <= c.base) queue.set(c.k, c);
    }
    outbox.clear();
    drain();
  }

  function onMessage(event) {
    const m = event.data || {};
    if (m.from === tab) return;
    if (m.kind === "write" && writer) {
      for (const c of m.changes) queue.set(c.k, c);
      drain();
    } else if (m.kind === "stored") {
      for (const rec of m.records) learn(rec);
    }
  }

  return {
    hooks,
    // Opens the database and reads every record; never rejects.
    async open() {
      try {
        db = await openDb();
        records = await readAll();
        state = "ok";
        if (records.size === 0) legacyFiles = await readLegacyFiles().catch(() => null);
      } catch (e) {
        console.warn("the store cannot be opened:", e && e.message);
        state = "unavailable";
        return state;
      }
      if (typeof BroadcastChannel === "function") {
        channel = new BroadcastChannel(lockName);
        channel.onmessage = onMessage;
      }
      if (navigator.locks && navigator.locks.request) {
        navigator.locks.request(lockName, { mode: "exclusive" }, () => { becomeWriter(); return new Promise(() => {}); })
          .catch(() => becomeWriter());
      } else {
        becomeWriter();  // no Web Locks (an insecure origin): this tab writes, and tabs learn from each other
      }
      resendTimer = setInterval(resend, 3000);
      return state;
    },
    state: () => state,
    legacyFiles: () => legacyFiles,
    isWriter: () => writer,
    replay() {
      for (const rec of records.values()) if (rec.t !== "d") hooks.set(rec.k, rec.t, rec.v);
    },
    stage(key, type, text) {
      if (state !== "ok") return;
      const known = records.get(key);
      staged.set(key, { k: key, t: type, v: text, base: known ? known.rev : 0, tab });
    },
    commit() {
      if (staged.size === 0) return;
      const changes = [...staged.values()];
      staged = new Map();
      send(changes);
    },
    // Nothing waits on the page going away: what is queued is sent or started now.
    flush() { this.commit(); resend(); },
    pending: () => queue.size + outbox.size + staged.size,
  };
})();
