package com.detective.game.apptest;

/** What reached the game's entries, as the test's own libdetective.so wrote it down (recorder.cpp). */
final class Recorder {
    private Recorder() {}

    /** The calls since the last take, in order: "began ids 0,7 xs 1,2 ys 3,4 on GLThread 12". */
    static native String[] take();

    /** What nativeEnded answers from now on. */
    static native void answerEnded(boolean ended);

    /** The GameActivity statics the game's library calls that its JNI_OnLoad could not find; empty when all are there. */
    static native String missingActivityMethods();
}
