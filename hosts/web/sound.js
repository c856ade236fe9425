// Web Audio for the game's sound (web_audio.cpp calls these). Each sound the
// game starts is a voice, known by its handle: a source playing a decoded
// buffer into the effects' or the music's gain, and both into the page's
// master gain, which the page's mute sets to 0 (the game's own volumes and
// calls go on as ever). A paused voice remembers where it was and starts
// again from there.
mergeInto(LibraryManager.library, {
  $WebSound: {
    ctx: null,
    gains: null,        // [effects, music]
    volumes: [1, 1],
    master: null,       // both gains go through it to the speakers
    muted: false,
    buffers: {},        // path -> Promise of an AudioBuffer (null when it cannot be decoded)
    voices: {},         // handle -> voice (effects)
    music: null,        // the music's voice
    next: 1,
    unlocked: false,

    context: function() {
      if (WebSound.ctx) return WebSound.ctx;
      var AC = window.AudioContext || window.webkitAudioContext;
      if (!AC) return null;
      try {
        WebSound.ctx = new AC();
      } catch (e) {
        console.warn('detective: no Web Audio: ' + e);
        return null;
      }
      WebSound.master = WebSound.ctx.createGain();
      WebSound.master.gain.value = WebSound.muted ? 0 : 1;
      WebSound.master.connect(WebSound.ctx.destination);
      WebSound.gains = [0, 1].map(function(i) {
        var g = WebSound.ctx.createGain();
        g.gain.value = WebSound.volumes[i];
        g.connect(WebSound.master);
        return g;
      });
      return WebSound.ctx;
    },

    // The page's mute: music and effects silent, or back at their volumes.
    setMuted: function(on) {
      WebSound.muted = !!on;
      if (WebSound.master) WebSound.master.gain.value = WebSound.muted ? 0 : 1;
    },

    // The page's first gesture lets the sound start.
    unlock: function() {
      var ctx = WebSound.context();
      if (!ctx || ctx.state === 'running') return;
      var p = ctx.resume();
      if (p && p.catch) p.catch(function() {});
    },

    // Whether sound plays now, or will as soon as the context the page's
    // gesture resumes is running (the gesture's own click is not lost).
    running: function() {
      if (!WebSound.ctx) return false;
      if (WebSound.ctx.state === 'running') return true;
      return !!(navigator.userActivation && navigator.userActivation.isActive);
    },

    buffer: function(path) {
      if (!(path in WebSound.buffers)) {
        var bytes;
        try {
          bytes = FS.readFile(path);
        } catch (e) {
          bytes = null;
        }
        WebSound.buffers[path] = !bytes ? Promise.resolve(null) : new Promise(function(resolve) {
          // A copy: decoding takes the bytes away.
          WebSound.ctx.decodeAudioData(bytes.slice().buffer, resolve, function() {
            console.warn('detective: the browser cannot decode ' + path + '; it is skipped');
            resolve(null);
          });
        });
      }
      return WebSound.buffers[path];
    },

    start: function(v) {
      if (v.done || v.paused || v.source || !v.data) return;
      var ctx = WebSound.ctx;
      var src = ctx.createBufferSource();
      src.buffer = v.data;
      src.loop = v.loop;
      src.connect(WebSound.gains[v.music ? 1 : 0]);
      var at = v.loop ? v.offset % v.data.duration : v.offset;
      if (!v.loop && at >= v.data.duration) { WebSound.finish(v); return; }
      src.start(0, at);
      v.startedAt = ctx.currentTime - at;
      v.source = src;
      src.onended = function() {
        if (v.source === src && !v.loop) WebSound.finish(v);
      };
    },

    halt: function(v) {
      if (!v.source) return;
      v.offset = WebSound.ctx.currentTime - v.startedAt;
      v.source.onended = null;
      try { v.source.stop(); } catch (e) {}
      v.source.disconnect();
      v.source = null;
    },

    finish: function(v) {
      WebSound.halt(v);
      v.done = true;
      if (v.handle) delete WebSound.voices[v.handle];
      if (WebSound.music === v) WebSound.music = null;
    },

    voice: function(path, loop, music) {
      var v = {path: path, loop: loop, music: music, data: null, source: null, offset: 0, startedAt: 0,
               paused: false, done: false, handle: 0};
      WebSound.buffer(path).then(function(data) {
        if (!data) { WebSound.finish(v); return; }
        v.data = data;
        WebSound.start(v);
      });
      return v;
    },

    // What the test of the page looks at: the music and the effects that sound.
    state: function() {
      var m = WebSound.music;
      var effects = Object.keys(WebSound.voices).map(function(h) {
        var v = WebSound.voices[h];
        return {handle: +h, path: v.path, loop: v.loop, paused: v.paused, playing: !!v.source};
      });
      return {context: WebSound.ctx ? WebSound.ctx.state : 'none',
              music: m ? {path: m.path, paused: m.paused, playing: !!m.source} : null,
              effects: effects, volumes: WebSound.volumes.slice(),
              muted: WebSound.muted, master: WebSound.master ? WebSound.master.gain.value : null};
    },
  },

  web_sound_play__deps: ['$WebSound', '$FS'],
  web_sound_play: function(pathPtr, loop, music) {
    if (!WebSound.context()) return 0;
    var path = UTF8ToString(pathPtr);
    if (music) {
      if (WebSound.music) WebSound.finish(WebSound.music);
      WebSound.music = WebSound.voice(path, !!loop, true);
      return 0;
    }
    // A one-off effect asked for before sound may start would sound late, all
    // at once with the others: it is dropped.
    if (!loop && !WebSound.running()) return 0;
    var v = WebSound.voice(path, !!loop, false);
    if (v.done) return 0;
    v.handle = WebSound.next++;
    WebSound.voices[v.handle] = v;
    return v.handle;
  },

  web_sound_stop__deps: ['$WebSound'],
  web_sound_stop: function(handle) {
    var v = WebSound.voices[handle];
    if (v) WebSound.finish(v);
  },

  web_sound_effects__deps: ['$WebSound'],
  web_sound_effects: function(what) {
    Object.keys(WebSound.voices).forEach(function(h) {
      var v = WebSound.voices[h];
      if (what === 0) WebSound.finish(v);
      else if (what === 1) { WebSound.halt(v); v.paused = true; }
      else { v.paused = false; WebSound.start(v); }
    });
  },

  web_sound_music__deps: ['$WebSound'],
  web_sound_music: function(what) {
    var v = WebSound.music;
    if (!v) return;
    if (what === 0) WebSound.finish(v);
    else if (what === 1) { WebSound.halt(v); v.paused = true; }
    else { v.paused = false; WebSound.start(v); }
  },

  web_sound_volume__deps: ['$WebSound'],
  web_sound_volume: function(music, volume) {
    var i = music ? 1 : 0;
    WebSound.volumes[i] = Math.max(0, Math.min(1, volume));
    if (WebSound.gains) WebSound.gains[i].gain.value = WebSound.volumes[i];
  },
});
