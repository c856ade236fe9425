package com.detective.game;

/**
 * The game's renderer: the native methods of libdetective.so, as the app's GL
 * renderer declares them. Every call should come from the renderer's GL thread;
 * the library takes one from another thread (the UI thread) in its turn.
 */
public class GameRenderer {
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
