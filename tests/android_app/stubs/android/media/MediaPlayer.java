package android.media;

import android.content.res.AssetFileDescriptor;
import java.io.IOException;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;

/**
 * Test stand-in: a player of one sound file, with the states Android
 * documents. MediaPlayer is not thread-safe: every call must come from the
 * thread that made the player. A call from another thread, or one its
 * state does not allow (which also throws IllegalStateException), is kept as
 * a violation for the tests.
 */
public class MediaPlayer {
    private enum State { IDLE, INITIALIZED, PREPARED, STARTED, PAUSED, STOPPED, END }

    private static final State[] ALIVE = {State.IDLE, State.INITIALIZED, State.PREPARED, State.STARTED,
                                          State.PAUSED, State.STOPPED};
    private static final List<MediaPlayer> players = new ArrayList<>();
    private static final List<String> violations = new ArrayList<>();

    private final Thread owner = Thread.currentThread();
    private State state = State.IDLE;
    private String source;
    private boolean looping;
    private float volume = 1f;

    public MediaPlayer() {
        synchronized (MediaPlayer.class) {
            players.add(this);
        }
    }

    private synchronized void use(String call, State... allowed) {
        if (Thread.currentThread() != owner) {
            violation(call + " on " + Thread.currentThread().getName() + ", the player was made on " + owner.getName());
        }
        if (!Arrays.asList(allowed).contains(state)) {
            violation(call + " in the " + state + " state");
            throw new IllegalStateException(call + " in the " + state + " state");
        }
    }

    private static void violation(String what) {
        synchronized (MediaPlayer.class) {
            violations.add(what);
        }
    }

    public void setAudioAttributes(AudioAttributes attributes) {
        use("setAudioAttributes", ALIVE);
    }

    public void setDataSource(AssetFileDescriptor afd) throws IOException {
        use("setDataSource", State.IDLE);
        if (afd.isClosedForTests()) throw new IOException("closed file");
        synchronized (this) {
            source = afd.nameForTests();
            state = State.INITIALIZED;
        }
    }

    public void setLooping(boolean looping) {
        use("setLooping", ALIVE);
        synchronized (this) {
            this.looping = looping;
        }
    }

    public void setVolume(float leftVolume, float rightVolume) {
        use("setVolume", ALIVE);
        synchronized (this) {
            volume = leftVolume;
        }
    }

    public void prepare() throws IOException {
        use("prepare", State.INITIALIZED, State.STOPPED);
        to(State.PREPARED);
    }

    public void start() {
        use("start", State.PREPARED, State.STARTED, State.PAUSED);
        to(State.STARTED);
    }

    public void pause() {
        use("pause", State.STARTED, State.PAUSED);
        to(State.PAUSED);
    }

    public void stop() {
        use("stop", State.PREPARED, State.STARTED, State.PAUSED, State.STOPPED);
        to(State.STOPPED);
    }

    public boolean isPlaying() {
        use("isPlaying", ALIVE);
        synchronized (this) {
            return state == State.STARTED;
        }
    }

    public void reset() {
        use("reset", ALIVE);
        to(State.IDLE);
    }

    public void release() {
        use("release", State.values());
        to(State.END);
    }

    private synchronized void to(State s) {
        state = s;
    }

    // ------------------------------------------------------------- the tests'

    public static List<MediaPlayer> playersForTests() {
        synchronized (MediaPlayer.class) {
            return new ArrayList<>(players);
        }
    }

    public static List<String> violationsForTests() {
        synchronized (MediaPlayer.class) {
            return new ArrayList<>(violations);
        }
    }

    /** "sounds/x.mp3 STARTED looping volume 0.5" */
    public synchronized String describeForTests() {
        return source + " " + state + (looping ? " looping" : "") + " volume " + volume;
    }

    public Thread ownerForTests() {
        return owner;
    }
}
