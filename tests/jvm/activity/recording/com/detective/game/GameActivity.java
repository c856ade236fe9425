package com.detective.game;

/** A test activity that takes every command. */
public class GameActivity {
    public static void openURL(String text) {
        CommandLog.add(text);
    }
}
