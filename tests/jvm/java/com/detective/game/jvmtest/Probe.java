package com.detective.game.jvmtest;

/** Test-only look into the native game (libdetective_probe.so). */
final class Probe {
    private Probe() {}

    static native int onLoadVersion(String libraryPath);

    static native void sendCommands(String text, int count);

    static native void leakLocalRefs(int count);

    static native String scene();

    static native long sceneId();

    static native int cardIndex();

    static native String audioCalls();

    static native boolean logContains(String text);

    static native long frames();

    static native double gameTime();

    static native long application();

    static native void flood(int count);

    static native int keptLogLines();

    static native int keptAudioCalls();

    static native void useRecordingRenderer();

    static native String glSteps();

    /** The completion flag of case `level` (1 to 17) and the hints left. */
    static native int completionFlag(int level);

    static native int hints();
}
