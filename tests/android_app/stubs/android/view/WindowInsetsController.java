package android.view;

/** Test stand-in (API 30): shows and hides the system bars. */
public interface WindowInsetsController {
    int BEHAVIOR_DEFAULT = 1;
    int BEHAVIOR_SHOW_TRANSIENT_BARS_BY_SWIPE = 2;

    void hide(int types);

    void show(int types);

    void setSystemBarsBehavior(int behavior);

    int getSystemBarsBehavior();
}
