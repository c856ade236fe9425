package android.view;

import android.content.Context;
import android.os.Build;

/**
 * Test stand-in: an activity's window, its flags, its decor view and (from
 * API 30) its insets controller, which throws below API 30 as a missing
 * method would. The ForTests methods are the tests' own.
 */
public class Window {
    private final View decor;
    private volatile int flags;
    private volatile int hiddenBars;
    private volatile int barsBehavior = WindowInsetsController.BEHAVIOR_DEFAULT;
    private volatile boolean fitsSystemWindows = true;
    private final WindowInsetsController insets = new WindowInsetsController() {
        @Override
        public void hide(int types) {
            hiddenBars |= types;
        }

        @Override
        public void show(int types) {
            hiddenBars &= ~types;
        }

        @Override
        public void setSystemBarsBehavior(int behavior) {
            barsBehavior = behavior;
        }

        @Override
        public int getSystemBarsBehavior() {
            return barsBehavior;
        }
    };

    public Window(Context context) {
        decor = new View(context);
    }

    public void addFlags(int flags) {
        this.flags |= flags;
    }

    public final View getDecorView() {
        return decor;
    }

    public WindowInsetsController getInsetsController() {
        if (Build.VERSION.SDK_INT < 30) throw new NoSuchMethodError("Window.getInsetsController (API 30)");
        return insets;
    }

    public void setDecorFitsSystemWindows(boolean decorFitsSystemWindows) {
        if (Build.VERSION.SDK_INT < 30) throw new NoSuchMethodError("Window.setDecorFitsSystemWindows (API 30)");
        fitsSystemWindows = decorFitsSystemWindows;
    }

    public int flagsForTests() {
        return flags;
    }

    /** The bars hidden through the insets controller, and how they come back. */
    public int hiddenBarsForTests() {
        return hiddenBars;
    }

    public int barsBehaviorForTests() {
        return barsBehavior;
    }

    public boolean fitsSystemWindowsForTests() {
        return fitsSystemWindows;
    }
}
