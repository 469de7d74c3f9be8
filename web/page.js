// The page around the game: arguments from the address, saves in the browser's storage, the loading
// screen, sound on the first touch, the pixel-ratio cap, the offline copy (sw.js), and what the
// browser tests read (the state dump on the console, window.stickboxStatus).
//
//   stickbox.html?args=--scene%201&script=<an --input script, URL-encoded>
//   stickbox.html?args=...&scriptFile=session.txt   the script from a file beside the page
//   stickbox.html?maxPixelRatio=3                    draw at up to 3 device pixels per CSS pixel
// A test may also set window.stickboxScript before this file runs (no length limit), and
// window.stickboxFiles (files under /tmp written before the start).
(function () {
  'use strict';
  var query = new URLSearchParams(window.location.search);
  var args = (query.get('args') || '').split(/\s+/).filter(function (a) { return a.length > 0; });
  var script = typeof window.stickboxScript === 'string' ? window.stickboxScript : query.get('script');
  var scriptFile = script === null ? query.get('scriptFile') : null;
  if (script !== null || scriptFile !== null) args.push('--input', '/tmp/session.txt');
  var dumpPath = null;
  for (var i = 0; i + 1 < args.length; i++) if (args[i] === '--dump-state') dumpPath = args[i + 1];

  // Phones report pixel ratios of 3 and more: a canvas that large costs more to fill than it shows.
  // The game draws at most 2 device pixels per CSS pixel unless the address asks for more.
  var maxRatio = Number(query.get('maxPixelRatio')) || 2;
  var ratioDesc = Object.getOwnPropertyDescriptor(window, 'devicePixelRatio') ||
    Object.getOwnPropertyDescriptor(Window.prototype, 'devicePixelRatio');
  if (ratioDesc && ratioDesc.get && ratioDesc.configurable !== false) {
    var realRatio = ratioDesc.get;
    Object.defineProperty(window, 'devicePixelRatio', {
      configurable: true,
      get: function () { return Math.min(realRatio.call(window), maxRatio); }
    });
  }

  // Where the browser does not know dvh, the canvas follows the visual viewport, so no browser bar
  // covers the game's controls.
  var canvas = document.getElementById('canvas');
  if (!(window.CSS && CSS.supports && CSS.supports('height', '100dvh')) && window.visualViewport) {
    var fit = function () { canvas.style.height = window.visualViewport.height + 'px'; };
    window.visualViewport.addEventListener('resize', fit);
    fit();
  }

  // The loading screen: the packed assets' download is most of the wait, then the start.
  var loading = document.getElementById('loading');
  var bar = loading && loading.querySelector('#bar > div');
  var statusLine = document.getElementById('status');
  var shown = 0;
  function progress(fraction, text) {
    fraction = Math.max(shown, Math.min(1, fraction));
    shown = fraction;
    if (bar) bar.style.width = (fraction * 100).toFixed(1) + '%';
    if (loading) loading.setAttribute('aria-valuenow', String(Math.round(fraction * 100)));
    if (statusLine && text !== undefined) statusLine.textContent = text;
  }
  function status(text) {
    var m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || '');
    if (m && Number(m[2]) > 0) {
      var f = Number(m[1]) / Number(m[2]);
      progress(0.05 + 0.75 * f, f < 1 ? 'Loading… ' + Math.round(f * 100) + '%' : 'Starting…');
    } else if (text) {
      progress(shown, /^Running/.test(text) ? 'Starting…' : text.replace(/\.\.\./, '…').replace(/\s*\(.*$/, ''));
    }
  }
  function loaded() {
    progress(1, '');
    if (!loading) return;
    loading.classList.add('done');
    setTimeout(function () { loading.style.display = 'none'; }, 400);
  }
  progress(0.03, 'Loading…');

  // Browsers start sound only after a gesture, and Chromium does not count touchstart as one: the
  // context is resumed on every release, click and key while it is suspended.
  function resumeAudio() {
    var sdl = window.Module && Module.SDL2;
    var ctx = sdl && sdl.audioContext;
    if (ctx && ctx.state === 'suspended' && ctx.resume) ctx.resume();
  }
  ['pointerup', 'touchend', 'click', 'keydown'].forEach(function (type) {
    document.addEventListener(type, resumeAudio, true);
  });

  // The offline copy: registered once the game runs (its files are then in the browser's cache, so
  // the worker's first fill costs revalidations, not a second download). A new build's worker takes
  // over once this page has everything it needs: the next start uses the new files.
  function offlineCopy() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
    navigator.serviceWorker.register('sw.js').then(function (reg) {
      var adopt = function (w) { if (w && navigator.serviceWorker.controller) w.postMessage('take-over'); };
      adopt(reg.waiting);
      reg.addEventListener('updatefound', function () {
        var w = reg.installing;
        if (w) w.addEventListener('statechange', function () { if (w.state === 'installed') adopt(w); });
      });
    }).catch(function (e) { console.warn('stickbox: no offline copy (' + e + ')'); });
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
    canvas: canvas,
    arguments: args,
    print: function (t) { console.log(t); },
    printErr: function (t) { console.warn(t); },
    setStatus: status,
    preRun: [function () {
      FS.mkdirTree('/tmp');
      // Files a test puts in place before the start (window.stickboxFiles = {PATH: TEXT}), such as a
      // saved sandbox beside a --settings database of its own. Only under /tmp, the page's memory:
      // never the player's saves.
      var files = window.stickboxFiles;
      if (files && typeof files === 'object') Object.keys(files).forEach(function (p) {
        var parts = p.split('/');
        if (p.indexOf('/tmp/') !== 0 || parts.indexOf('..') >= 0 || typeof files[p] !== 'string') {
          console.warn('stickbox: ' + p + ' not written (only text files under /tmp/)');
          return;
        }
        FS.mkdirTree(parts.slice(0, -1).join('/'));
        FS.writeFile(p, files[p]);
      });
      if (script !== null) FS.writeFile('/tmp/session.txt', script);
      if (scriptFile !== null) {
        // Only a file of this page's own site.
        var url = new URL(scriptFile, window.location.href);
        addRunDependency('script');
        var fail = function (why) {
          console.warn('stickbox: the script ' + scriptFile + ' could not be read (' + why + ')');
          FS.writeFile('/tmp/session.txt', '');
          removeRunDependency('script');
        };
        if (url.origin !== window.location.origin) fail('not of this site');
        else fetch(url.href, { cache: 'no-store' }).then(function (r) {
          if (!r.ok) throw new Error('HTTP ' + r.status);
          return r.text();
        }).then(function (text) {
          FS.writeFile('/tmp/session.txt', text);
          removeRunDependency('script');
        }).catch(function (e) { fail(String(e)); });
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
      progress(0.9, 'Starting…');
      window.stickboxStartMs = performance.now();
    },
    stickboxOnFirstFrame: function () {
      loaded();
      offlineCopy();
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
