package android.os;

/** Test stand-in: a thread that runs a looper. */
public class HandlerThread extends Thread {
    private Looper looper;

    public HandlerThread(String name) {
        super(name);
        setDaemon(true);
    }

    public HandlerThread(String name, int priority) {
        this(name);
    }

    protected void onLooperPrepared() {}

    @Override
    public void run() {
        Looper.prepare();
        synchronized (this) {
            looper = Looper.myLooper();
            notifyAll();
        }
        onLooperPrepared();
        Looper.loop();
    }

    /** Waits (here at most 30 s) for the thread to have its looper; null if it is not alive. */
    public Looper getLooper() {
        if (!isAlive()) return null;
        long until = System.nanoTime() + 30_000_000_000L;
        synchronized (this) {
            while (looper == null && isAlive()) {
                long left = (until - System.nanoTime()) / 1_000_000;
                if (left <= 0) throw new AssertionError(getName() + " made no looper in 30 s");
                try {
                    wait(left);
                } catch (InterruptedException e) {
                    Thread.currentThread().interrupt();
                    return null;
                }
            }
            return looper;
        }
    }

    public boolean quit() {
        Looper l = getLooper();
        if (l == null) return false;
        l.quit();
        return true;
    }

    public boolean quitSafely() {
        Looper l = getLooper();
        if (l == null) return false;
        l.quitSafely();
        return true;
    }
}
