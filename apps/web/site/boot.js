// Starts the game on the page: the loading indicator, the game's three files and the rest of
// its files after them, the program's settings and the offline cache. tilewend.js (the compiled game) reads the Module object
// made here.
//
// The page fetches the program (tilewend.wasm) and the game's files (tilewend.data) itself, at
// once, so that every way of failing to get them ends in a message instead of a loading
// indicator that never goes: a refused or missing file, a file cut short, a script that
// cannot be fetched.
(function () {
  "use strict";
  var loading = document.getElementById("loading");
  var bar = document.getElementById("loading-bar");
  var text = document.getElementById("loading-text");
  var shown = false; // the first screen is up
  var failed = false;

  // The first reason wins: the errors that follow from it would only hide it.
  function fail(message) {
    if (failed) return;
    failed = true;
    loading.classList.remove("gone");
    loading.classList.add("failed");
    text.textContent = message;
  }

  function loadFailed(what) {
    fail("Tilewend could not load (" + what + "). Check the connection and reload.");
  }

  function progress(done, total) {
    if (total > 0) bar.style.width = Math.min(100, Math.round(100 * done / total)) + "%";
  }

  function fetchOk(url) {
    return fetch(url).then(function (r) {
      if (!r.ok) throw new Error(url + " answered " + r.status);
      return r;
    }, function () {
      throw new Error(url + " cannot be fetched");
    });
  }

  // The whole body, each piece counted as it comes (by default on the bar); the size is
  // checked against the build's once the program says what it expects.
  function readAll(response, counted) {
    var total = Number(response.headers.get("content-length")) || 0;
    if (!response.body || !response.body.getReader) return response.arrayBuffer();
    var reader = response.body.getReader();
    var chunks = [], got = 0;
    function pump() {
      return reader.read().then(function (step) {
        if (step.done) {
          var out = new Uint8Array(got), at = 0;
          chunks.forEach(function (c) { out.set(c, at); at += c.length; });
          return out.buffer;
        }
        chunks.push(step.value);
        got += step.value.length;
        if (counted) counted(step.value.length);
        else progress(got, total);
        return pump();
      });
    }
    return pump();
  }

  function compile(response) {
    // Streaming compilation needs the server to name the type; otherwise from the bytes.
    if (typeof WebAssembly.compileStreaming === "function") {
      var copy = response.clone();
      return WebAssembly.compileStreaming(response).catch(function () {
        return copy.arrayBuffer().then(function (b) { return WebAssembly.compile(b); });
      });
    }
    return response.arrayBuffer().then(function (b) { return WebAssembly.compile(b); });
  }

  var data = null;
  var FONT = "@TW_PAGE_FONT@";
  var fontBytes = null;

  // Game files the first screen does not draw (the build lists them with their sizes, in the
  // order the other screens need them), fetched once the program runs on the first package
  // (so they never slow those down, and a page that cannot start fetches nothing more). Until
  // one is in, the game sees an empty file; the audio waits on its promise, and a screen that
  // needs a picture waits on the progress mark.
  var LATE = [@TW_LATE_FILES@];
  var late = {};     // "/path" -> promise of its bytes
  var arriving = {}; // "/path" -> true until its bytes are in the game's files
  var lateGot = 0, lateTotal = 0, lateFailed = null;
  var waiting = false; // the game waits for a picture: the progress mark is up
  var startLate;
  var lateStarted = new Promise(function (go) { startLate = go; });
  // Two at a time, in the list's order: the sheets the next screens need come first instead of
  // sharing the line with everything else, and the line stays full while the next request is
  // on its way.
  var queue = [], free = 2;
  function next() {
    while (free > 0 && queue.length) { free--; queue.shift()(); }
  }
  function inTurn() { return new Promise(function (go) { queue.push(go); next(); }); }
  function turnDone() { free++; next(); }
  window.tilewendLateMs = {}; // arrival times, for the load benchmark
  LATE.forEach(function (entry) {
    var path = "/" + entry[0];
    lateTotal += entry[1];
    arriving[path] = true;
    late[path] = lateStarted.then(inTurn)
      .then(function () { return fetchOk(entry[0]).then(function (r) { return readAll(r, lateCounted); }); })
      .then(function (bytes) { turnDone(); return bytes; }, function (e) { turnDone(); throw e; })
      .then(function (bytes) {
        if (bytes.byteLength !== entry[1])
          throw new Error(entry[0] + " arrived with " + bytes.byteLength + " of " + entry[1] + " bytes");
        putLate(path, bytes);
        window.tilewendLateMs[path] = performance.now();
        return bytes;
      })
      .catch(function (e) {
        lateFailed = lateFailed || (e && e.message) || String(e);
        if (waiting) loadFailed(lateFailed);
        throw e;
      });
  });
  Promise.all(Object.keys(late).map(function (k) { return late[k]; })).then(function () {
    window.tilewendRestMs = performance.now();
  }, function () {});

  function lateCounted(n) {
    lateGot += n;
    if (waiting) progress(lateGot, lateTotal);
  }

  // Into the game's files (a copy: the audio takes the bytes themselves for decoding).
  function putLate(path, bytes) {
    Module.FS.writeFile(path, new Uint8Array(bytes));
    delete arriving[path];
    if (Module._tw_web_file_arrived) Module._tw_web_file_arrived();
    if (waiting && !Object.keys(arriving).length) {
      // The game hides the mark in the frame that draws the picture; should that frame not
      // come (the screen was left meanwhile), it goes a moment after the last file.
      setTimeout(function () { if (waiting) awaiting(false); }, 500);
    }
  }

  function awaiting(on) {
    if (failed) return;
    waiting = on;
    if (on) {
      progress(lateGot, lateTotal);
      loading.classList.add("waiting");
      loading.classList.remove("gone");
      if (lateFailed) loadFailed(lateFailed);
    } else {
      loading.classList.add("gone");
      loading.classList.remove("waiting");
    }
  }

  window.Module = {
    canvas: document.getElementById("canvas"),
    // The program asks for its files package by name and size; a package of another size
    // is a cut-short download or another build's file, and is never unpacked.
    getPreloadedPackage: function (name, size) {
      var got = data ? data.byteLength : 0;
      if (got !== size) {
        fail("Tilewend's game files arrived damaged (" + got + " of " + size +
             " bytes). Reload the page to fetch them again.");
        throw new Error("tilewend.data has " + got + " bytes, the build has " + size);
      }
      var out = data;
      data = null;
      return out;
    },
    instantiateWasm: function (imports, receive) {
      program.then(function (module) {
        return WebAssembly.instantiate(module, imports).then(function (instance) {
          receive(instance, module);
        });
      }).catch(function (e) { loadFailed(e.message || String(e)); });
      return {};
    },
    twLate: late,
    twArriving: function (path) { return arriving[path.replace(/\/+/g, "/")] === true; },
    twAwaiting: awaiting,
    onRuntimeInitialized: function () {
      if (fontBytes) {
        var at = FONT.lastIndexOf("/");
        if (at > 0) Module.FS_createPath("/", FONT.slice(0, at), true, true);
        Module.FS_createDataFile("/" + FONT.slice(0, at), FONT.slice(at + 1), new Uint8Array(fontBytes), true, true, true);
        fontBytes = null;
      }
      LATE.forEach(function (entry) {
        var f = entry[0];
        var at = f.lastIndexOf("/");
        var folder = "/" + (at > 0 ? f.slice(0, at) : "");
        if (at > 0) Module.FS_createPath("/", f.slice(0, at), true, true);
        Module.FS_createDataFile(folder, f.slice(at + 1), new Uint8Array(0), true, true, true);
      });
      startLate();
    },
    // The game calls this when its first screen is drawn.
    onFirstFrame: function () {
      if (shown) return;
      shown = true;
      window.tilewendFirstFrameMs = performance.now();
      bar.style.width = "100%";
      loading.classList.add("gone");
      var icon = document.getElementById("tab-icon");
      if (icon) {
        icon.type = "image/png";
        icon.href = "icons/icon-192.png";
      }
      guardBack();
      // The offline cache is filled from the browser's cache, so it waits for these too.
      Promise.all(Object.keys(late).map(function (k) { return late[k].catch(function () {}); }))
        .then(installOfflineCache);
    },
    onAbort: function (what) {
      if (shown) fail("Tilewend stopped. Reload the page to play again.");
      else loadFailed(String(what || "the program stopped"));
    },
    onStartFailed: fail,
    // The game's own lines are notes, not warnings: both streams go to the console's log.
    print: function (line) { console.log(line); },
    printErr: function (line) { console.log(line); }
  };

  // Playwright, a phone on a desk: ?pixelratio=N draws at up to N device pixels per CSS pixel
  // (by default 2: beyond that a phone pays fill rate for nothing the eye sees).
  var ratio = /[?&]pixelratio=([0-9.]+)/.exec(location.search);
  if (ratio && Number(ratio[1]) >= 1) Module.maxPixelRatio = Number(ratio[1]);

  if (typeof WebAssembly !== "object") {
    fail("This browser cannot run Tilewend (no WebAssembly).");
    return;
  }

  // Before the first screen any uncaught error or rejection means the game will not come up.
  window.addEventListener("error", function (e) {
    if (!shown) loadFailed(e.message || "a file is missing");
  });
  window.addEventListener("unhandledrejection", function (e) {
    if (!shown) loadFailed((e.reason && e.reason.message) || String(e.reason));
  });

  var program = fetchOk("tilewend.wasm").then(compile);
  program.catch(function (e) { loadFailed(e.message); });
  var firstPackage = fetchOk("tilewend.data").then(function (r) { return readAll(r); });
  // The title font is the page's and the game's: one fetch for both.
  var font = FONT ? fetchOk(FONT).then(function (r) { return r.arrayBuffer(); }) : Promise.resolve(null);
  font.then(function (bytes) {
    if (!bytes || typeof FontFace !== "function" || !document.fonts) return;
    var face = new FontFace("League Spartan", bytes.slice(0), {weight: "700"});
    document.fonts.add(face);
    face.load().catch(function () {}); // the page keeps its fallback font
  }, function () {});
  Promise.all([firstPackage, font]).then(function (got) {
    data = got[0];
    fontBytes = got[1];
    var script = document.createElement("script");
    script.src = "tilewend.js";
    script.onerror = function () { loadFailed("tilewend.js cannot be fetched"); };
    document.body.appendChild(script);
  }).catch(function (e) { loadFailed(e.message); });

  // What the game shows, for tests and the curious: the named nodes with their places on the
  // canvas in CSS pixels, the board's cells, the last frames' work times.
  window.tilewendState = function () {
    if (!Module._tw_web_state) return null;
    return JSON.parse(Module.UTF8ToString(Module._tw_web_state()));
  };

  // The browser's back (history back, Android's back gesture) acts in the game as the top
  // screen's own back does, closing a dialog or going back one screen; only from the home
  // screen does it leave. One history entry of our own stands guard above the page's.
  function guardBack() {
    if (!window.history || !history.pushState) return;
    history.pushState({tilewend: "guard"}, "");
    window.addEventListener("popstate", function () {
      var busy = window.TilewendHost && TilewendHost.blocking();
      if (busy || (Module._tw_web_back && Module._tw_web_back())) {
        history.pushState({tilewend: "guard"}, ""); // back is ours again next time
        return;
      }
      history.back(); // home: leave as if the guard had never been there
    });
  }

  // The offline cache is installed once the game is up: its worker then finds every file
  // this visit fetched in the browser's cache instead of downloading them all again while
  // they still arrive. Served from file:// or without the feature, the game simply runs online.
  function installOfflineCache() {
    if (!("serviceWorker" in navigator) || !/^https?:$/.test(location.protocol)) return;
    navigator.serviceWorker.register("sw.js").catch(function (e) {
      console.warn("offline cache not installed: " + e);
    });
  }
})();
