package com.detective.game;

/** A test activity that takes every command. */
public class GameActivity {
    public static void openURL(String text) {
        CommandLog.add(text);
    }

    /** The folder the progress is kept in, as the app's getFilesDir(): the
     *  property detective.filesDir; none (memory only) without it. */
    public static String filesDir() {
        return System.getProperty("detective.filesDir");
    }
}
