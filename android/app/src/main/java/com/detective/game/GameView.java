package com.detective.game;

import android.content.Context;
import android.opengl.GLSurfaceView;
import android.view.MotionEvent;

/**
 * The game's view: a GL ES 2 surface drawn by GameRenderer, and the fingers
 * on it. Each touch event is read here, on the UI thread (the system recycles
 * the event once onTouchEvent returns), into plain arrays of pointer ids and
 * view pixels, and handed to the game on the GL thread.
 */
public class GameView extends GLSurfaceView {
    private final GameRenderer renderer;

    public GameView(Context context, GameRenderer renderer) {
        super(context);
        this.renderer = renderer;
        setEGLContextClientVersion(2);
        // Keeps the pictures on the GPU across a pause where the device allows it;
        // where it does not, the next surface's nativeInit rebuilds them.
        setPreserveEGLContextOnPause(true);
        setRenderer(renderer);
    }

    @Override
    public boolean onTouchEvent(MotionEvent event) {
        final Pointers p;
        switch (event.getActionMasked()) {
            case MotionEvent.ACTION_DOWN:
            case MotionEvent.ACTION_POINTER_DOWN:
                p = Pointers.theOneActing(event);
                queueEvent(() -> renderer.nativeTouchesBegin(p.ids, p.xs, p.ys));
                return true;
            case MotionEvent.ACTION_MOVE:
                p = Pointers.all(event);
                queueEvent(() -> renderer.nativeTouchesMove(p.ids, p.xs, p.ys));
                return true;
            case MotionEvent.ACTION_UP:
            case MotionEvent.ACTION_POINTER_UP:
                p = Pointers.theOneActing(event);
                queueEvent(() -> renderer.nativeTouchesEnd(p.ids, p.xs, p.ys));
                return true;
            case MotionEvent.ACTION_CANCEL:
                p = Pointers.all(event);
                queueEvent(() -> renderer.nativeTouchesCancel(p.ids, p.xs, p.ys));
                return true;
            default:
                return super.onTouchEvent(event);
        }
    }

    /** Pointers of an event, copied out of it: ids and view pixels. */
    private static final class Pointers {
        final int[] ids;
        final float[] xs;
        final float[] ys;

        private Pointers(int n) {
            ids = new int[n];
            xs = new float[n];
            ys = new float[n];
        }

        private void copy(int to, MotionEvent event, int index) {
            ids[to] = event.getPointerId(index);
            xs[to] = event.getX(index);
            ys[to] = event.getY(index);
        }

        /** The finger that went down or up. */
        static Pointers theOneActing(MotionEvent event) {
            Pointers p = new Pointers(1);
            p.copy(0, event, event.getActionIndex());
            return p;
        }

        /** Every finger on the screen. */
        static Pointers all(MotionEvent event) {
            Pointers p = new Pointers(event.getPointerCount());
            for (int i = 0; i < p.ids.length; i++) p.copy(i, event, i);
            return p;
        }
    }
}
