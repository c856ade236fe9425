package android.os;

/**
 * Test stand-in. The device's API level is the system property
 * android.sdkInt (35 unless set), so one build of the app runs as on an old
 * phone and as on a new one.
 */
public class Build {
    public static class VERSION {
        public static final int SDK_INT = Integer.getInteger("android.sdkInt", 35);
    }

    public static class VERSION_CODES {
        public static final int N = 24;
        public static final int R = 30;
        public static final int TIRAMISU = 33;
    }
}
