package android.opengl;

import android.content.Context;
import android.view.View;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.LinkedBlockingQueue;
import java.util.concurrent.TimeUnit;
import javax.microedition.khronos.egl.EGLConfig;
import javax.microedition.khronos.opengles.GL10;

/**
 * Test stand-in: a GL surface view with a real GL thread of its own, started
 * by setRenderer, which runs queued events and the renderer's calls in the
 * order they come. There is no GL: the tests say when a surface exists and
 * when a frame is due (surfaceForTests, drawFrameForTests), and no frame is
 * drawn while the view is paused. A throw on the GL thread ends that thread,
 * as it would end the app, and the tests' wait reports it.
 */
public class GLSurfaceView extends View {
    public static final int RENDERMODE_WHEN_DIRTY = 0;
    public static final int RENDERMODE_CONTINUOUSLY = 1;

    public interface Renderer {
        void onSurfaceCreated(GL10 gl, EGLConfig config);

        void onSurfaceChanged(GL10 gl, int width, int height);

        void onDrawFrame(GL10 gl);
    }

    private final LinkedBlockingQueue<Runnable> queue = new LinkedBlockingQueue<>();
    private final List<String> calls = new ArrayList<>();
    private final List<Throwable> thrown = new ArrayList<>();
    private volatile Renderer renderer;
    private volatile Thread glThread;
    private volatile boolean paused;
    private volatile boolean hasSurface;
    private volatile int clientVersion;
    private volatile boolean preserveContext;

    public GLSurfaceView(Context context) {
        super(context);
    }

    public void setEGLContextClientVersion(int version) {
        if (renderer != null) throw new IllegalStateException("setRenderer has already been called for this instance.");
        clientVersion = version;
    }

    public void setPreserveEGLContextOnPause(boolean preserveOnPause) {
        preserveContext = preserveOnPause;
    }

    public boolean getPreserveEGLContextOnPause() {
        return preserveContext;
    }

    public void setRenderMode(int renderMode) {}

    public void setRenderer(Renderer r) {
        if (renderer != null) throw new IllegalStateException("setRenderer has already been called for this instance.");
        renderer = r;
        Thread t = new Thread(this::loop);
        t.setName("GLThread " + t.getId());
        t.setDaemon(true);
        glThread = t;
        t.start();
    }

    public void queueEvent(Runnable r) {
        if (r == null) throw new IllegalArgumentException("r must not be null");
        queue.add(r);
    }

    public void requestRender() {}

    public void onPause() {
        record("view paused");
        paused = true;
    }

    public void onResume() {
        record("view resumed");
        paused = false;
    }

    private void loop() {
        try {
            while (true) queue.take().run();
        } catch (InterruptedException e) {
            // the view is gone
        } catch (Throwable t) {
            synchronized (thrown) {
                thrown.add(t);
            }
        }
    }

    private void record(String what) {
        synchronized (calls) {
            calls.add(what);
        }
    }

    // ------------------------------------------------------------- the tests'

    /** A new GL surface of width x height: created, then changed to that size, on the GL thread. */
    public void surfaceForTests(int width, int height) {
        queue.add(() -> {
            hasSurface = true;
            renderer.onSurfaceCreated(null, null);
            renderer.onSurfaceChanged(null, width, height);
        });
    }

    /** A frame on the GL thread, unless the view is paused or has no surface then. */
    public void drawFrameForTests() {
        queue.add(() -> {
            if (!paused && hasSurface) renderer.onDrawFrame(null);
        });
    }

    /** Waits, at most timeoutMillis, until what is queued now has run on the GL thread. */
    public void awaitIdleForTests(long timeoutMillis) throws InterruptedException {
        CountDownLatch done = new CountDownLatch(1);
        queue.add(done::countDown);
        long until = System.nanoTime() + TimeUnit.MILLISECONDS.toNanos(timeoutMillis);
        while (!done.await(20, TimeUnit.MILLISECONDS)) {
            throwIfThrown();
            if (System.nanoTime() > until) {
                throw new AssertionError("the GL thread did not get through its queue in " + timeoutMillis + " ms");
            }
        }
        throwIfThrown();
    }

    private void throwIfThrown() {
        synchronized (thrown) {
            if (!thrown.isEmpty()) throw new AssertionError("the GL thread threw", thrown.get(0));
        }
    }

    /** The view's own lifecycle calls, in order ("view paused", "view resumed"). */
    public List<String> callsForTests() {
        synchronized (calls) {
            return new ArrayList<>(calls);
        }
    }

    public Thread glThreadForTests() {
        return glThread;
    }

    public int clientVersionForTests() {
        return clientVersion;
    }

    public void stopForTests() {
        Thread t = glThread;
        if (t != null) t.interrupt();
    }
}
