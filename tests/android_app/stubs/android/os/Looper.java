package android.os;

import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.LinkedBlockingQueue;
import java.util.concurrent.TimeUnit;

/**
 * Test stand-in: a thread's queue of runnables. A runnable that throws is
 * kept (an app would crash there) and reported by the tests' waits. The
 * methods ending in ForTests are the tests' own.
 */
public final class Looper {
    private static final ThreadLocal<Looper> mine = new ThreadLocal<>();
    private static final List<Looper> all = new ArrayList<>();
    private static volatile Looper main;
    private static final Runnable QUIT = () -> {};

    private final Thread thread = Thread.currentThread();
    private final LinkedBlockingQueue<Runnable> queue = new LinkedBlockingQueue<>();
    private final List<Throwable> thrown = new ArrayList<>();
    private volatile boolean quitting;

    private Looper() {}

    public static void prepare() {
        if (mine.get() != null) throw new RuntimeException("Only one Looper may be created per thread");
        Looper l = new Looper();
        mine.set(l);
        synchronized (all) {
            all.add(l);
        }
    }

    /** The calling thread becomes the app's main (UI) thread. */
    public static void prepareMainLooperForTests() {
        prepare();
        main = mine.get();
    }

    public static Looper myLooper() {
        return mine.get();
    }

    public static Looper getMainLooper() {
        return main;
    }

    public Thread getThread() {
        return thread;
    }

    public boolean isCurrentThread() {
        return Thread.currentThread() == thread;
    }

    public static void loop() {
        Looper me = myLooper();
        if (me == null) throw new RuntimeException("No Looper; Looper.prepare() wasn't called on this thread.");
        while (true) {
            Runnable r;
            try {
                r = me.queue.take();
            } catch (InterruptedException e) {
                return;
            }
            if (r == QUIT) return;
            me.run(r);
        }
    }

    public void quit() {
        quitting = true;
        queue.clear();
        queue.add(QUIT);
    }

    public void quitSafely() {
        quitting = true;
        queue.add(QUIT);
    }

    boolean post(Runnable r) {
        if (quitting) return false;
        queue.add(r);
        return true;
    }

    private void run(Runnable r) {
        try {
            r.run();
        } catch (Throwable t) {
            synchronized (thrown) {
                thrown.add(t);
            }
        }
    }

    /** The looper of the live thread of that name; null for none. */
    public static Looper ofThreadForTests(String name) {
        synchronized (all) {
            for (Looper l : all) {
                if (l.thread.getName().equals(name) && l.thread.isAlive()) return l;
            }
        }
        return null;
    }

    /** On the looper's own thread: runs what is queued now, without waiting for more. */
    public void runPendingForTests() {
        if (!isCurrentThread()) throw new IllegalStateException("not the looper's thread");
        for (Runnable r; (r = queue.poll()) != null; ) {
            if (r == QUIT) return;
            run(r);
        }
        rethrow();
    }

    /** From another thread: waits, at most timeoutMillis, until what is queued now has run. */
    public void awaitIdleForTests(long timeoutMillis) throws InterruptedException {
        CountDownLatch done = new CountDownLatch(1);
        if (!post(done::countDown)) throw new AssertionError("the looper of " + thread.getName() + " has quit");
        if (!done.await(timeoutMillis, TimeUnit.MILLISECONDS)) {
            throw new AssertionError(thread.getName() + " did not get through its queue in " + timeoutMillis + " ms");
        }
        rethrow();
    }

    private void rethrow() {
        synchronized (thrown) {
            if (!thrown.isEmpty()) {
                throw new AssertionError("a runnable on " + thread.getName() + " threw", thrown.get(0));
            }
        }
    }
}
