// Runs inside pellora.js before the program starts (web/CONTRACT.md): the data folder on
// IndexedDB, the fonts, the Web Lock that tells a second tab another one plays, the hooks the
// program calls.
(function() {
  if (!Module["preRun"]) Module["preRun"] = [];
  if (typeof Module["preRun"] === "function") Module["preRun"] = [Module["preRun"]];
  var DATA = "/data";
  var FONTS = ["pellora-font.ttf", "pellora-font-cjk.ttf"];

  function notice(text) {
    err("pellora: " + text);
    if (Module["onNotice"]) Module["onNotice"](text);
  }

  // A copy to IndexedDB takes some 100 ms and dies with the page, so a reload or a closed tab right
  // after a save would lose it. Each flush therefore first writes the data folder (a save file and
  // a preference store: a few KiB) to localStorage, which is written at once, as a journal; the next
  // start lays a journal it finds over what IndexedDB gave, as the newer copy. The journal goes once
  // a copy to IndexedDB that began after it is complete. A folder too large for it (a screen
  // capture kept there) is copied to IndexedDB alone, and an older journal never outlives it.
  var JOURNAL = "pellora-data-journal";
  var JOURNAL_LIMIT = 2 * 1024 * 1024;  // characters of base64, within any browser's quota
  var journalNumber = 0;
  function storage() {
    try { return typeof localStorage !== "undefined" ? localStorage : null; } catch (e) { return null; }
  }
  function filesUnder(folder, out) {
    FS.readdir(folder).forEach(function(name) {
      if (name === "." || name === "..") return;
      var path = folder + "/" + name, mode = FS.stat(path).mode;
      if (FS.isDir(mode)) filesUnder(path, out);
      else if (FS.isFile(mode)) out.push(path);
    });
    return out;
  }
  function toBase64(bytes) {
    var text = "";
    for (var i = 0; i < bytes.length; i += 0x8000)
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(text);
  }
  function fromBase64(text) {
    var raw = atob(text), bytes = new Uint8Array(raw.length);
    for (var i = 0; i < raw.length; ++i) bytes[i] = raw.charCodeAt(i);
    return bytes;
  }
  // Returns the journal's number, or 0 when there is none (none kept, or none could be).
  function writeJournal() {
    var store = storage();
    if (!store) return 0;
    try {
      var files = {}, size = 0;
      filesUnder(DATA, []).forEach(function(path) {
        files[path] = toBase64(FS.readFile(path));
        size += files[path].length;
      });
      if (size > JOURNAL_LIMIT) throw new Error("the data folder is over " + JOURNAL_LIMIT + " characters");
      store.setItem(JOURNAL, JSON.stringify({number: ++journalNumber, files: files}));
      return journalNumber;
    } catch (e) {
      try { store.removeItem(JOURNAL); } catch (ignored) {}
      return 0;
    }
  }
  function dropJournal(number) {
    var store = storage();
    try {
      var kept = store && JSON.parse(store.getItem(JOURNAL) || "null");
      if (kept && kept.number === number) store.removeItem(JOURNAL);
    } catch (e) {}
  }
  // At start: a journal left by a page that went before its copy reached IndexedDB.
  function restoreJournal() {
    var store = storage(), kept;
    try { kept = store && JSON.parse(store.getItem(JOURNAL) || "null"); } catch (e) { kept = null; }
    if (!kept || !kept.files) return false;
    filesUnder(DATA, []).forEach(function(path) { if (!(path in kept.files)) FS.unlink(path); });
    Object.keys(kept.files).forEach(function(path) {
      if (path.indexOf(DATA + "/") !== 0) return;
      var parts = path.split("/"), folder = "";
      for (var i = 1; i < parts.length - 1; ++i) {
        folder += "/" + parts[i];
        if (!FS.analyzePath(folder).exists) FS.mkdir(folder);
      }
      FS.writeFile(path, fromBase64(kept.files[path]));
    });
    journalNumber = kept.number || 0;
    return true;
  }

  // Copies the data folder to IndexedDB; one copy at a time, the last one asked for always runs.
  var persistent = false, syncing = false, again = false;
  Module["pelloraFlushData"] = function() {
    if (!persistent) return;
    var number = writeJournal();
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function(error) {
      syncing = false;
      if (error) err("pellora: cannot write the data folder to IndexedDB: " + error);
      else if (number && !again) dropJournal(number);
      if (again) { again = false; Module["pelloraFlushData"](); }
    });
  };

  // The run's end when main returns before its frame loop starts (a usage error, another tab
  // playing, --help): the runtime stays (no EXIT_RUNTIME), so emscripten calls no onExit. A run
  // with frames reports its end from the loop itself.
  if (!Module["postRun"]) Module["postRun"] = [];
  if (typeof Module["postRun"] === "function") Module["postRun"] = [Module["postRun"]];
  Module["postRun"].push(function() {
    if (!Module["pelloraLoopStarted"] && Module["onRunEnd"]) Module["onRunEnd"](EXITSTATUS);
  });

  Module["preRun"].push(function() {
    ENV["PELLORA_DATA_DIR"] = DATA + "/pellora";
    FS.mkdir(DATA);
    FS.mkdir("/fonts");

    // The journal is laid over the folder once both are known: what IndexedDB holds, and that this
    // tab is the one that plays (a second tab leaves the first tab's journal alone).
    var dataRead = false, lockKnown = false;
    addRunDependency("pellora-journal");
    function journalIfOwner() {
      if (!dataRead || !lockKnown) return;
      if (persistent && Module["pelloraDataLock"] !== "busy" && restoreJournal()) Module["pelloraFlushData"]();
      removeRunDependency("pellora-journal");
    }

    addRunDependency("pellora-data");
    var memoryOnly = function(why) {
      persistent = false;
      dataRead = true;
      journalIfOwner();
      notice("progress is kept only while this page is open: " + why);
      removeRunDependency("pellora-data");
    };
    try {
      if (typeof indexedDB === "undefined") throw new Error("this browser gives the page no IndexedDB");
      FS.mount(IDBFS, {}, DATA);
      FS.syncfs(true, function(error) {
        if (error) return memoryOnly("IndexedDB cannot be read (" + error + ")");
        persistent = true;
        dataRead = true;
        journalIfOwner();
        removeRunDependency("pellora-data");
      });
    } catch (e) {
      memoryOnly(e.message || String(e));
    }

    addRunDependency("pellora-fonts");
    Promise.all(FONTS.map(function(name) {
      return fetch(locateFile(name)).then(function(reply) {
        if (!reply.ok) throw new Error(name + ": HTTP status " + reply.status);
        return reply.arrayBuffer();
      }).then(function(bytes) { FS.writeFile("/fonts/" + name, new Uint8Array(bytes)); });
    })).catch(function(e) {
      err("pellora: cannot load the fonts, texts are not shown: " + (e.message || e));
    }).then(function() { removeRunDependency("pellora-fonts"); });

    // Held for as long as the tab lives; a second tab finds it taken and does not play.
    addRunDependency("pellora-lock");
    if (typeof navigator !== "undefined" && navigator.locks && navigator.locks.request) {
      navigator.locks.request("pellora-data", {ifAvailable: true}, function(lock) {
        Module["pelloraDataLock"] = lock ? "held" : "busy";
        lockKnown = true;
        journalIfOwner();
        removeRunDependency("pellora-lock");
        if (lock) return new Promise(function() {});
      }).catch(function() {
        Module["pelloraDataLock"] = "unsupported";
        lockKnown = true;
        journalIfOwner();
        removeRunDependency("pellora-lock");
      });
    } else {
      Module["pelloraDataLock"] = "unsupported";
      lockKnown = true;
      journalIfOwner();
      removeRunDependency("pellora-lock");
    }
  });
})();
