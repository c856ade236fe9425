package com.detective.game;

import android.opengl.GLSurfaceView;
import javax.microedition.khronos.egl.EGLConfig;
import javax.microedition.khronos.opengles.GL10;

/**
 * The game's renderer. GLSurfaceView makes the GL context current on its GL
 * thread and calls in here; the game's library draws into it. Every native
 * method below is an entry of libdetective.so and is called on the GL thread
 * only: the view and the activity queue their touches, Back, pause and resume
 * there with queueEvent.
 */
public class GameRenderer implements GLSurfaceView.Renderer {
    private final Runnable whenEnded;
    /** When the last frame was drawn; 0 when the next frame is the first (of the surface, or since a resume). */
    private long lastFrameNanos;
    private boolean endTold;

    /** whenEnded runs once, on the GL thread, when the game has asked to end. */
    public GameRenderer(Runnable whenEnded) {
        this.whenEnded = whenEnded;
    }

    @Override
    public void onSurfaceCreated(GL10 gl, EGLConfig config) {
        // Nothing yet: the game (re)builds its GL state in nativeInit, once the size is known.
    }

    @Override
    public void onSurfaceChanged(GL10 gl, int width, int height) {
        // The first surface launches the game; a later one (a new context) rebuilds its GL state.
        nativeInit(width, height);
        lastFrameNanos = 0;
    }

    @Override
    public void onDrawFrame(GL10 gl) {
        long now = System.nanoTime();
        float seconds = lastFrameNanos == 0 ? 0f : (now - lastFrameNanos) / 1e9f;
        lastFrameNanos = now;
        nativeRender(seconds);
        checkEnded();
    }

    /** The Back key, on the GL thread. */
    void keyBack() {
        nativeKeyBack();
        checkEnded();
    }

    /** The activity is paused, on the GL thread. */
    void paused() {
        nativeOnPause();
    }

    /** The activity is back, on the GL thread: the next frame counts no time spent away. */
    void resumed() {
        lastFrameNanos = 0;
        nativeOnResume();
    }

    private void checkEnded() {
        if (!endTold && nativeEnded()) {
            endTold = true;
            whenEnded.run();
        }
    }

    /** A GL surface of width x height pixels exists (first one: launch; later ones: GL reload). */
    public native void nativeInit(int width, int height);

    /** One frame, seconds since the last one. */
    public native void nativeRender(float seconds);

    public native void nativeOnPause();

    public native void nativeOnResume();

    /** Touches in view pixels, origin top left; one entry per finger. */
    public native void nativeTouchesBegin(int[] ids, float[] xs, float[] ys);

    public native void nativeTouchesMove(int[] ids, float[] xs, float[] ys);

    public native void nativeTouchesEnd(int[] ids, float[] xs, float[] ys);

    public native void nativeTouchesCancel(int[] ids, float[] xs, float[] ys);

    public native void nativeKeyBack();

    /** The game asked to end (the Back key on the title): the activity should finish. */
    public native boolean nativeEnded();
}
