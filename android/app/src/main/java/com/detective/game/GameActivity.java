package com.detective.game;

import android.app.Activity;
import android.content.pm.ActivityInfo;
import android.content.res.AssetManager;
import android.media.AudioManager;
import android.os.Build;
import android.os.Bundle;
import android.util.Log;
import android.view.KeyEvent;
import android.view.View;
import android.view.Window;
import android.view.WindowInsets;
import android.view.WindowInsetsController;
import android.view.WindowManager;
import android.window.OnBackInvokedCallback;
import android.window.OnBackInvokedDispatcher;
import java.util.function.Consumer;

/**
 * The game's one activity: full screen, landscape, a GL view the game draws
 * into. It hands the game its Back key, its pauses and resumes (on the GL
 * thread, in order) and finishes when the game has ended.
 *
 * The static methods are the game library's way back into the app. The
 * library looks them up on this class by name and signature and calls them
 * on the GL thread: keep both as they are.
 */
public class GameActivity extends Activity {
    private static final String TAG = "detective";

    static {
        // JNI_OnLoad looks this class up, so it runs here, with the app's class loader.
        System.loadLibrary("detective");
    }

    /** The activity that runs the game, read by the library's calls. */
    private static volatile GameActivity running;
    private static volatile GameSound sound;

    private GameSound mySound;
    private GameView view;
    private GameRenderer renderer;
    private OnBackInvokedCallback backCallback;
    private boolean pauseSent;
    private volatile boolean gameEnded;

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        super.onCreate(savedInstanceState);
        setRequestedOrientation(ActivityInfo.SCREEN_ORIENTATION_SENSOR_LANDSCAPE);
        setVolumeControlStream(AudioManager.STREAM_MUSIC);
        getWindow().addFlags(WindowManager.LayoutParams.FLAG_KEEP_SCREEN_ON);
        // Before the view: the game asks for the files folder and the assets at its first surface.
        mySound = new GameSound(getAssets());
        sound = mySound;
        running = this;
        renderer = new GameRenderer(() -> {
            gameEnded = true;
            runOnUiThread(this::finish);
        });
        view = new GameView(this, renderer);
        setContentView(view);
        hideSystemBars();
        if (Build.VERSION.SDK_INT >= Build.VERSION_CODES.TIRAMISU) takeBackGesture();
    }

    @Override
    protected void onResume() {
        super.onResume();
        view.onResume();
        // The first resume follows the launch: the game has nothing to resume yet.
        if (pauseSent) view.queueEvent(renderer::resumed);
    }

    @Override
    protected void onPause() {
        // Queued before the view pauses: the GL thread runs its queue even while paused.
        view.queueEvent(renderer::paused);
        pauseSent = true;
        view.onPause();
        super.onPause();
    }

    @Override
    protected void onDestroy() {
        if (backCallback != null) getOnBackInvokedDispatcher().unregisterOnBackInvokedCallback(backCallback);
        if (running == this) running = null;
        if (sound == mySound) sound = null;
        mySound.release();
        super.onDestroy();
        // The game lives as long as the process and cannot start again in it:
        // once it has ended, the next launch needs a fresh process.
        if (gameEnded && isFinishing()) android.os.Process.killProcess(android.os.Process.myPid());
    }

    @Override
    public void onWindowFocusChanged(boolean hasFocus) {
        super.onWindowFocusChanged(hasFocus);
        if (hasFocus) hideSystemBars();  // they come back with dialogs and the like
    }

    @Override
    public boolean onKeyDown(int keyCode, KeyEvent event) {
        // Up to Android 12; from 13 on the Back gesture and key come to takeBackGesture's callback.
        if (keyCode == KeyEvent.KEYCODE_BACK) {
            if (event.getRepeatCount() == 0) backPressed();
            return true;
        }
        return super.onKeyDown(keyCode, event);
    }

    private void takeBackGesture() {
        backCallback = this::backPressed;
        getOnBackInvokedDispatcher().registerOnBackInvokedCallback(OnBackInvokedDispatcher.PRIORITY_DEFAULT, backCallback);
    }

    /** The game decides what Back does; it ends the game on the title, and then the activity finishes. */
    private void backPressed() {
        view.queueEvent(renderer::keyBack);
    }

    private void hideSystemBars() {
        Window window = getWindow();
        if (Build.VERSION.SDK_INT >= Build.VERSION_CODES.R) {
            window.setDecorFitsSystemWindows(false);
            WindowInsetsController bars = window.getInsetsController();
            if (bars != null) {
                bars.hide(WindowInsets.Type.systemBars());
                bars.setSystemBarsBehavior(WindowInsetsController.BEHAVIOR_SHOW_TRANSIENT_BARS_BY_SWIPE);
            }
        } else {
            hideSystemBarsBeforeR(window.getDecorView());
        }
    }

    @SuppressWarnings("deprecation")  // the way up to Android 10
    private static void hideSystemBarsBeforeR(View decor) {
        decor.setSystemUiVisibility(View.SYSTEM_UI_FLAG_IMMERSIVE_STICKY | View.SYSTEM_UI_FLAG_FULLSCREEN
                | View.SYSTEM_UI_FLAG_HIDE_NAVIGATION | View.SYSTEM_UI_FLAG_LAYOUT_STABLE
                | View.SYSTEM_UI_FLAG_LAYOUT_FULLSCREEN | View.SYSTEM_UI_FLAG_LAYOUT_HIDE_NAVIGATION);
    }

    // ------------------------------------------- called by the game, GL thread

    /** The activity commands: the ad unit to show, "fullad", "charstboost". No ad network is built in. */
    public static void openURL(String command) {
        Log.i(TAG, "activity command: " + command);
    }

    /** The folder the player's progress is kept in; null when no activity runs. */
    public static String filesDir() {
        GameActivity a = running;
        return a == null ? null : a.getFilesDir().getAbsolutePath();
    }

    /** The packaged assets the game reads its pictures from; null when no activity runs. */
    public static AssetManager assets() {
        GameActivity a = running;
        return a == null ? null : a.getAssets();
    }

    /** name is a file in the assets' sounds/; a handle above 0, or 0 when it cannot play. */
    public static int playEffect(String name, boolean loop) {
        GameSound s = sound;
        return s == null ? 0 : s.playEffect(name, loop);
    }

    /** Stops that effect if it still sounds; 0 or an unknown handle does nothing. */
    public static void stopEffect(int handle) {
        withSound(s -> s.stopEffect(handle));
    }

    public static void stopAllEffects() {
        withSound(GameSound::stopAllEffects);
    }

    public static void pauseAllEffects() {
        withSound(GameSound::pauseAllEffects);
    }

    public static void resumeAllEffects() {
        withSound(GameSound::resumeAllEffects);
    }

    public static void setEffectsVolume(float volume) {
        withSound(s -> s.setEffectsVolume(volume));
    }

    public static void playMusic(String name, boolean loop) {
        withSound(s -> s.playMusic(name, loop));
    }

    public static void stopMusic() {
        withSound(GameSound::stopMusic);
    }

    public static void pauseMusic() {
        withSound(GameSound::pauseMusic);
    }

    public static void resumeMusic() {
        withSound(GameSound::resumeMusic);
    }

    public static void setMusicVolume(float volume) {
        withSound(s -> s.setMusicVolume(volume));
    }

    /** The running activity's sound, if there is one (there is none once it is destroyed). */
    private static void withSound(Consumer<GameSound> call) {
        GameSound s = sound;
        if (s != null) call.accept(s);
    }
}
