package com.detective.game.jvmtest;

import com.detective.game.CommandLog;
import com.detective.game.GameRenderer;
import com.detective.game.SoundLog;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.concurrent.atomic.AtomicLong;

/**
 * A Java host for the game's native library: loads it as the app does, then
 * drives the renderer's native methods from a GL thread of its own and checks
 * what the activity receives. One mode per activity kind:
 *   game     - the activity takes every command
 *   silent   - the activity has no openURL
 *   throwing - the activity's openURL throws
 *   leak     - a deliberate local-reference leak (the runner expects a JNI warning)
 *   long     - a long session's log lines and sounds: the library keeps only recent ones
 *   gl       - the library's GL flavour draws the title into the host's EGL
 *              context, and again into a new one after the first is lost
 *   save     - the activity names a files folder: case 1 is played to its
 *              solved banner (the taps of a script) and the progress is there
 *   restore  - a second VM over the same folder: case 1 is solved, card 2 opens
 *   threads  - touches, Back, pause and resume from a UI thread while the GL
 *              thread renders, as an app that calls them from its views does
 *   android  - the library's Android flavour over the asset manager double:
 *              the content from the activity's assets(), the sound through
 *              the activity, case 1 played to solved and case 6 left
 * System properties: detective.library, detective.probe, detective.adUnit; in
 * the gl mode detective.eglSurface and detective.assets in place of the probe;
 * in the save and restore modes detective.filesDir and detective.script; in
 * the android mode detective.eglSurface, detective.assetDouble,
 * detective.assets, detective.filesDir and detective.script.
 */
public final class HostTest {
    private static final int WIDTH = 1280;
    private static final int HEIGHT = 720;
    private static final float FRAME = 1.0f / 60.0f;

    // The app's own renderer; the test calls its native methods as the GL thread would.
    private final GameRenderer renderer = new GameRenderer(() -> {});
    private final String adUnit = System.getProperty("detective.adUnit");
    private final String library = System.getProperty("detective.library");

    public static void main(String[] args) throws Exception {
        String mode = args.length > 0 ? args[0] : "game";
        System.load(System.getProperty("detective.library"));
        if (mode.equals("android")) {
            System.load(System.getProperty("detective.assetDouble"));
            System.load(System.getProperty("detective.eglSurface"));
        } else {
            System.load(System.getProperty(mode.equals("gl") ? "detective.eglSurface" : "detective.probe"));
        }

        HostTest test = new HostTest();
        List<Throwable> failures = new ArrayList<>();
        // Like the app: the library loads on the main thread, the game runs on the GL thread.
        Thread gl = new Thread(() -> {
            try {
                test.run(mode);
            } catch (Throwable t) {
                failures.add(t);
            }
        }, "GLThread");
        gl.start();
        gl.join();
        if (!failures.isEmpty()) {
            System.out.println("FAIL " + mode + ": " + failures.get(0));
            failures.get(0).printStackTrace(System.out);
            System.exit(1);
        }
        System.out.println("PASS " + mode);
    }

    private void run(String mode) throws Exception {
        switch (mode) {
            case "game": game(); break;
            case "silent": silent(); break;
            case "throwing": throwing(); break;
            case "leak": Probe.leakLocalRefs(100); break;
            case "long": longSession(); break;
            case "gl": gl(); break;
            case "save": save(); break;
            case "restore": restore(); break;
            case "threads": threads(); break;
            case "android": android(); break;
            default: throw new IllegalArgumentException("unknown mode " + mode);
        }
    }

    // ------------------------------------------------------------------ modes

    private void game() {
        check(Probe.onLoadVersion(library) == 0x00010004, "JNI_OnLoad returns JNI 1.4");

        // Before the first native init every entry is ignored.
        renderer.nativeRender(FRAME);
        renderer.nativeKeyBack();
        tap(418, 348);
        renderer.nativeOnPause();
        renderer.nativeOnResume();
        check(Probe.scene().equals("none"), "no scene before the first native init");
        check(CommandLog.size() == 0, "no command before the first native init");
        check(Probe.logContains("before the first native init; ignored"), "early calls are logged");

        renderer.nativeInit(WIDTH, HEIGHT);
        expectCommands(adUnit, adUnit);
        check(Probe.scene().equals("title"), "the title runs after launch");
        long application = Probe.application();
        check(application != 0, "the launch made the application");
        check(Probe.audioCalls().equals("music mainbg.mp3 loop\nmusic volume 0.50\neffects volume 1.00\n"),
              "launch music: " + Probe.audioCalls());

        // Touch lists that make no sense are dropped.
        renderer.nativeTouchesBegin(null, null, null);
        renderer.nativeTouchesEnd(new int[] {1, 2}, new float[] {5}, new float[] {5, 5});

        frames(30);  // the Play button has slid in
        tap(418, 348);
        frames(1);
        check(Probe.scene().equals("levelselection"), "Play opens level selection");
        expectCommands(adUnit, adUnit, "fullad");
        check(Probe.audioCalls().endsWith("effect button_click.mp3\n"), "Play clicks");
        tap(872, 508);
        check(Probe.cardIndex() == 2, "the next arrow shows card 2");

        // A new surface: the GL state reloads, nothing else changes.
        Probe.useRecordingRenderer();
        long scene = Probe.sceneId();
        String audio = Probe.audioCalls();
        renderer.nativeInit(WIDTH, HEIGHT);
        frames(10);
        check(Probe.sceneId() == scene && Probe.cardIndex() == 2, "the same scene after a second native init");
        expectCommands(adUnit, adUnit, "fullad");
        check(Probe.audioCalls().equals(audio), "no music restart after a second native init");
        check(Probe.application() == application && !Probe.logContains("a second application object"),
              "no second application");
        check(Probe.glSteps().equals("primitives,state cache,shaders,textures,event_come_to_foreground,gl state"),
              "GL reload steps: " + Probe.glSteps());

        // Pause stops the frame loop and the sound; resume restarts them with a first frame of no time.
        renderer.nativeOnPause();
        check(Probe.audioCalls().endsWith("pause music\npause effects\n"), "pause pauses the sound");
        long frames = Probe.frames();
        double time = Probe.gameTime();
        frames(30);
        check(Probe.frames() == frames && Probe.gameTime() == time, "no frames while paused");
        renderer.nativeOnResume();
        check(Probe.audioCalls().endsWith("resume music\nresume effects\n"), "resume resumes the sound");
        frames(1);
        check(Probe.frames() == frames + 1 && Probe.gameTime() == time, "the first frame after resume has no time");
        frames(1);
        check(Probe.gameTime() > time, "time runs again");

        // Back on level selection: the title, which sends the ad-unit identifier again.
        renderer.nativeKeyBack();
        frames(1);
        check(Probe.scene().equals("title"), "Back on level selection shows the title");
        expectCommands(adUnit, adUnit, "fullad", adUnit);
        check(!renderer.nativeEnded(), "the app runs on");

        tenThousandCommands();
        check(CommandLog.size() == 4 + 10000, "every command reached the activity");

        // Back on the title ends the app.
        renderer.nativeKeyBack();
        frames(1);
        check(renderer.nativeEnded(), "Back on the title ends the app");
        check(Probe.scene().equals("none"), "the scenes are torn down");
    }

    // A session of a million taps logs and sounds millions of times; what the
    // library keeps of them for a look stays the same size however long it runs.
    private void longSession() {
        renderer.nativeInit(WIDTH, HEIGHT);
        frames(30);
        Probe.flood(200000);
        int lines = Probe.keptLogLines(), calls = Probe.keptAudioCalls();
        check(lines > 0 && lines <= 4096, lines + " log lines kept");
        check(calls > 0 && calls <= 4096, calls + " sound calls kept");
        check(Probe.logContains("flood 199999"), "the latest line is kept");
        check(Probe.audioCalls().endsWith("effect button_click.mp3\n"), "the latest sound is kept");
        tap(418, 348);
        frames(1);
        check(Probe.scene().equals("levelselection"), "the game goes on");
    }

    private void silent() {
        renderer.nativeInit(WIDTH, HEIGHT);
        check(!Probe.logContains("progress:"), "no files folder: the progress in memory only, as ever");
        check(Probe.scene().equals("title"), "the title runs without openURL");
        frames(30);
        tap(418, 348);
        frames(1);
        check(Probe.scene().equals("levelselection"), "Play works without openURL");
        tenThousandCommands();
        renderer.nativeKeyBack();
        frames(1);
        check(Probe.scene().equals("title"), "Back works without openURL");
        check(CommandLog.size() == 0, "nothing was received");
    }

    private void throwing() {
        renderer.nativeInit(WIDTH, HEIGHT);  // would throw here if an exception were left pending
        check(Probe.logContains("GameActivity.filesDir() threw; the progress is kept in memory only"),
              "a throwing filesDir is logged");
        expectCommands(adUnit, adUnit);
        check(Probe.scene().equals("title"), "the title runs although openURL throws");
        frames(30);
        tap(418, 348);
        frames(1);
        check(Probe.scene().equals("levelselection"), "the game goes on after a throwing openURL");
        expectCommands(adUnit, adUnit, "fullad");
        tenThousandCommands();
        check(CommandLog.size() == 3 + 10000, "every command reached the activity");
    }

    // The app's GL surface view makes the context current on its GL thread and
    // only then calls the renderer; after a lost context it makes a new one and
    // calls nativeInit again before the next frame.
    private void gl() throws Exception {
        TitleFrame title = new TitleFrame(System.getProperty("detective.assets"));
        final int w = TitleFrame.WIDTH, h = TitleFrame.HEIGHT;
        long surface = EglSurface.create(w, h);
        check(surface != 0, "the host's EGL context");
        renderer.nativeInit(w, h);
        for (int i = 0; i < 45; ++i) renderer.nativeRender(FRAME);  // 0.75 s: the title has settled
        byte[] before = EglSurface.readPixels(w, h);
        String wrong = title.mismatch(before);
        check(wrong == null, "the title is drawn: " + wrong);

        EglSurface.destroy(surface);
        surface = EglSurface.create(w, h);
        check(surface != 0, "a second EGL context");
        renderer.nativeInit(w, h);
        renderer.nativeRender(0.0f);  // the same moment of the game
        byte[] after = EglSurface.readPixels(w, h);
        wrong = title.mismatch(after);
        check(wrong == null, "the title is drawn after a lost context: " + wrong);
        int differ = 0;
        for (int i = 0; i < before.length; ++i) {
            if (Math.abs((before[i] & 0xff) - (after[i] & 0xff)) > 1) ++differ;
        }
        check(differ == 0, differ + " colour values differ from the frame before the context was lost");
        renderer.nativeRender(FRAME);
        check(title.mismatch(EglSurface.readPixels(w, h)) == null, "the next frame too");
        EglSurface.destroy(surface);
    }

    // The first process: case 1 played to its solved banner with the taps of
    // the shipped script, then paused (after which an app may be killed) and
    // ended; its progress is in the files folder.
    private void save() throws Exception {
        Path record = Paths.get(System.getProperty("detective.filesDir"), "progress.txt");
        Files.deleteIfExists(record);
        renderer.nativeInit(WIDTH, HEIGHT);
        check(Probe.logContains("progress: no \"progress.txt\" yet; a new game"), "a first start");
        playScript(System.getProperty("detective.script"));
        check(Probe.completionFlag(1) == 1, "case 1 solved");
        renderer.nativeOnPause();  // the store is done by the time the pause returns
        String kept = new String(Files.readAllBytes(record), StandardCharsets.UTF_8);
        check(kept.startsWith("detective progress 1\nhint 2\nlevel1_complete 1\nlevel2_complete 0\n"),
              "the record: " + kept);
    }

    // The next process over the same folder: case 1 is solved and card 2 opens.
    private void restore() {
        renderer.nativeInit(WIDTH, HEIGHT);
        check(Probe.completionFlag(1) == 1 && Probe.completionFlag(2) == 0 && Probe.hints() == 2,
              "the progress of the first process");
        // (Of however many cases the game has.)
        check(Probe.logContains("progress: restored from \"progress.txt\": 1 of ") &&
              Probe.logContains(" cases complete, 2 hints left"), "the restore is logged");
        frames(30);
        tap(418, 348);  // Play
        frames(1);
        tap(872, 508);  // the next card: 2
        tap(509, 530);  // open it
        frames(1);
        check(Probe.scene().equals("other"), "card 2 opens a case: " + Probe.scene());
    }

    // The Android flavour, as on a device: every picture, particle file, the
    // font and the manifest come from the activity's assets() (the folder is
    // not the library's content folder, so nothing can come by path), the
    // log goes to liblog (the runner checks stderr), every sound reaches the
    // activity. Case 1 is played to its solved banner; then, with cases 1 to
    // 5 solved in the record of the files folder, case 6's ticking loop is
    // stopped by its handle when the Back key leaves it.
    private void android() throws Exception {
        Path record = Paths.get(System.getProperty("detective.filesDir"), "progress.txt");
        StringBuilder five = new StringBuilder("detective progress 1\nhint 2\n");
        for (int k = 1; k <= 17; ++k) five.append("level").append(k).append("_complete ").append(k <= 5 ? 1 : 0).append('\n');
        Files.write(record, five.toString().getBytes(StandardCharsets.UTF_8));

        long surface = EglSurface.create(WIDTH, HEIGHT);
        check(surface != 0, "the host's EGL context");
        renderer.nativeInit(WIDTH, HEIGHT);
        expectCommands(adUnit, adUnit);
        check(SoundLog.all().equals(Arrays.asList("playMusic mainbg.mp3 loop", "setMusicVolume 0.50",
                                                  "setEffectsVolume 1.00")),
              "the launch's music: " + SoundLog.all());

        playScript(System.getProperty("detective.script"));
        check(CommandLog.all().contains("charstboost"), "case 1 solved: " + CommandLog.all());
        List<String> played = SoundLog.all();
        check(played.contains("playEffect button_click.mp3 -> 1"), "the first effect has handle 1: " + played);

        renderer.nativeKeyBack();  // out of the case
        frames(2);
        for (int k = 1; k < 6; ++k) tap(872, 508);  // the next arrow, to card 6
        tap(509, 530);
        frames(30);
        String loop = null;
        for (String call : SoundLog.all()) {
            if (call.startsWith("playEffect ") && call.contains(" loop -> ")) loop = call;
        }
        check(loop != null && loop.startsWith("playEffect bomb-timer-tick"), "case 6 ticks: " + SoundLog.all());
        String handle = loop.substring(loop.lastIndexOf(' ') + 1);
        renderer.nativeKeyBack();
        frames(2);
        check(SoundLog.all().contains("stopEffect " + handle), "the tick stopped by its handle: " + SoundLog.all());
        renderer.nativeOnPause();
        renderer.nativeOnResume();
        List<String> all = SoundLog.all();
        check(all.subList(all.size() - 4, all.size()).equals(Arrays.asList("pauseMusic", "pauseAllEffects",
                                                                          "resumeMusic", "resumeAllEffects")),
              "pause and resume: " + all);

        List<String> opened = Arrays.asList(AssetDouble.opened().split("\n"));
        for (String asset : new String[] {"manifest.txt", "fonts/Verdana.ttf", "pictures/mainscreen_BG.png",
                                          "pictures/lavel1_bg.png", "particles/expandingstars.plist"}) {
            check(opened.contains(asset), asset + " read through the asset manager: " + opened);
        }
        for (String asset : opened) check(!asset.startsWith("/") && !asset.startsWith("assets/"), "a path: " + asset);
        check(AssetDouble.openNow() == 0, AssetDouble.openNow() + " assets left open");
        EglSurface.destroy(surface);
    }

    // Apps often send touches from their UI thread while the GL thread renders:
    // the library takes the calls one after the other. Rounds of the title,
    // level selection and case 1 (Play, the card, some of the objects with a
    // drag and a second finger among them, HINT, a pause, Back twice), each
    // call landing while frames run; afterwards the game answers as ever.
    private void threads() throws Exception {
        renderer.nativeInit(WIDTH, HEIGHT);
        List<Step> script = new ArrayList<>();
        for (int r = 0; r < 210; ++r) round(script, r % 7);
        long total = 0;
        for (Step s : script) total += s.after;

        // The UI thread lets the renderer run at most SLACK frames past the
        // frame it acts at, and waits for that frame: the game is where the
        // script expects it however the calls interleave. Both wait by
        // yielding, so the frames are still running when a touch lands.
        final long slack = 8;
        AtomicLong frames = new AtomicLong(), allowed = new AtomicLong();
        List<Throwable> failed = new ArrayList<>();
        Thread ui = new Thread(() -> {
            try {
                long at = 0;
                for (Step s : script) {
                    at += s.after;
                    allowed.set(at + slack);
                    while (frames.get() < at) Thread.yield();
                    s.act.run();
                }
            } catch (Throwable t) {
                synchronized (failed) {
                    failed.add(t);
                }
            } finally {
                allowed.set(Long.MAX_VALUE);
            }
        }, "UiThread");
        ui.start();
        for (long f = 0; f < total + slack; ++f) {
            while (allowed.get() <= f) Thread.yield();
            renderer.nativeRender(FRAME);
            frames.set(f + 1);
        }
        ui.join();
        synchronized (failed) {
            if (!failed.isEmpty()) throw new AssertionError("the UI thread failed", failed.get(0));
        }

        frames(1);
        check(!renderer.nativeEnded() && Probe.scene().equals("title"), "back on the title: " + Probe.scene());
        frames(30);
        tap(418, 348);  // Play
        frames(1);
        check(Probe.scene().equals("levelselection"), "Play opens level selection: " + Probe.scene());
        tap(509, 530);  // card 1
        frames(1);
        check(Probe.scene().equals("other"), "card 1 opens the case: " + Probe.scene());
    }

    private static final class Step {
        final long after;  // frames after the step before
        final Runnable act;

        Step(long after, Runnable act) {
            this.after = after;
            this.act = act;
        }
    }

    private static final float[][] CASE_ONE_OBJECTS = {
        {619.8f, 549.6f}, {546.9f, 628.5f}, {996.3f, 572.6f}, {802.5f, 546.6f}, {840.5f, 496.8f}, {710.6f, 548.6f},
    };

    // One round from the title, which has just come; `found` of case 1's objects are touched.
    private void round(List<Step> script, int found) {
        script.add(new Step(40, () -> tap(418, 348)));  // Play, once it has slid in
        script.add(new Step(30, () -> tap(872, 508)));  // the next arrow and back
        script.add(new Step(2, () -> tap(150, 508)));
        script.add(new Step(20, () -> tap(509, 530)));  // card 1: the case opens
        for (int k = 0; k < found; ++k) {
            float[] p = CASE_ONE_OBJECTS[k];
            script.add(new Step(30, () -> tap(p[0], p[1])));
            script.add(new Step(1, () -> {
                touches(renderer::nativeTouchesBegin, new int[] {2}, 100, 300);
                touches(renderer::nativeTouchesMove, new int[] {2}, 400, 420);
            }));
            script.add(new Step(1, () -> touches(renderer::nativeTouchesMove, new int[] {2}, 700, 500)));
            script.add(new Step(1, () -> {
                touches(renderer::nativeTouchesBegin, new int[] {3}, 300, 200);
                touches(renderer::nativeTouchesEnd, new int[] {2, 3}, 700, 500, 300, 200);
            }));
        }
        script.add(new Step(30, () -> {
            touches(renderer::nativeTouchesBegin, new int[] {4}, 50, 30);  // the HINT label
            touches(renderer::nativeTouchesCancel, new int[] {4}, 50, 30);
        }));
        script.add(new Step(1, () -> tap(50, 30)));
        script.add(new Step(1, renderer::nativeOnPause));
        script.add(new Step(5, renderer::nativeOnResume));
        script.add(new Step(10, renderer::nativeKeyBack));  // out of the case
        script.add(new Step(40, renderer::nativeKeyBack));  // to the title
    }

    // Plays the "at T tap X Y" lines of a script at their times, a frame of 1/60 s at a time.
    private void playScript(String path) throws Exception {
        long frame = 0;
        for (String line : Files.readAllLines(Paths.get(path), StandardCharsets.UTF_8)) {
            String[] w = line.replaceAll("#.*", "").trim().split("\\s+");
            if (w.length < 3 || !w[0].equals("at")) continue;
            long at = Math.round(Double.parseDouble(w[1]) * 60);
            for (; frame < at; ++frame) renderer.nativeRender(FRAME);
            if (w[2].equals("tap")) tap(Float.parseFloat(w[3]), Float.parseFloat(w[4]));
        }
    }

    // ------------------------------------------------------------------ helpers

    // Sent in one native call: a local reference kept per command would pass
    // the frame's capacity and -Xcheck:jni would report it.
    private void tenThousandCommands() {
        Probe.sendCommands("probe", 10000);
    }

    private void frames(int n) {
        for (int i = 0; i < n; ++i) renderer.nativeRender(FRAME);
    }

    // A tap at a design-frame point (origin bottom left), sent in view pixels (origin top left).
    private void tap(float x, float y) {
        int[] ids = {1};
        touches(renderer::nativeTouchesBegin, ids, x, y);
        touches(renderer::nativeTouchesEnd, ids, x, y);
    }

    private interface TouchEntry {
        void send(int[] ids, float[] xs, float[] ys);
    }

    // One touch call, a finger of `ids` at each design-frame point of `xy` (x, y, x, y, ...).
    private static void touches(TouchEntry entry, int[] ids, float... xy) {
        float[] xs = new float[ids.length], ys = new float[ids.length];
        for (int i = 0; i < ids.length; ++i) {
            xs[i] = xy[2 * i] * WIDTH / 1024.0f;
            ys[i] = (768.0f - xy[2 * i + 1]) * HEIGHT / 768.0f;
        }
        entry.send(ids, xs, ys);
    }

    private static void expectCommands(String... expected) {
        List<String> got = CommandLog.all();
        check(got.equals(Arrays.asList(expected)), "commands " + got + ", expected " + Arrays.asList(expected));
    }

    private static void check(boolean ok, String what) {
        if (!ok) throw new AssertionError(what);
    }
}
