// The browser side of the engine's platform, run by the page before the game
// starts (linked in with --pre-js, so it sees emscripten's FS and IDBFS).
//
// - The persistent-data folder /persistent is IndexedDB, loaded before main()
//   runs; Module.koFlushStorage() writes it back (the engine calls it after
//   each file it writes), and the page flushes once more when it is hidden.
// - Browsers start sound only after a gesture: every audio context the game
//   opens is resumed on the first tap, click or key, and again after any
//   gesture while it is still suspended (a touchstart alone does not count as
//   a gesture, so the first touch's own end resumes it).
// - Only one tab of a browser runs the game at a time (Web Locks).

var koStorageFolder = '/persistent';

// A few of the desktop's options may be given in the page's address, for
// demonstrations and tests: ?autoplay, ?seed=N, ?scene=NAME. Nothing else
// is taken from it (no folders or file names).
(function () {
  if (typeof location === 'undefined' || !location.search) return;
  var args = [];
  new URLSearchParams(location.search).forEach(function (value, key) {
    if (key === 'autoplay') args.push('--autoplay');
    else if ((key === 'seed' && /^[0-9]{1,9}$/.test(value)) || (key === 'scene' && /^[A-Za-z_]{1,32}$/.test(value)))
      args.push('--' + key, value);
    else console.warn('knockout: the page address option "' + key + '" is not one the game takes; it is ignored');
  });
  Module['arguments'] = (Module['arguments'] || []).concat(args);
})();

// One copy of the game per browser profile, as one per data folder on the
// desktop: two tabs would each keep their own copy of the save and the last
// to write would undo the other's progress. The lock is held while the page
// lives; a second tab says so and does not start.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  if (typeof navigator === 'undefined' || !navigator.locks) return;  // old browsers: no guard
  addRunDependency('ko-single-copy');
  navigator.locks.request('knockout-tower-data', { ifAvailable: true }, function (lock) {
    if (!lock) {
      Module['koInUse'] = true;
      if (Module['koShowMessage'])
        Module['koShowMessage']('Knockout Tower is already open in another tab. Close it there, then reload this page.');
      return undefined;
    }
    removeRunDependency('ko-single-copy');
    return new Promise(function () {});  // held until the page goes away
  });
});

Module['preRun'].push(function () {
  FS.mkdir(koStorageFolder);
  FS.mount(IDBFS, {}, koStorageFolder);
  addRunDependency('ko-storage');
  FS.syncfs(true, function (error) {
    if (error) console.error('knockout: the stored saves cannot be read (' + error + '); this run starts without them');
    Module['koStorageLoaded'] = !error;
    removeRunDependency('ko-storage');
  });
});

// Writes the persistent-data folder to IndexedDB. A flush asked for while one
// runs follows it, so the last write always reaches storage. The returned
// promise resolves once storage holds every write made before the call.
var koFlush = { running: null, again: false, waiting: [] };
Module['koFlushStorage'] = function () {
  var done = new Promise(function (resolve) { koFlush.waiting.push(resolve); });
  if (koFlush.running) {
    koFlush.again = true;
    return done;
  }
  var start = function () {
    var resolvers = koFlush.waiting;
    koFlush.waiting = [];
    koFlush.running = true;
    FS.syncfs(false, function (error) {
      if (error) console.error('knockout: the save cannot be stored in the browser (' + error + ')');
      Module['koStoredFlushes'] = (Module['koStoredFlushes'] || 0) + (error ? 0 : 1);
      resolvers.forEach(function (resolve) { resolve(!error); });
      koFlush.running = null;
      if (koFlush.again) {
        koFlush.again = false;
        start();
      }
    });
  };
  start();
  return done;
};
// Resolves once no flush is running or waiting.
Module['koStorageIdle'] = function () {
  if (!koFlush.running) return Promise.resolve(true);
  return Module['koFlushStorage']();
};

if (typeof document !== 'undefined') {
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden' && Module['calledRun']) Module['koFlushStorage']();
  });
}

// Audio contexts: remembered as the game makes them, resumed on gestures.
var koAudioContexts = [];
(function () {
  if (typeof window === 'undefined') return;
  ['AudioContext', 'webkitAudioContext'].forEach(function (name) {
    var Original = window[name];
    if (!Original) return;
    var Tracked = function (options) {
      var context = new Original(options);
      koAudioContexts.push(context);
      return context;
    };
    Tracked.prototype = Original.prototype;
    window[name] = Tracked;
  });
  var resume = function () {
    koAudioContexts.forEach(function (context) {
      if (context.state === 'suspended') context.resume();
    });
  };
  ['pointerdown', 'pointerup', 'mousedown', 'touchend', 'keydown', 'click'].forEach(function (type) {
    window.addEventListener(type, resume, { capture: true, passive: true });
  });
})();
// The state of the game's sound ("running", "suspended", or "none").
Module['koAudioState'] = function () {
  return koAudioContexts.length ? koAudioContexts[0].state : 'none';
};
// How many of the game's sound sources play now (emscripten's OpenAL).
Module['koSoundsPlaying'] = function () {
  if (typeof AL === 'undefined' || !AL.currentCtx) return 0;
  return AL.currentCtx.sources.filter(function (src) { return src && src.state === 0x1012; }).length;
};
