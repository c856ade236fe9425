package android.window;

/** Test stand-in (API 33): the Back gesture or key. */
public interface OnBackInvokedCallback {
    void onBackInvoked();
}
