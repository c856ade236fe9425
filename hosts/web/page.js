// The page's side of the host (main.cpp calls web_page_attach): the canvas
// laid out over the page at the game's frame, fingers and the mouse, the Back
// key (Escape, or the browser's Back), what holds the game still (the page
// hidden, a phone held upright, the how-to-play card, another tab playing),
// full screen, the sound's mute, and the WebGL context lost and restored.
// Each reaches the game through the functions main.cpp exports, at once, on
// the page's one thread.
//
// What index.html adds around the game for a player (the buttons in the
// corner, the how-to-play card at the first visit, one tab playing at a time,
// full screen at the first touch) the test page (?test) leaves out unless
// asked for with &player; a page without those elements goes without them.
mergeInto(LibraryManager.library, {
  // Why the game is held still (main.cpp's web_hold), one bit each.
  $PageHold: {hidden: 1, upright: 2, card: 4, elsewhere: 8},
  // Called at the game's first frame.
  $PageHooks: {firstFrame: null},

  // The page's own items in localStorage (the progress record is main.cpp's).
  // A browser that keeps nothing for the page reads none and keeps none.
  $PageItem: {
    get: function(name) {
      try { return window.localStorage.getItem(name); } catch (e) { return null; }
    },
    set: function(name, value) {
      try {
        if (value === null) window.localStorage.removeItem(name);
        else window.localStorage.setItem(name, value);
      } catch (e) {}
    },
  },

  // Where the game's frame lies on the page. It is fitted whole inside the
  // page less what a phone's notch and rounded corners cover (the safe area),
  // at its own 4:3 shape, centred; the rest of the page is bars of the page's
  // colour, where a touch is nobody's. With ?stretch it covers the whole page
  // as it used to, each axis scaled on its own. Either way the canvas is the
  // frame, so the view's stretch (and the touches' mapping, canvas pixels
  // over the canvas's box) is exactly the frame's.
  //
  // Its pixels are the box's at the device's pixel ratio, but never more
  // than the frame's own 1024 x 768: the pictures are made at that size, so
  // more pixels show nothing more of them, and at its own scale the
  // renderer's skipping of hidden pixels is exact. A phone at a ratio of 2.6
  // would draw 1428 x 1071, twice the frame's cost, and even 1072 x 804 cost
  // half as much again (bench/web/phone_frames.mjs); the browser scales the
  // canvas up the rest of the way.
  $PageFrame: {
    design: [1024, 768],
    mostPixels: 1024 * 768,
    // The box in CSS pixels and the canvas's pixels, for a page of `w` x `h`
    // CSS pixels, the safe area's insets (top, right, bottom, left) and a pixel ratio.
    place: function(w, h, inset, ratio, stretch) {
      var box;
      if (stretch) {
        box = {left: 0, top: 0, width: w, height: h};
      } else {
        var aw = Math.max(1, w - inset[1] - inset[3]), ah = Math.max(1, h - inset[0] - inset[2]);
        var s = Math.min(aw / PageFrame.design[0], ah / PageFrame.design[1]);
        box = {width: PageFrame.design[0] * s, height: PageFrame.design[1] * s};
        box.left = inset[3] + (aw - box.width) / 2;
        box.top = inset[0] + (ah - box.height) / 2;
      }
      var pw = box.width * ratio, ph = box.height * ratio;
      var k = Math.min(1, Math.sqrt(PageFrame.mostPixels / Math.max(1, pw * ph)));
      if (stretch) {
        box.pixels = [Math.max(1, Math.floor(pw * k + 1e-6)), Math.max(1, Math.floor(ph * k + 1e-6))];
      } else {
        // Whole multiples of 4 x 3, so the pixels keep the frame's shape exactly.
        var n = Math.max(1, Math.floor(Math.min(pw * k / 4, ph * k / 3) + 1e-6));
        box.pixels = [4 * n, 3 * n];
      }
      return box;
    },
  },

  web_page_attach__deps: ['$WebSound', '$PageHold', '$PageHooks', '$PageItem', '$PageFrame', '$PageFullScreen',
                          '$PageCard', '$PageTabs'],
  web_page_attach: function(testMode, recordPtr) {
    var canvas = Module['canvas'];
    var page = window.detective = window.detective || {};
    var query = location.search;
    var stretch = /[?&]stretch\b/.test(query);
    // The player's page, or the test page asked to be one.
    var player = !testMode || /[?&]player\b/.test(query);
    var hold = function(why, on) { _web_hold(why, on ? 1 : 0); };

    // ---- the frame on the page
    // The safe area's insets, read from an element that takes them as its padding.
    var safe = document.createElement('div');
    safe.style.cssText = 'position:fixed;left:0;top:0;width:0;height:0;visibility:hidden;pointer-events:none;' +
        'padding:env(safe-area-inset-top,0px) env(safe-area-inset-right,0px) env(safe-area-inset-bottom,0px) env(safe-area-inset-left,0px)';
    document.body.appendChild(safe);
    var corner = document.getElementById('corner');
    if (corner) corner.hidden = !player;
    function fit() {
      var cs = getComputedStyle(safe);
      var inset = [cs.paddingTop, cs.paddingRight, cs.paddingBottom, cs.paddingLeft].map(function(v) { return parseFloat(v) || 0; });
      var w = window.innerWidth || document.documentElement.clientWidth;
      var h = window.innerHeight || document.documentElement.clientHeight;
      var box = PageFrame.place(w, h, inset, window.devicePixelRatio || 1, stretch);
      canvas.style.left = box.left + 'px';
      canvas.style.top = box.top + 'px';
      canvas.style.width = box.width + 'px';
      canvas.style.height = box.height + 'px';
      if (canvas.width !== box.pixels[0] || canvas.height !== box.pixels[1]) {
        canvas.width = box.pixels[0];
        canvas.height = box.pixels[1];
      }
      // The corner's buttons stand in the bar beside the frame where it is wide enough, else in a row at the top.
      if (corner) corner.classList.toggle('beside', w - box.left - box.width >= 56);
      _web_resize(box.pixels[0], box.pixels[1]);
      upright();
    }

    // ---- a phone held upright: a picture asks to turn it, and the game is held still meanwhile
    var turn = document.getElementById('turn');
    var portrait = window.matchMedia && turn ? window.matchMedia('(orientation: portrait) and (pointer: coarse)') : null;
    function upright() {
      var on = !!(portrait && portrait.matches);
      if (turn) turn.hidden = !on;
      hold(PageHold.upright, on);
    }
    if (portrait) {
      if (portrait.addEventListener) portrait.addEventListener('change', upright);
      else if (portrait.addListener) portrait.addListener(upright);
    }

    window.addEventListener('resize', fit);
    window.addEventListener('orientationchange', fit);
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

    // ---- fingers and the mouse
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
    // The canvas alone listens: a finger that lands in the bars is not the
    // game's (one that lands on the frame stays the game's wherever it goes).
    var phases = {touchstart: 0, touchmove: 1, touchend: 2, touchcancel: 3};
    Object.keys(phases).forEach(function(type) {
      canvas.addEventListener(type, function(e) {
        // No scrolling, no zoom, no mouse events made up from the touch. A
        // phone busy with a gesture sends some that cannot be cancelled:
        // asking would only fill the console with the browser's interventions.
        if (e.cancelable) e.preventDefault();
        send(phases[type], fingers(e));
      }, {passive: false});
    });

    // The mouse is one more finger, while its button is down.
    var mouseId = -1, mouseDown = false;
    canvas.addEventListener('mousedown', function(e) {
      if (e.button !== 0) return;
      e.preventDefault();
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

    // Sound may start at the page's first gesture, wherever it lands (the
    // card's button too); full screen comes at the first touch.
    var gesture = function() { WebSound.unlock(); };
    ['mousedown', 'touchstart', 'touchend', 'click', 'keydown'].forEach(function(type) {
      document.addEventListener(type, gesture, {capture: true, passive: true});
    });
    if (player) PageFullScreen.attach(document.getElementById('fullscreen'));

    // ---- the sound's mute (the mixer's, sound.js), remembered for the site
    var muteItem = 'detective/muted';
    var muteButton = document.getElementById('mute');
    function showMute() {
      if (!muteButton) return;
      muteButton.setAttribute('aria-pressed', WebSound.muted ? 'true' : 'false');
      muteButton.setAttribute('aria-label', WebSound.muted ? 'Sound on' : 'Sound off');
    }
    WebSound.setMuted(PageItem.get(muteItem) === '1');
    showMute();
    if (muteButton) {
      muteButton.addEventListener('click', function() {
        WebSound.setMuted(!WebSound.muted);
        PageItem.set(muteItem, WebSound.muted ? '1' : null);
        showMute();
      });
    }
    // Muted or not in another tab of the site: the same here.
    window.addEventListener('storage', function(e) {
      if (e.key !== muteItem) return;
      WebSound.setMuted(e.newValue === '1');
      showMute();
    });

    // ---- the how-to-play card: at the first visit, and from the corner's "?"
    var card = player ? PageCard.attach(document.getElementById('how-to-play'), document.getElementById('help'),
                                        function(open) { hold(PageHold.card, open); }) : null;

    // ---- the Back key: Escape, or the browser's Back. The page keeps one
    // entry of its own in the history, so Back is the game's until the game
    // ends. With the card open, Back closes the card.
    window.addEventListener('keydown', function(e) {
      if (e.key === 'Escape' || e.key === 'GoBack' || e.key === 'BrowserBack') {
        e.preventDefault();
        if (card && card.close()) return;
        _web_key_back(0);
      }
    });
    if (!testMode) {
      history.pushState({detective: true}, '');
      window.addEventListener('popstate', function() {
        if ((card && card.close()) || _web_key_back(1)) history.pushState({detective: true}, '');
      });
    }

    // ---- the page hidden and shown
    document.addEventListener('visibilitychange', function() { hold(PageHold.hidden, document.hidden); });
    // Left (a link, a reload, the tab closed) or put in the browser's back-forward cache:
    // held as when hidden, so a store still waiting for the tabs' lock runs now.
    window.addEventListener('pagehide', function() { hold(PageHold.hidden, true); });
    window.addEventListener('pageshow', function(e) { if (e.persisted && !document.hidden) hold(PageHold.hidden, false); });
    if (document.hidden) hold(PageHold.hidden, true);

    canvas.addEventListener('webglcontextlost', function(e) {
      e.preventDefault();  // asks for the context back
      _web_context_lost();
    });
    canvas.addEventListener('webglcontextrestored', function() { _web_context_restored(); });

    page.sound = function() { return WebSound.state(); };
    page.gameTime = function() { return _web_game_time(); };
    page.frames = function() { return _web_frames(); };
    if (testMode) page.step = function(frames) { return _web_step(frames || 1); };

    // The first visit's card opens over the game's first frame.
    PageHooks.firstFrame = function() { if (card) card.first(); };

    // ---- one tab plays: the game launches now, or once the player takes it over from another tab
    var launch = function() {
      page.launched = true;
      _web_launch();
    };
    var record = 'detective/' + UTF8ToString(recordPtr);
    if (player) PageTabs.attach(document.getElementById('tabs'), record, launch, function() { _web_give_up(PageHold.elsewhere); });
    else launch();
  },

  // Full screen (and the phone turned to landscape) at the page's first
  // touch where the browser offers them, and the corner's button to leave it
  // or come back. Where it offers neither (a desktop browser's mouse, an
  // iPhone) nothing changes: each call is tried, and a refusal is no error.
  $PageFullScreen: {
    element: function() { return document.fullscreenElement || document.webkitFullscreenElement || null; },
    offered: function() { return !!(document.fullscreenEnabled || document.webkitFullscreenEnabled); },
    // A call that may throw or give a promise that fails: either is a refusal.
    quietly: function(call) {
      try {
        var p = call();
        if (p && typeof p.then === 'function') p.then(null, function() {});
      } catch (e) {}
    },
    enter: function() {
      var root = document.documentElement;
      var request = root.requestFullscreen || root.webkitRequestFullscreen;
      if (!request || PageFullScreen.element()) return;
      PageFullScreen.quietly(function() { return request.call(root, {navigationUI: 'hide'}); });
    },
    leave: function() {
      var exit = document.exitFullscreen || document.webkitExitFullscreen;
      if (exit && PageFullScreen.element()) PageFullScreen.quietly(function() { return exit.call(document); });
    },
    // The phone turned to landscape: only in full screen, where a browser allows it at all.
    landscape: function() {
      var o = window.screen && screen.orientation;
      if (o && typeof o.lock === 'function') PageFullScreen.quietly(function() { return o.lock('landscape'); });
    },
    attach: function(button) {
      var tried = false;
      var show = function() {
        if (!button) return;
        button.hidden = !PageFullScreen.offered();
        var on = !!PageFullScreen.element();
        button.setAttribute('aria-pressed', on ? 'true' : 'false');
        button.setAttribute('aria-label', on ? 'Leave full screen' : 'Full screen');
      };
      var changed = function() {
        if (PageFullScreen.element()) PageFullScreen.landscape();
        show();
      };
      document.addEventListener('fullscreenchange', changed);
      document.addEventListener('webkitfullscreenchange', changed);
      // A touch's end is a gesture a browser lets a page go full screen in (its start is not).
      document.addEventListener('touchend', function(e) {
        if (tried || (button && button.contains(e.target))) return;
        tried = true;
        PageFullScreen.enter();
      }, {capture: true, passive: true});
      if (button) {
        button.addEventListener('click', function() {
          tried = true;
          if (PageFullScreen.element()) PageFullScreen.leave();
          else PageFullScreen.enter();
        });
      }
      show();
    },
  },

  // The how-to-play card (index.html's template, made the first time it
  // opens): over the game's first frame until the player has closed it once
  // (remembered for the site), and again from the corner's "?". `held(open)`
  // holds the game still while it is open.
  $PageCard__deps: ['$PageItem'],
  $PageCard: {
    seenItem: 'detective/how-to-play-seen',
    attach: function(template, help, held) {
      if (!template || !template.content || !template.content.firstElementChild) return null;
      var card = null, before = null;
      var close = function() {
        if (!card || card.hidden) return false;
        card.hidden = true;
        PageItem.set(PageCard.seenItem, '1');
        held(false);
        if (before && before.focus) before.focus();
        return true;
      };
      var open = function() {
        if (!card) {
          card = template.content.firstElementChild.cloneNode(true);
          card.hidden = true;
          card.querySelector('[data-close]').addEventListener('click', close);
          // A touch beside the card closes it too.
          card.addEventListener('click', function(e) { if (e.target === card) close(); });
          document.body.appendChild(card);
        }
        if (!card.hidden) return;
        before = document.activeElement;
        card.hidden = false;
        held(true);
        card.querySelector('[data-close]').focus();
      };
      if (help) help.addEventListener('click', function() { if (!close()) open(); });
      return {
        first: function() { if (PageItem.get(PageCard.seenItem) !== '1') open(); },
        close: close,
      };
    },
  },

  // One tab plays the game at a time. The tab that plays holds a Web Lock
  // the site's tabs share; a tab opened while another plays says so and
  // offers to play here. Taking over asks the other tab (a BroadcastChannel)
  // to give the game up: it stores what waits, says what the record now
  // holds, lets the lock go and says the game went on elsewhere. This tab
  // then waits until its own copy of the record shows that (a browser may
  // bring another tab's write a moment late) and launches, reading the
  // progress the other left. An answer that does not come (a frozen tab,
  // which stored as it was hidden) is waited for a few seconds before the
  // lock is taken from it. A tab that gave the game up plays again by taking
  // it back, reloaded, so that it reads the progress anew. Without Web Locks
  // every tab plays, as before.
  $PageTabs__deps: ['$PageItem'],
  $PageTabs: {
    lock: 'detective/playing',
    channel: 'detective/tabs',
    takeItem: 'detective/take-over',
    patience: 3000,
    // `record`: the progress record's item; `launch()` starts the game here,
    // `giveUp()` stores what waits and stops it.
    attach: function(panel, record, launch, giveUp) {
      var locks = navigator.locks;
      if (!panel || !locks || typeof locks.request !== 'function') { launch(); return; }
      var channel = typeof BroadcastChannel === 'function' ? new BroadcastChannel(PageTabs.channel) : null;
      var words = panel.querySelector('[data-words]'), play = panel.querySelector('[data-play]');
      var state = 'asking', letGo = null;
      var handed;  // what the record held when the other tab gave the game up, once it has said
      var say = function(text) {
        words.textContent = text;
        play.disabled = false;
        panel.hidden = false;
      };
      // Another tab took the game: what waits is stored, then the lock is let go.
      var lost = function() {
        if (state !== 'playing') return;
        state = 'gave up';
        giveUp();
        if (channel) channel.postMessage({gave: PageItem.get(record)});
        if (letGo) letGo();
        say('The game went on in another tab.');
      };
      // The lock is ours: play, and keep it until the game is given up.
      var granted = function() {
        state = 'playing';
        panel.hidden = true;
        launch();
        return new Promise(function(resolve) { letGo = resolve; });
      };
      // Handed over: once this tab's copy of the record is what the other
      // tab left (at most a few seconds), play.
      var settled = function() {
        return new Promise(function(done) {
          var until = Date.now() + PageTabs.patience;
          (function check() {
            if ((handed !== undefined && PageItem.get(record) === handed) || Date.now() > until) done();
            else setTimeout(check, 25);
          })();
        }).then(granted);
      };
      // A request for the lock: `then(lock)`, or `then(null, error)` when
      // there is none to be had. Its promise also fails when the lock is
      // taken from this tab (lost) and when a request still waiting is given up.
      var ask = function(options, then) {
        var mine = false;
        locks.request(PageTabs.lock, options, function(l) {
          mine = !!l;
          return then(l);
        }).catch(function(e) {
          if (mine) lost();
          else if (!e || e.name !== 'AbortError') then(null, e);
        });
      };
      var refused = function(e) { say('The game could not be taken over here (' + e + ').'); };
      var take = function() {
        play.disabled = true;
        words.textContent = 'Taking the game over\u2026';
        panel.hidden = false;
        ask({ifAvailable: true}, function(l, e) {
          if (l) return granted();  // nobody plays now
          if (e) return refused(e);
          handed = undefined;
          if (channel) channel.postMessage('take');
          var stop = typeof AbortController === 'function' ? new AbortController() : null;
          var timer = setTimeout(function() {
            if (stop) stop.abort();
            ask({steal: true}, function(l, e) { return l ? granted() : refused(e); });
          }, channel && stop ? PageTabs.patience : 0);
          if (!channel || !stop) return;
          ask({signal: stop.signal}, function(l, e) {
            clearTimeout(timer);
            return l ? settled() : refused(e);
          });
        });
      };
      if (channel) {
        channel.onmessage = function(e) {
          if (e.data === 'take') lost();
          else if (e.data && typeof e.data === 'object' && 'gave' in e.data) handed = e.data.gave;
        };
      }
      play.addEventListener('click', function() {
        if (state === 'gave up') {
          try { sessionStorage.setItem(PageTabs.takeItem, '1'); } catch (e) {}
          location.reload();
        } else if (state === 'waiting') {
          take();
        }
      });
      var again = false;
      try {
        again = sessionStorage.getItem(PageTabs.takeItem) === '1';
        sessionStorage.removeItem(PageTabs.takeItem);
      } catch (e) {}
      if (again) {
        state = 'waiting';
        take();
        return;
      }
      ask({ifAvailable: true}, function(l, e) {
        if (l) return granted();
        if (e) {
          // No lock to be had at all: every tab plays, as before.
          console.warn('detective: no lock between the tabs: ' + e);
          state = 'playing';
          launch();
          return;
        }
        state = 'waiting';
        say('The game is open in another tab.');
      });
    },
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
  web_page_first_frame__deps: ['$PageHooks'],
  web_page_first_frame: function(startedMs) {
    var page = window.detective = window.detective || {};
    page.firstFrameBegan = startedMs;
    page.firstFrameMs = performance.now();
    if (typeof page.onFirstFrame === 'function') page.onFirstFrame();
    if (PageHooks.firstFrame) PageHooks.firstFrame();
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
