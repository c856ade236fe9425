package android.view;

/**
 * Test stand-in: a touch event with its pointers, in view pixels. Made by
 * obtainForTests; recycle() invalidates it, as the system does once
 * onTouchEvent returns, so reading it later throws.
 */
public final class MotionEvent {
    public static final int ACTION_MASK = 0xff;
    public static final int ACTION_DOWN = 0;
    public static final int ACTION_UP = 1;
    public static final int ACTION_MOVE = 2;
    public static final int ACTION_CANCEL = 3;
    public static final int ACTION_POINTER_DOWN = 5;
    public static final int ACTION_POINTER_UP = 6;
    public static final int ACTION_POINTER_INDEX_MASK = 0xff00;
    public static final int ACTION_POINTER_INDEX_SHIFT = 8;

    private final int action;
    private final int[] ids;
    private final float[] xs;
    private final float[] ys;
    private volatile boolean recycled;

    private MotionEvent(int action, int[] ids, float[] xs, float[] ys) {
        this.action = action;
        this.ids = ids.clone();
        this.xs = xs.clone();
        this.ys = ys.clone();
    }

    /** masked is one of the ACTION_ values; index, the pointer it is about (DOWN/UP and the POINTER_ ones). */
    public static MotionEvent obtainForTests(int masked, int index, int[] ids, float[] xs, float[] ys) {
        if (ids.length != xs.length || ids.length != ys.length || ids.length == 0) {
            throw new IllegalArgumentException("one id, x and y per pointer");
        }
        return new MotionEvent(masked | (index << ACTION_POINTER_INDEX_SHIFT), ids, xs, ys);
    }

    public void recycle() {
        recycled = true;
    }

    private void live() {
        if (recycled) throw new IllegalStateException("the event was recycled");
    }

    public int getAction() {
        live();
        return action;
    }

    public int getActionMasked() {
        live();
        return action & ACTION_MASK;
    }

    public int getActionIndex() {
        live();
        return (action & ACTION_POINTER_INDEX_MASK) >> ACTION_POINTER_INDEX_SHIFT;
    }

    public int getPointerCount() {
        live();
        return ids.length;
    }

    public int getPointerId(int pointerIndex) {
        live();
        return ids[pointerIndex];
    }

    public float getX(int pointerIndex) {
        live();
        return xs[pointerIndex];
    }

    public float getY(int pointerIndex) {
        live();
        return ys[pointerIndex];
    }

    public float getX() {
        return getX(0);
    }

    public float getY() {
        return getY(0);
    }
}
