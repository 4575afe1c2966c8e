// The browser side of the engine's platform, run by the page before the game
// starts (linked in with --pre-js, so it sees emscripten's FS and IDBFS).
//
// - The persistent-data folder /persistent is IndexedDB, loaded before main()
//   runs. Each file the engine writes is stored at once, in a transaction of
//   its own (Module.koStoreNow); the whole folder (Module.koFlushStorage) when
//   the page is hidden or closed. Where IndexedDB is missing, refuses to open, does not answer or
//   refuses a write, the game plays on from memory and is told
//   (Module.koStorageLost), never held on "Starting…".
// - Browsers start sound only after a gesture: every audio context the game
//   opens is resumed on the first tap, click or key, and again after any
//   gesture while it is still suspended (a touchstart alone does not count as
//   a gesture, so the first touch's own end resumes it). A hidden page's
//   sound is suspended and resumed when the page is shown again.
// - The screen is kept on while the game asks (a run is played) and the page
//   is visible; vibrations go to navigator.vibrate.
// - Only one tab of a browser runs the game at a time (Web Locks); a second
//   tab waits and starts by itself when the first one closes.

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
// lives; a second tab says so, waits for it and then starts by itself.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  if (typeof navigator === 'undefined' || !navigator.locks) return;  // old browsers: no guard
  addRunDependency('ko-single-copy');
  var granted = function (lock) {
    Module['koInUse'] = false;
    if (Module['koHideMessage']) Module['koHideMessage']();
    removeRunDependency('ko-single-copy');
    return new Promise(function () {});  // held until the page goes away
  };
  navigator.locks.request('knockout-tower-data', { ifAvailable: true }, function (lock) {
    if (lock) return granted(lock);
    Module['koInUse'] = true;
    if (Module['koShowMessage'])
      Module['koShowMessage']('Knockout Tower is open in another tab. It starts here by itself when you close it there.');
    navigator.locks.request('knockout-tower-data', granted);
    return undefined;
  });
});

// The storage failing: the game is told (engine::save_status::StorageKept)
// and plays on from memory; the console says why, once.
Module['koStorageLost'] = null;
var koLoseStorage = function (reason) {
  if (Module['koStorageLost']) return;
  Module['koStorageLost'] = reason;
  console.warn('knockout: progress cannot be kept in this browser (' + reason + '); the game plays on without it');
};
// IndexedDB answers within this time or the game starts without it.
var koStorageWaitMs = 5000;

Module['preRun'].push(function () {
  FS.mkdir(koStorageFolder);
  var database = null;
  try {
    database = typeof indexedDB !== 'undefined' ? indexedDB : null;
  } catch (error) {  // a browser that forbids storage throws on the name itself
    koLoseStorage('IndexedDB is forbidden here: ' + error.message);
    return;
  }
  if (!database) {
    koLoseStorage('this browser has no IndexedDB');
    return;
  }
  FS.mount(IDBFS, {}, koStorageFolder);
  addRunDependency('ko-storage');
  var settled = false;
  var loaded = function (error) {
    if (settled) return;
    settled = true;
    clearTimeout(timer);
    if (error) {
      koLoseStorage('the stored saves cannot be read: ' + (error.message || error));
      try { FS.unmount(koStorageFolder); } catch (ignored) {}  // a plain folder in memory again
    }
    Module['koStorageLoaded'] = !error;
    removeRunDependency('ko-storage');
  };
  var timer = setTimeout(function () { loaded(new Error('IndexedDB did not answer in ' + koStorageWaitMs + ' ms')); },
    koStorageWaitMs);
  try {
    FS.syncfs(true, loaded);
  } catch (error) {
    loaded(error);
  }
});

// Writes the persistent-data folder to IndexedDB. A flush asked for while one
// runs follows it, so the last write always reaches storage. The returned
// promise resolves (true when stored) once storage holds every write made
// before the call; at once, with false, when the storage is lost.
var koFlush = { running: null, again: false, waiting: [] };
Module['koFlushStorage'] = function () {
  if (Module['koStorageLost']) return Promise.resolve(false);
  var done = new Promise(function (resolve) { koFlush.waiting.push(resolve); });
  if (koFlush.running) {
    koFlush.again = true;
    return done;
  }
  var start = function () {
    var resolvers = koFlush.waiting;
    koFlush.waiting = [];
    koFlush.running = true;
    koFlush.started = performance.now();
    var finished = function (error) {
      if (error) koLoseStorage('the browser refused to store the save: ' + (error.message || error));
      Module['koStoredFlushes'] = (Module['koStoredFlushes'] || 0) + (error ? 0 : 1);
      Module['koLastFlushMs'] = performance.now() - koFlush.started;
      resolvers.forEach(function (resolve) { resolve(!error); });
      koFlush.running = null;
      if (koFlush.again) {
        koFlush.again = false;
        if (Module['koStorageLost']) koFlush.waiting.splice(0).forEach(function (resolve) { resolve(false); });
        else start();
      }
    };
    try {
      FS.syncfs(false, finished);
    } catch (error) {
      finished(error);
    }
  };
  start();
  return done;
};
// Stores one file just written, in a transaction of its own, begun and
// committed now: the player's action (a coin, a purchase) is one write that
// reaches IndexedDB without waiting for the frame to end, for a later frame
// or for a sync of the whole folder. The transaction is the browser's
// default, flushed to disk, so the write outlives a closed page and a crash
// of the browser alike. The whole folder follows only when the page is
// hidden or closed, or when something was moved rather than written (keeping
// a damaged save aside).
// What each store took, the latest 100: milliseconds from the write to the
// put's answer and to the commit, and whether a full flush was under way.
Module['koStoreTimes'] = [];
Module['koStoreNow'] = function (path) {
  var db = !Module['koStorageLost'] && typeof IDBFS !== 'undefined' && IDBFS.dbs[koStorageFolder];
  if (!db || path.indexOf(koStorageFolder + '/') !== 0) return;
  var asked = performance.now();
  var entry = null;
  IDBFS.loadLocalEntry(path, function (error, found) { entry = error ? null : found; });
  if (!entry) {  // gone again already: the folder's flush settles it
    Module['koFlushStorage']();
    return;
  }
  var timing = { put: -1, commit: -1, behindFlush: !!koFlush.running };
  // Counted while in flight: the game's frames give the page's tasks (the
  // store's answers) their turn first (Module.koStoresInFlight).
  var settled = false;
  var settle = function () {
    if (settled) return;
    settled = true;
    Module['koStoresInFlight']--;
  };
  Module['koStoresInFlight']++;
  try {
    var transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
    transaction.oncomplete = function () {
      settle();
      Module['koStoredAt'] = performance.now();
      timing.commit = Module['koStoredAt'] - asked;
      Module['koStoreTimes'].push(timing);
      if (Module['koStoreTimes'].length > 100) Module['koStoreTimes'].shift();
    };
    transaction.onabort = function () {
      settle();
      koLoseStorage('the browser refused to store the save: ' + (transaction.error ? transaction.error.message : 'aborted'));
    };
    IDBFS.storeRemoteEntry(transaction.objectStore(IDBFS.DB_STORE_NAME), path, entry, function (error) {
      if (!error) {
        timing.put = performance.now() - asked;
        return;
      }
      koLoseStorage('the browser refused to store the save: ' + (error.message || error));
      try { transaction.abort(); } catch (ignored) {}  // already ended: nothing was stored either way
    });
    if (typeof transaction.commit === 'function') transaction.commit();
  } catch (error) {
    settle();
    koLoseStorage('the browser refused to store the save: ' + error.message);
  }
};
Module['koStoresInFlight'] = 0;

// Resolves once no flush is running or waiting.
Module['koStorageIdle'] = function () {
  if (!koFlush.running) return Promise.resolve(true);
  return Module['koFlushStorage']();
};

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
    if (typeof document !== 'undefined' && document.visibilityState === 'hidden') return;
    koAudioContexts.forEach(function (context) {
      if (context.state === 'suspended') context.resume().catch(function () {});  // the next gesture tries again
    });
  };
  ['pointerdown', 'pointerup', 'mousedown', 'touchend', 'keydown', 'click'].forEach(function (type) {
    window.addEventListener(type, resume, { capture: true, passive: true });
  });
  Module['koResumeAudio'] = resume;
})();

// The screen wake lock: wanted by the game during a run, held while the page
// is visible; the browser drops it when the page is hidden, and it is asked
// for again when the page comes back while a run still wants it.
var koWake = { wanted: false, lock: null, asking: false };
var koWakeUpdate = function () {
  if (typeof navigator === 'undefined' || !navigator.wakeLock) return;
  var visible = document.visibilityState !== 'hidden';
  if (koWake.wanted && visible && !koWake.lock && !koWake.asking) {
    koWake.asking = true;
    Module['koWakeRequests'] = (Module['koWakeRequests'] || 0) + 1;
    navigator.wakeLock.request('screen').then(function (lock) {
      koWake.asking = false;
      koWake.lock = lock;
      lock.addEventListener('release', function () { if (koWake.lock === lock) koWake.lock = null; });
      if (!koWake.wanted || document.visibilityState === 'hidden') koWakeUpdate();
    }, function () { koWake.asking = false; });  // refused (battery saver): the screen may dim
  } else if ((!koWake.wanted || !visible) && koWake.lock) {
    var lock = koWake.lock;
    koWake.lock = null;
    lock.release().catch(function () {});
  }
};
Module['koKeepScreenOn'] = function (on) {
  koWake.wanted = on;
  koWakeUpdate();
};
Module['koScreenKeptOn'] = function () { return !!koWake.lock; };

// Vibrations, where the browser has them (not in iOS's Safari).
Module['koVibrations'] = 0;
Module['koVibrate'] = function (milliseconds) {
  if (typeof navigator === 'undefined' || typeof navigator.vibrate !== 'function') return;
  Module['koVibrations']++;
  try { navigator.vibrate(Math.max(1, Math.min(1000, milliseconds))); } catch (ignored) {}
};

// The page hidden (another app, the home screen, a locked phone) or closed:
// what is pending is stored now, the sound is suspended, the screen may dim.
if (typeof document !== 'undefined') {
  var koPageHidden = function () {
    if (Module['calledRun']) Module['koFlushStorage']();
    koAudioContexts.forEach(function (context) {
      if (context.state === 'running') context.suspend();
    });
    koWakeUpdate();
  };
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') koPageHidden();
    else {
      Module['koResumeAudio']();  // where the browser allows it without a new gesture
      koWakeUpdate();
    }
  });
  window.addEventListener('pagehide', koPageHidden);
}

// The state of the game's sound ("running", "suspended", or "none").
Module['koAudioState'] = function () {
  return koAudioContexts.length ? koAudioContexts[0].state : 'none';
};
// How many of the game's sound sources play now (emscripten's OpenAL).
Module['koSoundsPlaying'] = function () {
  if (typeof AL === 'undefined' || !AL.currentCtx) return 0;
  return AL.currentCtx.sources.filter(function (src) { return src && src.state === 0x1012; }).length;
};
