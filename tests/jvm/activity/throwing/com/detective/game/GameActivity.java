package com.detective.game;

/** A test activity whose openURL throws after noting the command, and whose filesDir throws. */
public class GameActivity {
    public static String filesDir() {
        throw new IllegalStateException("no files folder");
    }

    public static void openURL(String text) {
        CommandLog.add(text);
        throw new IllegalStateException("the activity refused " + text);
    }
}
