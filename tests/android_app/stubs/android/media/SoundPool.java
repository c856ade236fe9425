package android.media;

import android.content.res.AssetFileDescriptor;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.HashSet;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import java.util.Set;

/**
 * Test stand-in: a pool of short sounds. A load completes only when the
 * tests say so (completeLoadsForTests), on the tests' thread, the way the
 * system completes it later on a looper; a play before that gets stream 0, as
 * on a device. Past maxStreams the lowest priority, then oldest, stream stops.
 * The ForTests methods are the tests' own.
 */
public class SoundPool {
    public interface OnLoadCompleteListener {
        void onLoadComplete(SoundPool soundPool, int sampleId, int status);
    }

    public static class Builder {
        private int maxStreams = 1;

        public Builder setMaxStreams(int maxStreams) {
            if (maxStreams <= 0) throw new IllegalArgumentException("Strictly positive value required for the maximum number of streams");
            this.maxStreams = maxStreams;
            return this;
        }

        public Builder setAudioAttributes(AudioAttributes attributes) {
            if (attributes == null) throw new IllegalArgumentException("Invalid null AudioAttributes");
            return this;
        }

        public SoundPool build() {
            return new SoundPool(maxStreams);
        }
    }

    private static final class Stream {
        final String name;
        final int loop;
        final int priority;
        float volume;
        boolean paused;
        boolean autoPaused;

        Stream(String name, int loop, int priority, float volume) {
            this.name = name;
            this.loop = loop;
            this.priority = priority;
            this.volume = volume;
        }
    }

    private static final List<SoundPool> pools = new ArrayList<>();
    private static final List<String> calls = new ArrayList<>();

    private final int maxStreams;
    private OnLoadCompleteListener listener;
    private final Map<Integer, String> samples = new HashMap<>();
    private final List<Integer> loading = new ArrayList<>();
    private final Set<Integer> loaded = new HashSet<>();
    private final LinkedHashMap<Integer, Stream> sounding = new LinkedHashMap<>();
    private int lastSample;
    private int lastStream;
    private boolean released;

    private SoundPool(int maxStreams) {
        this.maxStreams = maxStreams;
        synchronized (SoundPool.class) {
            pools.add(this);
        }
    }

    private static void record(String call) {
        synchronized (SoundPool.class) {
            calls.add(call);
        }
    }

    public synchronized void setOnLoadCompleteListener(OnLoadCompleteListener listener) {
        this.listener = listener;
    }

    public synchronized int load(AssetFileDescriptor afd, int priority) {
        if (released) return 0;
        if (afd.isClosedForTests() || !afd.getFileDescriptor().valid()) throw new IllegalArgumentException("closed file");
        int id = ++lastSample;
        samples.put(id, afd.nameForTests());
        loading.add(id);
        record("load " + afd.nameForTests());
        return id;
    }

    public final synchronized int play(int soundID, float leftVolume, float rightVolume, int priority, int loop, float rate) {
        String name = samples.get(soundID);
        record("play " + name + " volume " + leftVolume + " loop " + loop + " priority " + priority);
        if (released || !loaded.contains(soundID)) return 0;
        if (sounding.size() >= maxStreams) {
            Integer victim = null;
            for (Map.Entry<Integer, Stream> e : sounding.entrySet()) {
                if (victim == null || e.getValue().priority < sounding.get(victim).priority) victim = e.getKey();
            }
            sounding.remove(victim);
        }
        int stream = ++lastStream;
        sounding.put(stream, new Stream(name, loop, priority, leftVolume));
        return stream;
    }

    public final synchronized void stop(int streamID) {
        Stream s = sounding.remove(streamID);
        record("stop " + (s == null ? "nothing" : s.name));
    }

    public final synchronized void pause(int streamID) {
        Stream s = sounding.get(streamID);
        if (s != null) s.paused = true;
    }

    public final synchronized void resume(int streamID) {
        Stream s = sounding.get(streamID);
        if (s != null) s.paused = false;
    }

    public final synchronized void autoPause() {
        record("autoPause");
        for (Stream s : sounding.values()) {
            if (!s.paused) s.paused = s.autoPaused = true;
        }
    }

    public final synchronized void autoResume() {
        record("autoResume");
        for (Stream s : sounding.values()) {
            if (s.autoPaused) s.paused = s.autoPaused = false;
        }
    }

    public final synchronized void setVolume(int streamID, float leftVolume, float rightVolume) {
        Stream s = sounding.get(streamID);
        if (s != null) s.volume = leftVolume;
    }

    public final synchronized boolean unload(int soundID) {
        loaded.remove(soundID);
        return samples.remove(soundID) != null;
    }

    public final synchronized void release() {
        record("release");
        released = true;
        sounding.clear();
    }

    // ------------------------------------------------------------- the tests'

    /** Every call so far, in order: "load sounds/x.mp3", "play sounds/x.mp3 volume 1.0 loop -1 priority 1", ... */
    public static List<String> callsForTests() {
        synchronized (SoundPool.class) {
            return new ArrayList<>(calls);
        }
    }

    /** Completes every load still under way with status (0: loaded), calling back on this thread. */
    public static void completeLoadsForTests(int status) {
        List<SoundPool> all;
        synchronized (SoundPool.class) {
            all = new ArrayList<>(pools);
        }
        for (SoundPool pool : all) {
            List<Integer> done;
            OnLoadCompleteListener l;
            synchronized (pool) {
                done = new ArrayList<>(pool.loading);
                pool.loading.clear();
                if (status == 0) pool.loaded.addAll(done);
                l = pool.listener;
            }
            if (l == null) continue;
            for (int id : done) l.onLoadComplete(pool, id, status);
        }
    }

    /** The streams of every pool that still sound: "name loop N volume V", "(paused)" after one that is paused. */
    public static List<String> soundingForTests() {
        List<SoundPool> all;
        synchronized (SoundPool.class) {
            all = new ArrayList<>(pools);
        }
        List<String> out = new ArrayList<>();
        for (SoundPool pool : all) {
            synchronized (pool) {
                for (Stream s : pool.sounding.values()) {
                    out.add(s.name + " loop " + s.loop + " volume " + s.volume + (s.paused ? " (paused)" : ""));
                }
            }
        }
        return out;
    }

    public synchronized boolean isReleasedForTests() {
        return released;
    }
}
