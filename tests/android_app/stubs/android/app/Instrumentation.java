package android.app;

import android.content.res.AssetManager;
import android.os.Bundle;
import java.io.File;

/**
 * Test stand-in: runs an activity's lifecycle as the system would, on the
 * calling thread (the tests' UI thread); an override that does not call
 * super fails as on a device.
 */
public class Instrumentation {
    /** The tests' own: the activity's private files folder and its packaged assets. */
    public void attachForTests(Activity activity, File filesDir, AssetManager assets) {
        activity.attach(filesDir, assets);
    }

    public void callActivityOnCreate(Activity activity, Bundle icicle) {
        activity.called = false;
        activity.onCreate(icicle);
        superCalled(activity, "onCreate");
    }

    public void callActivityOnResume(Activity activity) {
        activity.called = false;
        activity.onResume();
        superCalled(activity, "onResume");
    }

    public void callActivityOnPause(Activity activity) {
        activity.called = false;
        activity.onPause();
        superCalled(activity, "onPause");
    }

    public void callActivityOnDestroy(Activity activity) {
        activity.called = false;
        activity.onDestroy();
        superCalled(activity, "onDestroy");
    }

    private static void superCalled(Activity activity, String method) {
        if (!activity.called) {
            throw new IllegalStateException(activity.getClass().getName() + " did not call through to super." + method + "()");
        }
    }
}
