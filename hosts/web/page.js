// The page's side of the host (main.cpp calls web_page_attach): the canvas
// kept at the page's size in device pixels, fingers and the mouse, the Back
// key (Escape, or the browser's Back), the page hidden and shown, and the
// WebGL context lost and restored. Each reaches the game through the
// functions main.cpp exports, at once, on the page's one thread.
mergeInto(LibraryManager.library, {
  web_page_attach__deps: ['$WebSound'],
  web_page_attach: function(testMode) {
    var canvas = Module['canvas'];
    var page = window.detective = window.detective || {};

    // The canvas fills its box (the whole page); its pixels follow the box
    // times the device's pixel ratio, so a phone's screen is drawn sharp.
    function fit() {
      var r = canvas.getBoundingClientRect();
      var dpr = window.devicePixelRatio || 1;
      var w = Math.max(1, Math.round(r.width * dpr)), h = Math.max(1, Math.round(r.height * dpr));
      if (canvas.width !== w || canvas.height !== h) {
        canvas.width = w;
        canvas.height = h;
      }
      _web_resize(w, h);
    }
    window.addEventListener('resize', fit);
    if (window.matchMedia) {
      // A new pixel ratio (the page zoomed, the window moved to another screen).
      var watchRatio = function() {
        var mq = window.matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
        var once = function() { mq.removeEventListener('change', once); fit(); watchRatio(); };
        if (mq.addEventListener) mq.addEventListener('change', once);
      };
      watchRatio();
    }
    fit();

    // One finger set per call: ids, then x and y in canvas pixels from the top left.
    var buffer = _web_touch_buffer(), most = _web_touch_capacity();
    function send(phase, list) {
      var r = canvas.getBoundingClientRect();
      var sx = r.width > 0 ? canvas.width / r.width : 1, sy = r.height > 0 ? canvas.height / r.height : 1;
      var n = Math.min(list.length, most);
      for (var i = 0; i < n; ++i) {
        HEAP32[(buffer >> 2) + i] = list[i].id;
        HEAPF32[(buffer >> 2) + most + i] = (list[i].x - r.left) * sx;
        HEAPF32[(buffer >> 2) + 2 * most + i] = (list[i].y - r.top) * sy;
      }
      if (n > 0) _web_touches(phase, n);
    }
    function fingers(e) {
      var out = [];
      for (var i = 0; i < e.changedTouches.length; ++i) {
        var t = e.changedTouches[i];
        out.push({id: t.identifier, x: t.clientX, y: t.clientY});
      }
      return out;
    }
    var phases = {touchstart: 0, touchmove: 1, touchend: 2, touchcancel: 3};
    Object.keys(phases).forEach(function(type) {
      canvas.addEventListener(type, function(e) {
        // No scrolling, no zoom, no mouse events made up from the touch.
        e.preventDefault();
        WebSound.unlock();
        send(phases[type], fingers(e));
      }, {passive: false});
    });

    // The mouse is one more finger, while its button is down.
    var mouseId = -1, mouseDown = false;
    canvas.addEventListener('mousedown', function(e) {
      if (e.button !== 0) return;
      e.preventDefault();
      WebSound.unlock();
      mouseDown = true;
      send(0, [{id: mouseId, x: e.clientX, y: e.clientY}]);
    });
    window.addEventListener('mousemove', function(e) {
      if (mouseDown) send(1, [{id: mouseId, x: e.clientX, y: e.clientY}]);
    });
    window.addEventListener('mouseup', function(e) {
      if (e.button !== 0 || !mouseDown) return;
      mouseDown = false;
      send(2, [{id: mouseId, x: e.clientX, y: e.clientY}]);
    });
    window.addEventListener('blur', function() {
      if (!mouseDown) return;
      mouseDown = false;
      send(3, [{id: mouseId, x: 0, y: 0}]);
    });
    canvas.addEventListener('contextmenu', function(e) { e.preventDefault(); });

    // Back: Escape, or the browser's Back. The page keeps one entry of its own
    // in the history, so Back is the game's until the game ends.
    window.addEventListener('keydown', function(e) {
      WebSound.unlock();
      if (e.key === 'Escape' || e.key === 'GoBack' || e.key === 'BrowserBack') {
        e.preventDefault();
        _web_key_back(0);
      }
    });
    if (!testMode) {
      history.pushState({detective: true}, '');
      window.addEventListener('popstate', function() {
        if (_web_key_back(1)) history.pushState({detective: true}, '');
      });
    }

    document.addEventListener('visibilitychange', function() { _web_visible(document.hidden ? 0 : 1); });
    // Left (a link, a reload, the tab closed) or put in the browser's back-forward cache:
    // paused as when hidden, so a store still waiting for the tabs' lock runs now.
    window.addEventListener('pagehide', function() { _web_visible(0); });
    window.addEventListener('pageshow', function(e) { if (e.persisted && !document.hidden) _web_visible(1); });

    canvas.addEventListener('webglcontextlost', function(e) {
      e.preventDefault();  // asks for the context back
      _web_context_lost();
    });
    canvas.addEventListener('webglcontextrestored', function() { _web_context_restored(); });

    page.sound = function() { return WebSound.state(); };
    page.gameTime = function() { return _web_game_time(); };
    page.frames = function() { return _web_frames(); };
    if (testMode) page.step = function(frames) { return _web_step(frames || 1); };
  },

  // The page's hook for the activity commands: window.detective.onCommand(text).
  web_page_command: function(textPtr) {
    var text = UTF8ToString(textPtr);
    var page = window.detective || {};
    if (typeof page.onCommand === 'function') {
      try { page.onCommand(text); } catch (e) { console.error(e); }
    } else {
      console.log('detective command: ' + text);
    }
  },

  // The game's debug log (a phone keeps it in its system log).
  web_page_log: function(linePtr) { console.debug('detective: ' + UTF8ToString(linePtr)); },

  // A line of the record the page's test reads (window.detective.trace).
  web_page_trace: function(linePtr) {
    var page = window.detective = window.detective || {};
    (page.trace = page.trace || []).push(UTF8ToString(linePtr));
  },

  // The game ended (Back on the title). Left by the browser's Back, the page
  // goes back in the history; otherwise it says how to play again.
  web_page_ended: function(byHistory) {
    var page = window.detective || {};
    page.ended = true;
    if (typeof page.onEnded === 'function') page.onEnded();
    // The page keeps an entry of its own above the one it was opened on: two steps back leave it.
    if (byHistory) history.go(-2);
  },

  // When the first frame began and when it was drawn, in ms since the page's navigation began.
  web_page_first_frame: function(startedMs) {
    var page = window.detective = window.detective || {};
    page.firstFrameBegan = startedMs;
    page.firstFrameMs = performance.now();
    if (typeof page.onFirstFrame === 'function') page.onFirstFrame();
  },

  // The player's progress: localStorage items named "detective/NAME". A text
  // read back is handed over in memory the caller frees: 1, or 0 when there
  // is none, -1 when the browser lets the page keep nothing.
  web_page_storage_read__deps: ['malloc'],
  web_page_storage_read: function(namePtr, textOut) {
    var v = null;
    try {
      v = window.localStorage.getItem('detective/' + UTF8ToString(namePtr));
    } catch (e) {
      console.warn('detective: the browser keeps nothing for this page: ' + e);
      return -1;
    }
    if (v === null) return 0;
    var n = lengthBytesUTF8(v) + 1, p = _malloc(n);
    if (!p) return 0;
    stringToUTF8(v, p, n);
    HEAP32[textOut >> 2] = p;
    return 1;
  },
  // 1 when kept; -2 when the site's quota is full, -1 when the browser keeps nothing for the page.
  web_page_storage_write: function(namePtr, textPtr) {
    try {
      window.localStorage.setItem('detective/' + UTF8ToString(namePtr), UTF8ToString(textPtr));
      return 1;
    } catch (e) {
      console.warn('detective: the browser did not keep the progress: ' + e);
      if (e && (e.name === 'QuotaExceededError' || e.name === 'NS_ERROR_DOM_QUOTA_REACHED' || e.code === 22)) return -2;
      return e && e.name === 'SecurityError' ? -1 : 0;
    }
  },

  // A record moved to another name, which must be free: 1 when moved.
  web_page_storage_move: function(namePtr, toPtr) {
    try {
      var from = 'detective/' + UTF8ToString(namePtr), to = 'detective/' + UTF8ToString(toPtr);
      var v = window.localStorage.getItem(from);
      if (v === null || window.localStorage.getItem(to) !== null) return 0;
      window.localStorage.setItem(to, v);
      window.localStorage.removeItem(from);
      return 1;
    } catch (e) {
      console.warn('detective: the browser did not move the progress: ' + e);
      return 0;
    }
  },

  // A store of the progress waits (the page has no threads): it runs soon,
  // between frames, inside an exclusive Web Lock on the record's name that
  // every tab of the site shares, so two tabs' stores run one after the
  // other. Without Web Locks (an insecure context, an old browser) it runs
  // from a timer. One request at a time: the store that runs is the latest.
  $PageStore: {queued: false, held: ''},
  web_page_store_soon__deps: ['$PageStore'],
  web_page_store_soon: function(namePtr) {
    if (PageStore.queued) return;
    PageStore.queued = true;
    var name = 'detective/' + UTF8ToString(namePtr);
    var run = function(held) {
      PageStore.queued = false;
      PageStore.held = held ? name : '';
      try { _web_run_waiting_store(); } finally { PageStore.held = ''; }
    };
    var locks = navigator.locks;
    if (!locks || typeof locks.request !== 'function') {
      setTimeout(function() { run(false); }, 0);
      return;
    }
    var without = function(e) {
      console.warn('detective: the progress is stored without the tabs\' lock: ' + e);
      if (PageStore.queued) run(false);
    };
    // The lock is let go when the callback returns: the store is synchronous.
    try {
      locks.request(name, {mode: 'exclusive'}, function() { run(true); }).catch(without);
    } catch (e) {
      without(e);
    }
  },
  // 1 while the store runs inside the lock on `name`, 0 outside it, -1 where the browser has no Web Locks.
  web_page_store_locked__deps: ['$PageStore'],
  web_page_store_locked: function(namePtr) {
    if (!navigator.locks) return -1;
    return PageStore.held === 'detective/' + UTF8ToString(namePtr) ? 1 : 0;
  },

  // What the game says about the saved progress (moved aside, not read, not
  // saved, saved again): a notice on the page that leaves the game playing,
  // and the console.
  web_page_notice: function(textPtr) {
    var text = UTF8ToString(textPtr);
    console.warn('detective: ' + text);
    var page = window.detective || {};
    if (typeof page.showNotice === 'function') page.showNotice(text);
  },

  web_page_message: function(textPtr) {
    var page = window.detective || {};
    var text = UTF8ToString(textPtr);
    if (typeof page.showMessage === 'function') page.showMessage(text);
    else console.error(text);
  },
});
