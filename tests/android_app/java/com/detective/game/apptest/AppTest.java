package com.detective.game.apptest;

import android.app.Instrumentation;
import android.content.pm.ActivityInfo;
import android.content.res.AssetManager;
import android.media.MediaPlayer;
import android.media.SoundPool;
import android.opengl.GLSurfaceView;
import android.os.Build;
import android.os.Looper;
import android.os.Process;
import android.view.KeyEvent;
import android.view.MotionEvent;
import android.view.View;
import android.view.Window;
import android.view.WindowInsets;
import android.view.WindowInsetsController;
import android.view.WindowManager;
import com.detective.game.GameActivity;
import java.io.File;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.concurrent.Callable;
import java.util.concurrent.atomic.AtomicReference;
import java.util.function.BooleanSupplier;

/**
 * Runs the app's own GameActivity, GameView and GameRenderer on the stand-ins
 * of the Android classes, with this thread as the UI thread, and reads back
 * what reached the game's entries (Recorder). One mode per run:
 *   touches   - fingers down, moved, up and cancelled reach the touch entries
 *   lifecycle - frames, pause and resume, Back, and the end of the game
 *               (detective.endBy: "back" or "frame"), at the API level of
 *               the property android.sdkInt
 *   sound     - the sound methods the game calls, on the stand-in SoundPool
 *               and MediaPlayer
 * System properties: detective.assets (the assets folder), detective.filesDir.
 */
public final class AppTest {
    /** The bound of every wait for another thread: generous, for a machine that runs other builds too. */
    private static final long WAIT_MS = 30_000;

    private final Instrumentation system = new Instrumentation();
    private final String assets = System.getProperty("detective.assets");
    private final String filesDir = System.getProperty("detective.filesDir");
    private GameActivity activity;
    private GLSurfaceView view;
    private String onGl;  // " on GLThread N"

    public static void main(String[] args) {
        String mode = args.length > 0 ? args[0] : "touches";
        Looper.prepareMainLooperForTests();  // this thread is the app's UI thread
        try {
            AppTest test = new AppTest();
            switch (mode) {
                case "touches": test.touches(); break;
                case "lifecycle": test.lifecycle("back".equals(System.getProperty("detective.endBy"))); break;
                case "sound": test.sound(); break;
                default: throw new IllegalArgumentException("unknown mode " + mode);
            }
        } catch (Throwable t) {
            System.out.println("FAIL " + mode + ": " + t);
            t.printStackTrace(System.out);
            System.exit(1);
        }
        System.out.println("PASS " + mode);
        System.exit(0);
    }

    // ------------------------------------------------------------------ modes

    private void touches() throws Exception {
        launch();
        // Each event as the system gives it (action, the pointer index it is
        // about, then id, x, y per pointer) and what the game must receive.
        Object[][] table = {
            {touch(MotionEvent.ACTION_DOWN, 0, 0, 100.5f, 200.25f), "began ids 0 xs 100.5 ys 200.25"},
            {touch(MotionEvent.ACTION_POINTER_DOWN, 1, 0, 100.5f, 200.25f, 7, 300, 400), "began ids 7 xs 300 ys 400"},
            {touch(MotionEvent.ACTION_MOVE, 0, 0, 110, 210, 7, 310, 410), "moved ids 0,7 xs 110,310 ys 210,410"},
            {touch(MotionEvent.ACTION_POINTER_DOWN, 2, 0, 110, 210, 7, 310, 410, 2, 500, 600), "began ids 2 xs 500 ys 600"},
            // The middle finger lifts: the one at index 1 is id 7.
            {touch(MotionEvent.ACTION_POINTER_UP, 1, 0, 110, 210, 7, 311, 411, 2, 500, 600), "ended ids 7 xs 311 ys 411"},
            {touch(MotionEvent.ACTION_POINTER_UP, 0, 0, 112, 212, 2, 500, 600), "ended ids 0 xs 112 ys 212"},
            {touch(MotionEvent.ACTION_MOVE, 0, 2, 520, 620), "moved ids 2 xs 520 ys 620"},
            {touch(MotionEvent.ACTION_UP, 0, 2, 530, 630), "ended ids 2 xs 530 ys 630"},
            {touch(MotionEvent.ACTION_DOWN, 0, 3, 1, 2), "began ids 3 xs 1 ys 2"},
            {touch(MotionEvent.ACTION_POINTER_DOWN, 1, 3, 1, 2, 4, 1279, 719), "began ids 4 xs 1279 ys 719"},
            {touch(MotionEvent.ACTION_CANCEL, 0, 3, 5, 6, 4, 1270, 710), "cancelled ids 3,4 xs 5,1270 ys 6,710"},
        };
        List<String> expected = new ArrayList<>();
        for (Object[] row : table) {
            MotionEvent event = (MotionEvent) row[0];
            check(view.onTouchEvent(event), "the view takes " + row[1]);
            event.recycle();  // as the system does once onTouchEvent returns: the GL thread must not read it
            expected.add(row[1] + onGl);
        }
        expectCalls("every touch, in order, on the GL thread", expected.toArray(new String[0]));
    }

    private void lifecycle(boolean endByBack) throws Exception {
        launch();
        int sdk = Build.VERSION.SDK_INT;

        check(activity.requestedOrientationForTests() == ActivityInfo.SCREEN_ORIENTATION_SENSOR_LANDSCAPE, "landscape");
        Window window = activity.getWindow();
        check((window.flagsForTests() & WindowManager.LayoutParams.FLAG_KEEP_SCREEN_ON) != 0, "the screen stays on");
        if (sdk >= 30) {
            check(window.hiddenBarsForTests() == WindowInsets.Type.systemBars()
                      && window.barsBehaviorForTests() == WindowInsetsController.BEHAVIOR_SHOW_TRANSIENT_BARS_BY_SWIPE,
                  "the system bars are hidden, a swipe shows them for a moment");
        } else {
            @SuppressWarnings("deprecation")
            int hidden = View.SYSTEM_UI_FLAG_IMMERSIVE_STICKY | View.SYSTEM_UI_FLAG_FULLSCREEN
                    | View.SYSTEM_UI_FLAG_HIDE_NAVIGATION;
            @SuppressWarnings("deprecation")
            int flags = window.getDecorView().getSystemUiVisibility();
            check((flags & hidden) == hidden, "the system bars are hidden (immersive, sticky): " + flags);
        }

        // Frames: the first counts no time, the next the time since the one before.
        long before = System.nanoTime();
        view.drawFrameForTests();
        view.drawFrameForTests();
        List<String> frames = takeCalls();
        double wall = (System.nanoTime() - before) / 1e9;
        check(frames.size() == 4 && frames.get(0).equals("render 0" + onGl) && frames.get(1).equals("ended? no" + onGl)
                  && frames.get(3).equals("ended? no" + onGl), "two frames, each asking whether the game ended: " + frames);
        double second = Double.parseDouble(frames.get(2).replaceFirst("^render (\\S+) on .*", "$1"));
        check(second > 0 && second <= wall, "the second frame's time " + second + " s is within the " + wall + " s measured");

        // Pause and resume reach the game on the GL thread, in order with the touches before them;
        // no frame is drawn while paused, and the first after the resume counts no time.
        view.onTouchEvent(touch(MotionEvent.ACTION_DOWN, 0, 1, 50, 60));
        system.callActivityOnPause(activity);
        view.drawFrameForTests();
        expectCalls("a touch, then the pause", "began ids 1 xs 50 ys 60" + onGl, "pause" + onGl);
        system.callActivityOnResume(activity);
        view.drawFrameForTests();
        expectCalls("the resume, then a frame", "resume" + onGl, "render 0" + onGl, "ended? no" + onGl);
        check(view.callsForTests().equals(Arrays.asList("view resumed", "view paused", "view resumed")),
              "the view is paused and resumed with the activity: " + view.callsForTests());

        // Back goes to the game, which decides; it has not ended, so the activity stays.
        pressBack(sdk);
        expectCalls("Back", "back" + onGl, "ended? no" + onGl);
        if (sdk < 33) {
            check(activity.onKeyDown(KeyEvent.KEYCODE_BACK, new KeyEvent(KeyEvent.ACTION_DOWN, KeyEvent.KEYCODE_BACK, 1)),
                  "a held Back key is taken");
            expectCalls("a held Back key is one press");
        }
        Looper.getMainLooper().runPendingForTests();
        check(!activity.isFinishing(), "Back that does not end the game leaves the activity running");

        // The game ends (Back on the title, or a frame): the activity finishes, on the UI thread, once.
        Recorder.answerEnded(true);
        if (endByBack) {
            pressBack(sdk);
            expectCalls("the Back that ends the game", "back" + onGl, "ended? yes" + onGl);
        } else {
            view.drawFrameForTests();
            List<String> last = takeCalls();
            check(last.size() == 2 && last.get(0).startsWith("render ") && last.get(1).equals("ended? yes" + onGl),
                  "the frame that ends the game: " + last);
        }
        check(!activity.isFinishing(), "finishing waits for the UI thread");
        Looper.getMainLooper().runPendingForTests();
        check(activity.finishedOnForTests().equals(Arrays.asList("main")), "finished on the UI thread: " + activity.finishedOnForTests());
        view.drawFrameForTests();
        takeCalls();
        Looper.getMainLooper().runPendingForTests();
        check(activity.finishedOnForTests().size() == 1, "finished once");

        // The system pauses and destroys the finished activity; the ended game takes its process with it.
        system.callActivityOnPause(activity);
        expectCalls("the finished activity's pause still reaches the game", "pause" + onGl);
        system.callActivityOnDestroy(activity);
        check(Process.killedForTests() == Process.myPid(), "the ended game's process is ended");
    }

    private void sound() throws Exception {
        launch();
        final String tick = "bomb-timer-tick-clock-watch_fkBLK3Vu.mp3";
        final String click = "button_click.mp3";

        // Handles come back at once, long before the pool has loaded anything; a stop
        // before the load cancels that play.
        int loop = onGl(() -> GameActivity.playEffect(tick, true));
        int first = onGl(() -> GameActivity.playEffect(click, false));
        int cancelled = onGl(() -> GameActivity.playEffect(click, false));
        onGl(() -> GameActivity.stopEffect(cancelled));
        check(loop > 0 && first > 0 && cancelled > 0 && loop != first && first != cancelled && loop != cancelled,
              "three handles above 0, all different: " + loop + ", " + first + ", " + cancelled);
        check(onGl(() -> GameActivity.playEffect("no_such_sound.mp3", false)) == 0, "a sound the game does not have: 0");
        soundThreadIdle();
        check(SoundPool.callsForTests().equals(Arrays.asList("load sounds/" + tick, "load sounds/" + click)),
              "each sound loads once, and nothing plays before it has: " + SoundPool.callsForTests());
        SoundPool.completeLoadsForTests(0);
        soundThreadIdle();
        expectSounding("the loop and the one click not cancelled", tick + " loop -1 volume 1.0", click + " loop 0 volume 1.0");

        // The loop stops by its handle, and the click sounds on; 0 and unknown handles do nothing.
        int mark = SoundPool.callsForTests().size();
        onGl(() -> {
            GameActivity.stopEffect(loop);
            GameActivity.stopEffect(0);
            GameActivity.stopEffect(123456);
        });
        soundThreadIdle();
        check(callsSince(mark).equals(Arrays.asList("stop sounds/" + tick)), "one stop, the loop's: " + callsSince(mark));
        expectSounding("the click sounds on", click + " loop 0 volume 1.0");

        // A sound loaded once plays at once, at the effects' volume.
        mark = SoundPool.callsForTests().size();
        onGl(() -> {
            GameActivity.setEffectsVolume(0.25f);
            GameActivity.playEffect(click, false);
        });
        soundThreadIdle();
        check(callsSince(mark).equals(Arrays.asList("play sounds/" + click + " volume 0.25 loop 0 priority 0")),
              "played without loading again: " + callsSince(mark));

        // Paused, everything holds; a loop asked for meanwhile starts with the resume.
        onGl(() -> {
            GameActivity.stopAllEffects();
            GameActivity.playEffect(click, false);
            GameActivity.pauseAllEffects();
            GameActivity.playEffect(tick, true);
        });
        soundThreadIdle();
        expectSounding("paused", click + " loop 0 volume 0.25 (paused)");
        onGl(GameActivity::resumeAllEffects);
        soundThreadIdle();
        expectSounding("resumed", click + " loop 0 volume 0.25", tick + " loop -1 volume 0.25");

        // Stopping all stops what sounds and what is still loading.
        onGl(() -> {
            GameActivity.playEffect("hintsound.mp3", false);
            GameActivity.stopAllEffects();
        });
        soundThreadIdle();
        SoundPool.completeLoadsForTests(0);
        soundThreadIdle();
        expectSounding("all stopped");

        // A sound that fails to load plays nothing, and is loaded again the next time.
        mark = SoundPool.callsForTests().size();
        onGl(() -> GameActivity.playEffect("ohono.mp3", false));
        soundThreadIdle();
        SoundPool.completeLoadsForTests(1);
        soundThreadIdle();
        onGl(() -> GameActivity.playEffect("ohono.mp3", false));
        soundThreadIdle();
        check(callsSince(mark).equals(Arrays.asList("load sounds/ohono.mp3", "load sounds/ohono.mp3")),
              "loaded again after a failed load, never played: " + callsSince(mark));

        // The music: one player at a time, made and used on one thread that is not the GL thread.
        onGl(() -> {
            GameActivity.playMusic("mainbg.mp3", true);
            GameActivity.setMusicVolume(0.5f);
        });
        soundThreadIdle();
        expectMusic("playing", "sounds/mainbg.mp3 STARTED looping volume 0.5");
        onGl(GameActivity::pauseMusic);
        soundThreadIdle();
        expectMusic("paused", "sounds/mainbg.mp3 PAUSED looping volume 0.5");
        onGl(GameActivity::resumeMusic);
        soundThreadIdle();
        expectMusic("resumed", "sounds/mainbg.mp3 STARTED looping volume 0.5");
        onGl(() -> GameActivity.playMusic("Change_Sound.mp3", false));
        soundThreadIdle();
        expectMusic("another music replaces it", "sounds/mainbg.mp3 END looping volume 0.5",
                    "sounds/Change_Sound.mp3 STARTED volume 0.5");
        onGl(() -> {
            GameActivity.stopMusic();
            GameActivity.playMusic("no_such_music.mp3", true);
            GameActivity.resumeMusic();
        });
        soundThreadIdle();
        expectMusic("stopped; a music the game does not have plays nothing", "sounds/mainbg.mp3 END looping volume 0.5",
                    "sounds/Change_Sound.mp3 END volume 0.5");
        String gl = view.glThreadForTests().getName();
        for (MediaPlayer p : MediaPlayer.playersForTests()) {
            check(!p.ownerForTests().getName().equals(gl), "the music is not played from the GL thread");
        }
        check(MediaPlayer.violationsForTests().isEmpty(), "every player call on its own thread, in a state that allows it: "
              + MediaPlayer.violationsForTests());

        // Destroyed (not ended): the sound is released, later calls do nothing, the process stays.
        system.callActivityOnPause(activity);
        system.callActivityOnDestroy(activity);
        eventually(() -> SoundPool.callsForTests().contains("release"), "the pool is released");
        check(onGl(() -> GameActivity.playEffect(click, false)) == 0, "no effect plays after the activity is gone");
        check(Process.killedForTests() == 0, "a game that has not ended keeps its process");
    }

    // ---------------------------------------------------------------- helpers

    /** The activity created, resumed and given its first surface, as the system does at a launch. */
    private void launch() throws Exception {
        activity = new GameActivity();  // loads "detective": the recorder
        expectCallsNow("the library loads on the UI thread", "loaded on main");
        check(Recorder.missingActivityMethods().isEmpty(),
              "GameActivity has every static the game's library calls; missing: " + Recorder.missingActivityMethods());
        system.attachForTests(activity, new File(filesDir), new AssetManager(assets));
        system.callActivityOnCreate(activity, null);
        view = (GLSurfaceView) activity.contentViewForTests();
        check(view != null && view.clientVersionForTests() == 2, "the content is a GL ES 2 view");
        onGl = " on " + view.glThreadForTests().getName();
        system.callActivityOnResume(activity);
        view.surfaceForTests(1280, 720);
        expectCalls("the first surface launches the game; the library asks for the files folder and the assets",
                    "init 1280x720 files " + new File(filesDir).getAbsolutePath() + " assets " + assets + onGl);
    }

    /** A touch event: masked action, the index of the pointer it is about, then id, x, y for each pointer. */
    private static MotionEvent touch(int action, int index, float... idXy) {
        int n = idXy.length / 3;
        int[] ids = new int[n];
        float[] xs = new float[n];
        float[] ys = new float[n];
        for (int i = 0; i < n; i++) {
            ids[i] = (int) idXy[3 * i];
            xs[i] = idXy[3 * i + 1];
            ys[i] = idXy[3 * i + 2];
        }
        return MotionEvent.obtainForTests(action, index, ids, xs, ys);
    }

    private void pressBack(int sdk) {
        if (sdk >= 33) {
            check(activity.invokeBackForTests(), "from Android 13 the activity takes Back through its callback");
        } else {
            check(activity.onKeyDown(KeyEvent.KEYCODE_BACK, new KeyEvent(KeyEvent.ACTION_DOWN, KeyEvent.KEYCODE_BACK)),
                  "the Back key is taken");
            check(!activity.invokeBackForTests(), "no Back callback before Android 13");
        }
    }

    private void gl() throws InterruptedException {
        view.awaitIdleForTests(WAIT_MS);
    }

    private <T> T onGl(Callable<T> call) throws Exception {
        AtomicReference<T> result = new AtomicReference<>();
        AtomicReference<Exception> thrown = new AtomicReference<>();
        view.queueEvent(() -> {
            try {
                result.set(call.call());
            } catch (Exception e) {
                thrown.set(e);
            }
        });
        gl();
        if (thrown.get() != null) throw thrown.get();
        return result.get();
    }

    private void onGl(Runnable run) throws Exception {
        view.queueEvent(run);
        gl();
    }

    private static void soundThreadIdle() throws InterruptedException {
        Looper sound = Looper.ofThreadForTests("sound");
        check(sound != null, "the sound has a thread of its own");
        sound.awaitIdleForTests(WAIT_MS);
    }

    private List<String> takeCalls() throws InterruptedException {
        gl();
        return Arrays.asList(Recorder.take());
    }

    private void expectCalls(String what, String... expected) throws InterruptedException {
        gl();
        expectCallsNow(what, expected);
    }

    private static void expectCallsNow(String what, String... expected) {
        List<String> got = Arrays.asList(Recorder.take());
        check(got.equals(Arrays.asList(expected)), what + ":\n  expected " + Arrays.asList(expected) + "\n  got      " + got);
    }

    private static void expectSounding(String what, String... names) {
        List<String> expected = new ArrayList<>();
        for (String n : names) expected.add("sounds/" + n);
        check(SoundPool.soundingForTests().equals(expected),
              what + ":\n  expected " + expected + "\n  got      " + SoundPool.soundingForTests());
    }

    private static void expectMusic(String what, String... players) {
        List<String> got = new ArrayList<>();
        for (MediaPlayer p : MediaPlayer.playersForTests()) got.add(p.describeForTests());
        check(got.equals(Arrays.asList(players)), what + ":\n  expected " + Arrays.asList(players) + "\n  got      " + got);
    }

    private static List<String> callsSince(int mark) {
        List<String> all = SoundPool.callsForTests();
        return all.subList(mark, all.size());
    }

    private static void eventually(BooleanSupplier condition, String what) throws InterruptedException {
        long until = System.nanoTime() + WAIT_MS * 1_000_000L;
        while (!condition.getAsBoolean()) {
            if (System.nanoTime() > until) throw new AssertionError(what + ": not within " + WAIT_MS + " ms");
            Thread.sleep(10);
        }
    }

    private static void check(boolean ok, String what) {
        if (!ok) throw new AssertionError(what);
    }
}
