// The page's side of the game's platform layer in a browser: the functions that
// src/platform/web/Page.cpp calls (a --js-library of the web build).
//
// The data folder lives in memory and is copied to IndexedDB (emscripten's IDBFS). Every copy is
// one IndexedDB transaction, so the stored folder is always a whole one: the last copy that
// finished. When IndexedDB cannot be opened, read or written (blocked, private modes, full), the
// folder stays in memory only and the game plays on; the first problem is kept for the game to log
// once.

mergeInto(LibraryManager.library, {
  $RolloverPage__deps: ['$FS', 'malloc'],
  $RolloverPage: {
    path: '',
    ready: false,
    keep: false,         // whether the folder is copied to IndexedDB
    problem: '',         // the first problem, until the game takes it
    problemTold: false,
    busy: false,         // a copy is on its way
    again: false,        // a copy asked for at once while another was on its way
    generation: 0,
    lastStart: -Infinity,
    retryAt: 0,
    failures: 0,
    stamp: '',           // the folder's files and their times at the last copy

    // A copy of a string in the program's memory, for the caller to free.
    newString: function (text) {
      var size = lengthBytesUTF8(text) + 1;
      var pointer = _malloc(size);
      stringToUTF8(text, pointer, size);
      return pointer;
    },

    describe: function (error) {
      if (!error) return 'no reason given';
      if (error.name) return error.name + (error.message ? ': ' + error.message : '');
      return String(error);
    },

    tell: function (text) {
      var page = RolloverPage;
      if (page.problemTold || page.problem) return;
      page.problem = text;
    },

    // Every file below the folder with its modification time and size, as one string.
    stampOf: function (path) {
      var files = [];
      (function walk(folder) {
        var names;
        try {
          names = FS.readdir(folder);
        } catch (e) {
          return;
        }
        names.sort().forEach(function (name) {
          if (name === '.' || name === '..') return;
          var child = folder + '/' + name;
          var info = FS.stat(child);
          if (FS.isDir(info.mode)) walk(child);
          else files.push(child + ':' + info.mtime.getTime() + ':' + info.size);
        });
      })(path);
      return files.join('|');
    },

    // Copies the folder to IndexedDB. A copy that does not answer within ten seconds counts as
    // failed, so one lost answer never stops every later copy.
    copy: function () {
      var page = RolloverPage;
      var stamp = page.stampOf(page.path);
      if (stamp === page.stamp) return;
      page.busy = true;
      page.lastStart = performance.now();
      var generation = ++page.generation;
      var finish = function (error) {
        if (generation !== page.generation || !page.busy) return;
        clearTimeout(timer);
        page.busy = false;
        if (error) {
          page.failures++;
          page.retryAt = performance.now() + Math.min(30000, 500 * Math.pow(2, page.failures));
          page.tell('saves are kept in this tab only: the browser\'s storage (IndexedDB) refused them (' +
                    page.describe(error) + ')');
        } else {
          page.failures = 0;
          page.retryAt = 0;
          page.stamp = stamp;
        }
        if (page.again) {
          page.again = false;
          if (!error) page.copy();
        }
      };
      var timer = setTimeout(function () { finish(new Error('no answer in 10 s')); }, 10000);
      try {
        FS.syncfs(false, finish);
      } catch (e) {
        finish(e);
      }
    },
  },

  // The page's address from its "?" on, as a string the caller frees.
  rollover_page_query__deps: ['$RolloverPage'],
  rollover_page_query: function () {
    return RolloverPage.newString(typeof location === 'object' && location.search ? location.search : '');
  },

  // Calls callback(arg, hidden) when the page goes to the background (hidden, or being left) and
  // when it shows again, inside the browser's event: a hidden page runs no more frames.
  rollover_page_watch_visibility: function (callback, arg) {
    var call = function (hidden) {
      {{{ makeDynCall('vii', 'callback') }}}(arg, hidden ? 1 : 0);
    };
    document.addEventListener('visibilitychange', function () {
      call(document.visibilityState === 'hidden');
    });
    window.addEventListener('pagehide', function () { call(true); });
    window.addEventListener('pageshow', function (event) {
      if (event.persisted) call(false);
    });
  },

  // Makes the data folder and reads it in from IndexedDB; ready once that has answered.
  rollover_page_mount_data__deps: ['$FS', '$IDBFS', '$RolloverPage'],
  rollover_page_mount_data: function (pathPointer) {
    var page = RolloverPage;
    page.path = UTF8ToString(pathPointer);
    try {
      FS.mkdir(page.path);
    } catch (e) {
      // already there
    }
    var storage = null;
    try {
      storage = typeof indexedDB !== 'undefined' ? indexedDB : null;
    } catch (e) {
      storage = null;
    }
    if (!storage) {
      page.tell('saves are kept in this tab only: this browser gives the page no storage (IndexedDB)');
      page.ready = true;
      return;
    }
    FS.mount(IDBFS, {}, page.path);
    var generation = ++page.generation;
    var finish = function (error) {
      if (generation !== page.generation || page.ready) return;
      clearTimeout(timer);
      if (error) {
        // The stored folder is never replaced by one made without it.
        page.tell('saves are kept in this tab only: the browser\'s storage (IndexedDB) could not be read (' +
                  page.describe(error) + ')');
      } else {
        page.keep = true;
        page.stamp = page.stampOf(page.path);
      }
      page.ready = true;
    };
    var timer = setTimeout(function () { finish(new Error('no answer in 10 s')); }, 10000);
    try {
      FS.syncfs(true, finish);
    } catch (e) {
      finish(e);
    }
  },

  rollover_page_data_ready__deps: ['$RolloverPage'],
  rollover_page_data_ready: function () {
    return RolloverPage.ready ? 1 : 0;
  },

  // Copies the data folder to IndexedDB if it changed: at once when `now`, else when the last copy
  // began half a second ago or more. A copy asked for at once while one is on its way follows it.
  rollover_page_sync_data__deps: ['$RolloverPage'],
  rollover_page_sync_data: function (now) {
    var page = RolloverPage;
    if (!page.keep) return;
    if (page.busy) {
      if (now) page.again = true;
      return;
    }
    var time = performance.now();
    if (time < page.retryAt) return;
    if (!now && time - page.lastStart < 500) return;
    page.copy();
  },

  // The first storage problem, once, as a string the caller frees; 0 when there is none to tell.
  rollover_page_take_problem__deps: ['$RolloverPage'],
  rollover_page_take_problem: function () {
    var page = RolloverPage;
    if (!page.problem || page.problemTold) return 0;
    page.problemTold = true;
    return page.newString(page.problem);
  },

  // Browsers start sound only after the player has touched the page: the audio output's context
  // is resumed on every touch, click or key until it runs.
  // SDL's sound output calls these from its inline JavaScript, which cannot ask for them itself.
  rollover_page_resume_audio_on_touch__deps: ['$autoResumeAudioContext', '$dynCall'],
  rollover_page_resume_audio_on_touch: function () {
    var events = ['touchend', 'pointerup', 'mousedown', 'keydown'];
    var resume = function () {
      var sdl = Module['SDL2'];
      var context = sdl && sdl.audioContext;
      if (!context) return;
      if (context.state === 'running') {
        events.forEach(function (name) { document.removeEventListener(name, resume, true); });
      } else if (context.state === 'suspended') {
        context.resume();
      }
    };
    events.forEach(function (name) { document.addEventListener(name, resume, true); });
    resume();
  },
});
