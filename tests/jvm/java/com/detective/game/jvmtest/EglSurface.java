package com.detective.game.jvmtest;

/**
 * The host's GL surface (libdetective_egl_surface.so): an EGL pbuffer context
 * made current on the calling thread, as the app's GL surface view does on its
 * GL thread before it calls the renderer.
 */
final class EglSurface {
    private EglSurface() {}

    /** A width x height context, current on this thread; 0 when it cannot be made. */
    static native long create(int width, int height);

    /** Loses the context: released from this thread and destroyed. */
    static native void destroy(long surface);

    /** The current framebuffer, RGBA8, rows from the bottom. */
    static native byte[] readPixels(int width, int height);
}
