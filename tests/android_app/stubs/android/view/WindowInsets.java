package android.view;

/** Test stand-in (API 30): the kinds of system bars. */
public final class WindowInsets {
    private WindowInsets() {}

    public static final class Type {
        private Type() {}

        public static int statusBars() {
            return 1;
        }

        public static int navigationBars() {
            return 2;
        }

        public static int captionBar() {
            return 4;
        }

        public static int systemBars() {
            return statusBars() | navigationBars() | captionBar();
        }
    }
}
