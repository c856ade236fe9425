package com.detective.game;

import android.content.res.AssetFileDescriptor;
import android.content.res.AssetManager;
import android.media.AudioAttributes;
import android.media.MediaPlayer;
import android.media.SoundPool;
import android.os.Handler;
import android.os.HandlerThread;
import android.util.Log;
import java.io.IOException;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.HashMap;
import java.util.HashSet;
import java.util.Iterator;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import java.util.Set;
import java.util.concurrent.atomic.AtomicInteger;

/**
 * The game's sound: the short effects through a SoundPool, the music through
 * one MediaPlayer, both read from "sounds/" in the packaged assets.
 *
 * The game calls in on its GL thread, which must never wait for a file or a
 * decoder, so each call is handed to a thread of the sound's own, where all
 * the work is done: MediaPlayer is not thread-safe and wants its creation and
 * every call after it on one thread, and this is that thread; the SoundPool
 * lives there too, so none of the state below needs a lock. What the game
 * gets back at once is an effect's handle: ours, counted here, and tied to
 * the pool's stream once the sound has loaded (the pool loads in the
 * background) and plays. A stop that comes before that cancels the play.
 */
final class GameSound {
    private static final String TAG = "detective";
    private static final String FOLDER = "sounds/";
    private static final int MAX_STREAMS = 8;
    // Past MAX_STREAMS the pool stops the lowest priority first: a burst of
    // clicks never cuts the bomb's ticking or the phone's ringing.
    private static final int ONE_OFF_PRIORITY = 0;
    private static final int LOOP_PRIORITY = 1;
    // One-off effects remembered by handle, so that a stop still finds one that sounds;
    // older ones have ended or lost their stream to newer ones long since.
    private static final int ONE_OFFS_REMEMBERED = 4 * MAX_STREAMS;

    private static final class Effect {
        final int handle;
        final String name;
        final boolean loop;
        int soundId;
        int stream;

        Effect(int handle, String name, boolean loop) {
            this.handle = handle;
            this.name = name;
            this.loop = loop;
        }
    }

    private final AssetManager assets;
    private final Set<String> names;  // the files in sounds/, listed once
    private final HandlerThread thread = new HandlerThread("sound");
    private final Handler handler;
    private final AtomicInteger lastHandle = new AtomicInteger();

    // The sound thread's alone from here on.
    private SoundPool pool;
    private final Map<String, Integer> soundIds = new HashMap<>();  // by file name, loaded or loading
    private final Set<Integer> loaded = new HashSet<>();
    private final List<Effect> waiting = new ArrayList<>();  // for their sound's load, or loops for the resume
    private final Map<Integer, Effect> loops = new HashMap<>();
    private final Map<Integer, Effect> oneOffs = new LinkedHashMap<Integer, Effect>() {
        @Override
        protected boolean removeEldestEntry(Map.Entry<Integer, Effect> eldest) {
            return size() > ONE_OFFS_REMEMBERED;
        }
    };
    private float effectsVolume = 1f;
    private boolean effectsPaused;
    private MediaPlayer music;
    private boolean musicPaused;
    private float musicVolume = 1f;

    GameSound(AssetManager assets) {
        this.assets = assets;
        this.names = soundNames(assets);
        thread.start();
        handler = new Handler(thread.getLooper());
        run(this::openPool);
    }

    private static Set<String> soundNames(AssetManager assets) {
        try {
            return new HashSet<>(Arrays.asList(assets.list("sounds")));
        } catch (IOException e) {
            Log.w(TAG, "sound: the sounds cannot be listed (" + e.getMessage() + "); the game goes on in silence");
            return new HashSet<>();
        }
    }

    /** Runs work on the sound thread; false once the sound is released. A fault there costs a sound, not the game. */
    private boolean run(Runnable work) {
        return handler.post(() -> {
            try {
                work.run();
            } catch (RuntimeException e) {
                Log.w(TAG, "sound: " + e);
            }
        });
    }

    // ------------------------------------------------------------ any thread

    /** A handle above 0 for an effect that will play; 0 for a sound the game does not have. */
    int playEffect(String name, boolean loop) {
        if (name == null || !names.contains(name)) {
            Log.w(TAG, "sound: no sound " + FOLDER + name);
            return 0;
        }
        final int handle = lastHandle.updateAndGet(h -> h == Integer.MAX_VALUE ? 1 : h + 1);
        return run(() -> startEffect(new Effect(handle, name, loop))) ? handle : 0;
    }

    void stopEffect(int handle) {
        if (handle > 0) run(() -> stopNow(handle));
    }

    void stopAllEffects() {
        run(this::stopAllNow);
    }

    void pauseAllEffects() {
        run(() -> {
            effectsPaused = true;
            if (pool != null) pool.autoPause();
        });
    }

    void resumeAllEffects() {
        run(() -> {
            if (!effectsPaused) return;
            effectsPaused = false;
            if (pool != null) pool.autoResume();
            startWaiting();
        });
    }

    void setEffectsVolume(float volume) {
        final float v = clamp(volume);
        run(() -> {
            effectsVolume = v;
            if (pool == null) return;
            for (Effect e : loops.values()) pool.setVolume(e.stream, v, v);
            for (Effect e : oneOffs.values()) pool.setVolume(e.stream, v, v);
        });
    }

    void playMusic(String name, boolean loop) {
        run(() -> startMusic(name, loop));
    }

    void stopMusic() {
        run(this::releaseMusic);
    }

    void pauseMusic() {
        run(() -> {
            if (music == null || musicPaused) return;
            music.pause();
            musicPaused = true;
        });
    }

    void resumeMusic() {
        run(() -> {
            if (music == null || !musicPaused) return;
            music.start();
            musicPaused = false;
        });
    }

    void setMusicVolume(float volume) {
        final float v = clamp(volume);
        run(() -> {
            musicVolume = v;
            if (music != null) music.setVolume(v, v);
        });
    }

    /** Silences and frees everything; the calls after it do nothing (an effect's handle is 0). */
    void release() {
        run(() -> {
            releaseMusic();
            if (pool != null) pool.release();
            pool = null;
            waiting.clear();
            loops.clear();
            oneOffs.clear();
        });
        thread.quitSafely();
    }

    private static float clamp(float volume) {
        return volume >= 0f ? Math.min(volume, 1f) : 0f;  // NaN too
    }

    // -------------------------------------------------------- the sound thread

    private void openPool() {
        AudioAttributes effects = new AudioAttributes.Builder()
                .setUsage(AudioAttributes.USAGE_GAME)
                .setContentType(AudioAttributes.CONTENT_TYPE_SONIFICATION)
                .build();
        pool = new SoundPool.Builder().setMaxStreams(MAX_STREAMS).setAudioAttributes(effects).build();
        // Whichever thread the pool calls back on, the news comes here.
        pool.setOnLoadCompleteListener((p, soundId, status) -> run(() -> loadCompleted(soundId, status)));
    }

    private void startEffect(Effect e) {
        if (pool == null) return;
        Integer id = soundIds.get(e.name);
        if (id == null) {
            id = load(e.name);
            if (id == 0) return;
        }
        e.soundId = id;
        waiting.add(e);
        if (loaded.contains(id)) startWaiting();
    }

    private int load(String name) {
        try (AssetFileDescriptor fd = assets.openFd(FOLDER + name)) {
            // The pool keeps its own copy of the descriptor.
            int id = pool.load(fd, 1);
            if (id != 0) soundIds.put(name, id);
            return id;
        } catch (IOException e) {
            Log.w(TAG, "sound: " + FOLDER + name + " cannot be opened (" + e.getMessage() + ")");
            return 0;
        }
    }

    private void loadCompleted(int soundId, int status) {
        if (pool == null) return;
        if (status != 0) {
            Log.w(TAG, "sound: a sound did not load (status " + status + "); it is tried again when next played");
            soundIds.values().remove(soundId);
            for (Iterator<Effect> it = waiting.iterator(); it.hasNext(); ) {
                if (it.next().soundId == soundId) it.remove();
            }
            return;
        }
        loaded.add(soundId);
        startWaiting();
    }

    // Starts what waits and has loaded. While the effects are paused a loop
    // waits for the resume, and a one-off effect asked for before the pause
    // is dropped: it would come too late.
    private void startWaiting() {
        for (Iterator<Effect> it = waiting.iterator(); it.hasNext(); ) {
            Effect e = it.next();
            if (!loaded.contains(e.soundId)) continue;
            if (effectsPaused && e.loop) continue;
            it.remove();
            if (!effectsPaused) start(e);
        }
    }

    private void start(Effect e) {
        int priority = e.loop ? LOOP_PRIORITY : ONE_OFF_PRIORITY;
        e.stream = pool.play(e.soundId, effectsVolume, effectsVolume, priority, e.loop ? -1 : 0, 1f);
        if (e.stream == 0) return;  // no stream to be had
        (e.loop ? loops : oneOffs).put(e.handle, e);
    }

    private void stopNow(int handle) {
        Effect e = loops.remove(handle);
        if (e == null) e = oneOffs.remove(handle);
        if (e != null) {
            if (pool != null) pool.stop(e.stream);
            return;
        }
        // Not playing yet: it never will.
        for (Iterator<Effect> it = waiting.iterator(); it.hasNext(); ) {
            if (it.next().handle == handle) it.remove();
        }
    }

    private void stopAllNow() {
        waiting.clear();
        if (pool != null) {
            for (Effect e : loops.values()) pool.stop(e.stream);
            for (Effect e : oneOffs.values()) pool.stop(e.stream);
        }
        loops.clear();
        oneOffs.clear();
    }

    private void startMusic(String name, boolean loop) {
        releaseMusic();
        if (name == null || !names.contains(name)) {
            Log.w(TAG, "sound: no music " + FOLDER + name);
            return;
        }
        MediaPlayer player = new MediaPlayer();
        try {
            player.setAudioAttributes(new AudioAttributes.Builder()
                    .setUsage(AudioAttributes.USAGE_GAME)
                    .setContentType(AudioAttributes.CONTENT_TYPE_MUSIC)
                    .build());
            // The player takes its own copy of the descriptor: closing ours right after is safe.
            try (AssetFileDescriptor fd = assets.openFd(FOLDER + name)) {
                player.setDataSource(fd);
            }
            player.setLooping(loop);
            player.setVolume(musicVolume, musicVolume);
            player.prepare();
            player.start();
            music = player;
            musicPaused = false;
        } catch (IOException | RuntimeException e) {
            player.release();
            Log.w(TAG, "sound: the music " + FOLDER + name + " cannot be played (" + e + ")");
        }
    }

    private void releaseMusic() {
        if (music == null) return;
        music.release();  // stops it, in whatever state it is
        music = null;
        musicPaused = false;
    }
}
