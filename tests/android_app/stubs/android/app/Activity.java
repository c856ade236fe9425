package android.app;

import android.content.Context;
import android.content.res.AssetManager;
import android.os.Build;
import android.os.Bundle;
import android.os.Handler;
import android.os.Looper;
import android.view.KeyEvent;
import android.view.View;
import android.view.Window;
import android.window.OnBackInvokedCallback;
import android.window.OnBackInvokedDispatcher;
import java.io.File;
import java.util.ArrayList;
import java.util.List;

/**
 * Test stand-in: an activity as the system runs it. Its lifecycle is called
 * through Instrumentation, which checks that each override called super; the
 * UI thread is the thread of the main looper. The ForTests methods are the
 * tests' own.
 */
public class Activity extends Context {
    private File filesDir;
    private AssetManager assets;
    private final Window window = new Window(this);
    private final List<OnBackInvokedCallback> backCallbacks = new ArrayList<>();
    private final OnBackInvokedDispatcher backDispatcher = new OnBackInvokedDispatcher() {
        @Override
        public void registerOnBackInvokedCallback(int priority, OnBackInvokedCallback callback) {
            synchronized (backCallbacks) {
                backCallbacks.add(callback);
            }
        }

        @Override
        public void unregisterOnBackInvokedCallback(OnBackInvokedCallback callback) {
            synchronized (backCallbacks) {
                backCallbacks.remove(callback);
            }
        }
    };
    private volatile View contentView;
    private volatile int orientation = -1;
    private volatile int volumeStream = Integer.MIN_VALUE;
    private final List<String> finishedOn = new ArrayList<>();
    boolean called;

    public Activity() {}

    void attach(File filesDir, AssetManager assets) {
        this.filesDir = filesDir;
        this.assets = assets;
    }

    @Override
    public File getFilesDir() {
        return filesDir;
    }

    @Override
    public AssetManager getAssets() {
        return assets;
    }

    protected void onCreate(Bundle savedInstanceState) {
        called = true;
    }

    protected void onResume() {
        called = true;
    }

    protected void onPause() {
        called = true;
    }

    protected void onDestroy() {
        called = true;
    }

    public void onWindowFocusChanged(boolean hasFocus) {}

    public boolean onKeyDown(int keyCode, KeyEvent event) {
        return false;
    }

    public Window getWindow() {
        return window;
    }

    public void setContentView(View view) {
        contentView = view;
    }

    public void setRequestedOrientation(int requestedOrientation) {
        orientation = requestedOrientation;
    }

    public final void setVolumeControlStream(int streamType) {
        volumeStream = streamType;
    }

    /** API 33; below it, a missing method. */
    public OnBackInvokedDispatcher getOnBackInvokedDispatcher() {
        if (Build.VERSION.SDK_INT < 33) throw new NoSuchMethodError("Activity.getOnBackInvokedDispatcher (API 33)");
        return backDispatcher;
    }

    public final void runOnUiThread(Runnable action) {
        Looper main = Looper.getMainLooper();
        if (main.isCurrentThread()) {
            action.run();
        } else {
            new Handler(main).post(action);
        }
    }

    public void finish() {
        synchronized (finishedOn) {
            finishedOn.add(Thread.currentThread().getName());
        }
    }

    public boolean isFinishing() {
        synchronized (finishedOn) {
            return !finishedOn.isEmpty();
        }
    }

    /** The threads finish() was called on, one entry per call. */
    public List<String> finishedOnForTests() {
        synchronized (finishedOn) {
            return new ArrayList<>(finishedOn);
        }
    }

    public View contentViewForTests() {
        return contentView;
    }

    public int requestedOrientationForTests() {
        return orientation;
    }

    public int volumeControlStreamForTests() {
        return volumeStream;
    }

    /** The system's Back: the callback registered last takes it; false when none is. */
    public boolean invokeBackForTests() {
        OnBackInvokedCallback top;
        synchronized (backCallbacks) {
            if (backCallbacks.isEmpty()) return false;
            top = backCallbacks.get(backCallbacks.size() - 1);
        }
        top.onBackInvoked();
        return true;
    }
}
