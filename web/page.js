// The page around the game: arguments from the address, saves in the browser's storage, and what
// the browser tests read (the state dump on the console, window.stickboxStatus).
//
//   stickbox.html?args=--scene%201&script=<an --input script, URL-encoded>
(function () {
  'use strict';
  var query = new URLSearchParams(window.location.search);
  var args = (query.get('args') || '').split(/\s+/).filter(function (a) { return a.length > 0; });
  var script = query.get('script');
  if (script !== null) args.push('--input', '/tmp/session.txt');
  var dumpPath = null;
  for (var i = 0; i + 1 < args.length; i++) if (args[i] === '--dump-state') dumpPath = args[i + 1];

  var statusLine = document.getElementById('status');
  function status(text) {
    if (statusLine) { statusLine.textContent = text; statusLine.style.display = text ? '' : 'none'; }
  }

  // The settings database lives under SDL's pref path (/libsdl/...), kept in IndexedDB.
  var savesDir = '/libsdl';
  var syncing = false, again = false, storageOk = true;
  function syncSaves() {
    if (!storageOk) return;
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) console.warn('stickbox: saving to the browser storage failed: ' + err);
      if (again) { again = false; syncSaves(); }
    });
  }

  window.Module = {
    canvas: document.getElementById('canvas'),
    arguments: args,
    print: function (t) { console.log(t); },
    printErr: function (t) { console.warn(t); },
    setStatus: function (t) { status(t); },
    preRun: [function () {
      if (script !== null) {
        FS.mkdirTree('/tmp');
        FS.writeFile('/tmp/session.txt', script);
      }
      FS.mkdir(savesDir);
      FS.mount(IDBFS, {}, savesDir);
      addRunDependency('saves');
      FS.syncfs(true, function (err) {
        if (err) {
          storageOk = false;
          console.warn('stickbox: this browser refuses storage (' + err + '): progress is kept in memory only and is lost on reload');
        }
        removeRunDependency('saves');
      });
    }],
    onRuntimeInitialized: function () {
      status('');
      window.stickboxStartMs = performance.now();
    },
    stickboxSyncSaves: syncSaves,
    stickboxFinished: function (code) {
      if (dumpPath) {
        try {
          console.log('STICKBOX_DUMP ' + FS.readFile(dumpPath, { encoding: 'utf8' }));
        } catch (e) {
          console.warn('stickbox: no state dump at ' + dumpPath);
        }
      }
      // Tests wait for this: the saves are written back first.
      var done = function () { window.stickboxStatus = code; console.log('STICKBOX_EXIT ' + code); };
      if (!storageOk) { done(); return; }
      var wait = function () { if (syncing || again) setTimeout(wait, 20); else done(); };
      wait();
    }
  };

  // The display's safe area (notch, rounded corners, home bar) for the game to keep its controls
  // out of: a hidden probe padded with env(safe-area-inset-*), read again on every resize.
  var probe = document.createElement('div');
  probe.style.cssText = 'position:fixed;left:0;top:0;visibility:hidden;pointer-events:none;' +
    'padding:env(safe-area-inset-top) env(safe-area-inset-right) env(safe-area-inset-bottom) env(safe-area-inset-left)';
  document.body.appendChild(probe);
  function readSafeArea() {
    var cs = getComputedStyle(probe);
    window.Module.stickboxSafeArea = {
      top: parseFloat(cs.paddingTop) || 0, right: parseFloat(cs.paddingRight) || 0,
      bottom: parseFloat(cs.paddingBottom) || 0, left: parseFloat(cs.paddingLeft) || 0
    };
  }
  readSafeArea();
  window.addEventListener('resize', readSafeArea);

  // A hidden tab pauses the game (the engine sees it as lost focus); the saves are written back.
  document.addEventListener('visibilitychange', function () {
    if (document.hidden && window.FS && Module.calledRun) syncSaves();
  });
})();
