package com.detective.game;

/** A test activity whose openURL throws after noting the command. */
public class GameActivity {
    public static void openURL(String text) {
        CommandLog.add(text);
        throw new IllegalStateException("the activity refused " + text);
    }
}
