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

  // Copies the data folder to IndexedDB; one copy at a time, the last one asked for always runs.
  var persistent = false, syncing = false, again = false;
  Module["pelloraFlushData"] = function() {
    if (!persistent) return;
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function(error) {
      syncing = false;
      if (error) err("pellora: cannot write the data folder to IndexedDB: " + error);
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

    addRunDependency("pellora-data");
    var memoryOnly = function(why) {
      persistent = false;
      notice("progress is kept only while this page is open: " + why);
      removeRunDependency("pellora-data");
    };
    try {
      if (typeof indexedDB === "undefined") throw new Error("this browser gives the page no IndexedDB");
      FS.mount(IDBFS, {}, DATA);
      FS.syncfs(true, function(error) {
        if (error) return memoryOnly("IndexedDB cannot be read (" + error + ")");
        persistent = true;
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
        removeRunDependency("pellora-lock");
        if (lock) return new Promise(function() {});
      }).catch(function() {
        Module["pelloraDataLock"] = "unsupported";
        removeRunDependency("pellora-lock");
      });
    } else {
      Module["pelloraDataLock"] = "unsupported";
      removeRunDependency("pellora-lock");
    }
  });
})();
