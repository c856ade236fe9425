package com.detective.game.jvmtest;

/** The asset manager double under the Android flavour of the library (tests/jvm/android/). */
final class AssetDouble {
    private AssetDouble() {}

    /** Every asset opened, in order, one a line ("pictures/lavel1_bg.png"). */
    static native String opened();

    /** Assets opened and not closed yet. */
    static native int openNow();
}
