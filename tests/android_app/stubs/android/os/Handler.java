package android.os;

/** Test stand-in: posts runnables to a looper's thread. */
public class Handler {
    private final Looper looper;

    public Handler(Looper looper) {
        if (looper == null) throw new NullPointerException("looper");
        this.looper = looper;
    }

    public final Looper getLooper() {
        return looper;
    }

    /** False when the looper is quitting: the runnable will not run. */
    public final boolean post(Runnable r) {
        return looper.post(r);
    }
}
