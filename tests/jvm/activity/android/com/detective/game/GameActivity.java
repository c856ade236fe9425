package com.detective.game;

import android.content.res.AssetManager;
import java.util.Locale;

/**
 * A test activity as the Android app's: the commands, the files folder, the
 * packaged assets (the folder detective.assets) and the sound, each of
 * them recorded. Effects get handles 1, 2, 3, ... in the order played.
 */
public class GameActivity {
    private static AssetManager assets;
    private static int lastHandle;

    public static void openURL(String text) {
        CommandLog.add(text);
    }

    public static String filesDir() {
        return System.getProperty("detective.filesDir");
    }

    public static synchronized AssetManager assets() {
        if (assets == null) assets = new AssetManager(System.getProperty("detective.assets"));
        return assets;
    }

    public static synchronized int playEffect(String name, boolean loop) {
        int handle = ++lastHandle;
        SoundLog.add("playEffect " + name + (loop ? " loop" : "") + " -> " + handle);
        return handle;
    }

    public static void stopEffect(int handle) {
        SoundLog.add("stopEffect " + handle);
    }

    public static void stopAllEffects() {
        SoundLog.add("stopAllEffects");
    }

    public static void pauseAllEffects() {
        SoundLog.add("pauseAllEffects");
    }

    public static void resumeAllEffects() {
        SoundLog.add("resumeAllEffects");
    }

    public static void setEffectsVolume(float volume) {
        SoundLog.add(String.format(Locale.ROOT, "setEffectsVolume %.2f", volume));
    }

    public static void playMusic(String name, boolean loop) {
        SoundLog.add("playMusic " + name + (loop ? " loop" : ""));
    }

    public static void stopMusic() {
        SoundLog.add("stopMusic");
    }

    public static void pauseMusic() {
        SoundLog.add("pauseMusic");
    }

    public static void resumeMusic() {
        SoundLog.add("resumeMusic");
    }

    public static void setMusicVolume(float volume) {
        SoundLog.add(String.format(Locale.ROOT, "setMusicVolume %.2f", volume));
    }
}
