// The scripted mode of `detective`, run as the program itself: the trace,
// screenshots, a lost context, bad scripts and the missing display.

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>
#include <filesystem>
#include <fstream>

#include "run_program.h"

namespace {

namespace fs = std::filesystem;
using desktop_test::finish_program;
using desktop_test::read_file;
using desktop_test::run_program;
using desktop_test::start_program;

constexpr int no_context = 3;

class ScriptedRun : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        std::replace(name.begin(), name.end(), '/', '-');
        dir_ = fs::path(::testing::TempDir()) / ("detective-" + name + "-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    std::string script(const std::string& text) const {
        const std::string p = path("script.txt");
        std::ofstream(p) << text;
        return p;
    }
    // Runs detective --headless with `args`; skips the test when there is no GL ES context to be had.
    desktop_test::Run headless(std::vector<std::string> args) {
        args.insert(args.begin(), {DETECTIVE_PROGRAM, "--headless"});
        desktop_test::Run r = run_program(args);
        if (r.status == no_context) {
            skipped_ = true;
            std::fprintf(stderr, "no offscreen GL ES context here: %s", r.err.c_str());
        }
        return r;
    }
    bool skipped_ = false;
    fs::path dir_;
};

#define SKIP_WITHOUT_CONTEXT() \
    if (skipped_) GTEST_SKIP() << "no offscreen OpenGL ES context can be made here"

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < text.size()) {
        const auto end = text.find('\n', start);
        out.push_back(text.substr(start, end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return out;
}

// The index of the first line at or after `from` that contains `what`, or -1.
long find_line(const std::vector<std::string>& lines, const std::string& what, long from = 0) {
    for (long i = std::max(0L, from); i < static_cast<long>(lines.size()); ++i)
        if (lines[i].find(what) != std::string::npos) return i;
    return -1;
}

long count_lines(const std::vector<std::string>& lines, const std::string& what) {
    return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
        return l.find(what) != std::string::npos;
    });
}

struct Picture {
    int w = 0, h = 0;
    std::vector<unsigned char> rgba;
    bool load(const std::string& file) {
        int comp = 0;
        unsigned char* p = stbi_load(file.c_str(), &w, &h, &comp, 4);
        if (!p) return false;
        rgba.assign(p, p + static_cast<std::size_t>(w) * h * 4);
        stbi_image_free(p);
        return true;
    }
    const unsigned char* at(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * w + x) * 4]; }
};

::testing::AssertionResult same_colour(const unsigned char* a, const unsigned char* b, int tolerance = 4) {
    for (int c = 0; c < 3; ++c)
        if (std::abs(int(a[c]) - int(b[c])) > tolerance)
            return ::testing::AssertionFailure() << "(" << int(a[0]) << "," << int(a[1]) << "," << int(a[2])
                                                 << ") against (" << int(b[0]) << "," << int(b[1]) << ","
                                                 << int(b[2]) << ")";
    return ::testing::AssertionSuccess();
}

struct Frame {
    int w, h;
};
const Frame frames[] = {{1024, 768}, {1280, 720}};

// Title, level selection, Back to the title, the background and back, a lost
// context, and the Back key on the title, which ends the game.
const char* const round_trip = R"(# a short round trip
at 1.0 tap 418 348          # Play
at 1.5 drag 100 100 300 300
at 2.5 back                 # level selection: back to the title
at 3.0 pause
at 3.5 resume
at 4.0 lose-context
at 5.0 back                 # the title: the game ends
)";

TEST_F(ScriptedRun, TheTraceOfARunIsTheSameEachTimeAndTellsWhatHappened) {
    for (const Frame f : frames) {
        SCOPED_TRACE(std::to_string(f.w) + "x" + std::to_string(f.h));
        const std::string size = std::to_string(f.w) + "x" + std::to_string(f.h);
        const std::string s = script(round_trip);
        std::string traces[2];
        for (int i = 0; i < 2; ++i) {
            const auto r = headless({"--script", s, "--trace", path("trace.txt"), "--size", size});
            SKIP_WITHOUT_CONTEXT();
            ASSERT_EQ(r.status, 0) << r.err;
            traces[i] = read_file(path("trace.txt"));
        }
        EXPECT_EQ(traces[0], traces[1]);

        const auto t = lines_of(traces[0]);
        ASSERT_FALSE(t.empty());
        EXPECT_EQ(t.front().substr(0, 7), "0.0000 ");
        // The launch: music, one title, the ad-unit command twice.
        EXPECT_EQ(count_lines(t, "sound music mainbg.mp3 loop"), 1) << "a new context does not launch again";
        const long title = find_line(t, "0.0000 scene HelloWorld");
        ASSERT_GE(title, 0) << traces[0];

        // Play, as a touch in view pixels of this frame size.
        const std::string view = f.w == 1024 ? "at 418.0 420.0" : "at 522.5 393.8";
        const long play = find_line(t, "1.0000 touch began 0 " + view + " (design 418.0 348.0)", title);
        ASSERT_GE(play, 0) << traces[0];
        const long click = find_line(t, "sound effect button_click.mp3", play);
        const long fullad = find_line(t, "command fullad", play);
        const long selection = find_line(t, "scene levelselection", play);
        EXPECT_GE(click, 0);
        EXPECT_GT(fullad, click);
        EXPECT_GT(selection, fullad);
        EXPECT_GE(find_line(t, "log x==>418.000000,y==>348.000000", play), 0);
        EXPECT_EQ(count_lines(t, "touch moved 0"), 10);

        // Back to the title, pause and resume with the sound, the lost context, the end.
        const long back = find_line(t, "2.5000 key back", selection);
        EXPECT_GE(find_line(t, "scene HelloWorld", back), 0);
        const long pause = find_line(t, "3.0000 host pause", back);
        ASSERT_GE(pause, 0);
        EXPECT_EQ(t[pause + 1], "3.0000 sound pause music");
        EXPECT_EQ(t[pause + 2], "3.0000 sound pause effects");
        const long resume = find_line(t, "3.5000 host resume", pause);
        ASSERT_GE(resume, 0);
        EXPECT_EQ(t[resume + 1], "3.5000 sound resume music");
        const long lost = find_line(t, "4.0000 host lose-context", resume);
        ASSERT_GE(lost, 0);
        EXPECT_EQ(find_line(t, " scene ", lost), -1) << "no scene starts on a new context";
        EXPECT_NE(t.back().find("host the game ended"), std::string::npos) << t.back();
    }
}

TEST_F(ScriptedRun, AScreenshotShowsTheTitleInItsColoursStretchedOverTheFrame) {
    Picture backdrop, play;
    ASSERT_TRUE(backdrop.load(std::string(DETECTIVE_ASSETS_DIR) + "/pictures/mainscreen_BG.png"));
    ASSERT_TRUE(play.load(std::string(DETECTIVE_ASSETS_DIR) + "/pictures/Play.png"));
    for (const Frame f : frames) {
        SCOPED_TRACE(std::to_string(f.w) + "x" + std::to_string(f.h));
        const std::string shot = path("title.png");
        const auto r = headless({"--shot", "0.9:" + shot, "--size", std::to_string(f.w) + "x" + std::to_string(f.h)});
        SKIP_WITHOUT_CONTEXT();
        ASSERT_EQ(r.status, 0) << r.err;
        Picture s;
        ASSERT_TRUE(s.load(shot));
        ASSERT_EQ(s.w, f.w);
        ASSERT_EQ(s.h, f.h);
        const float sx = f.w / 1024.0f, sy = f.h / 768.0f;
        auto at_design = [&](float x, float y) {
            return s.at(static_cast<int>(x * sx), static_cast<int>((768 - y) * sy));
        };
        // Open backdrop at (950, 100); the Play button, slid in by 0.3 s, at (418, 348), 240 x 96.
        EXPECT_TRUE(same_colour(at_design(950, 100), backdrop.at(950, 768 - 100)));
        EXPECT_TRUE(same_colour(at_design(330, 385), play.at(330 - 298, 396 - 385)));
        EXPECT_FALSE(same_colour(backdrop.at(950, 668), play.at(32, 11), 20)) << "the two pictures must differ";
    }
}

TEST_F(ScriptedRun, ALostContextWhileInTheBackgroundGivesTheSameFrameOnResume) {
    // The frame at 0.8 s (the title has come in; its light starts flashing at
    // 1.0 s), then the app goes to the background; the context is lost and made
    // anew; the first frame after resume (dt 0) shows the same moment.
    const std::string s = script("at 0.8 pause\nat 1.2 lose-context\nat 1.6 resume\n");
    const auto r = headless({"--script", s, "--shot", "0.8:" + path("before.png"), "--shot",
                             "1.62:" + path("after.png"), "--trace", path("trace.txt")});
    SKIP_WITHOUT_CONTEXT();
    ASSERT_EQ(r.status, 0) << r.err;
    Picture before, after;
    ASSERT_TRUE(before.load(path("before.png")));
    ASSERT_TRUE(after.load(path("after.png")));
    EXPECT_TRUE(before.rgba == after.rgba) << "the frame after the new context differs";
    const auto t = lines_of(read_file(path("trace.txt")));
    EXPECT_GE(find_line(t, "1.2000 host lose-context"), 0);
    EXPECT_EQ(count_lines(t, "scene HelloWorld"), 1);
}

TEST_F(ScriptedRun, ABadScriptLineStopsEverythingBeforeItRuns) {
    const std::string s = script("# fine so far\nat 1.0 tap 418 348\nat 2.0 tapp 10 10\nat 3.0 back\n");
    const auto r = run_program({DETECTIVE_PROGRAM, "--headless", "--script", s, "--trace", path("trace.txt"),
                                "--shot", "0.5:" + path("shot.png")});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("\"" + s + "\":3: cannot read \"at 2.0 tapp 10 10\""), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(path("trace.txt")));
    EXPECT_FALSE(fs::exists(path("shot.png")));
}

TEST_F(ScriptedRun, WithoutADisplayTheWindowSaysInOneLineHowToRunHeadless) {
    const auto r = run_program({DETECTIVE_PROGRAM}, {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;
}

TEST_F(ScriptedRun, AContextThatCannotBeMadeIsAClearMessageAndAFailure) {
    // No EGL vendor library at all.
    const auto r = run_program({DETECTIVE_PROGRAM, "--headless", "--shot", "0.5:" + path("shot.png")}, {},
                               {"__EGL_VENDOR_LIBRARY_FILENAMES=/nonexistent.json", "EGL_LOG_LEVEL=fatal"});
    EXPECT_EQ(r.status, no_context) << r.err;
    EXPECT_NE(r.err.find("detective: no offscreen OpenGL ES 2 context"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(path("shot.png")));
}

TEST_F(ScriptedRun, TheDemoWritesItsScreenshotsAndSaysWhere) {
    const std::string out = path("demo");
    const auto r = run_program({DETECTIVE_PROGRAM, "--demo", out});
    if (r.status == no_context) GTEST_SKIP() << "no offscreen OpenGL ES context can be made here";
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find(out), std::string::npos) << r.out;
    int shots = 0;
    for (const auto& e : fs::directory_iterator(out)) {
        if (e.path().extension() != ".png") continue;
        ++shots;
        Picture p;
        EXPECT_TRUE(p.load(e.path().string())) << e.path();
        EXPECT_EQ(p.w, 1024);
    }
    EXPECT_EQ(shots, 5);
    const auto t = lines_of(read_file(out + "/trace.txt"));
    EXPECT_GE(find_line(t, "scene levelselection"), 0);
    EXPECT_GE(find_line(t, "scene level1"), 0) << "the demo opens case 1";
}

// Ctrl-C, kill and timeout end every scripted mode at its next frame, with its
// trace whole and the conventional status.
TEST_F(ScriptedRun, ASignalEndsTheRunPromptlyWithItsTraceWhole) {
    struct Case {
        std::vector<std::string> args;
        int signal, status;
        const char* name;
    };
    const Case cases[] = {
        {{"--until", "3600"}, SIGTERM, 143, "SIGTERM"},
        {{"--until", "3600"}, SIGINT, 130, "SIGINT"},
        {{"--bot=clock"}, SIGTERM, 143, "SIGTERM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.name);
        const std::string trace = path("trace.txt");
        fs::remove(trace);
        std::vector<std::string> args = {DETECTIVE_PROGRAM, "--headless", "--trace", trace};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const desktop_test::Child child = start_program(args);
        ASSERT_GT(child.pid, 0);
        // Running once the title has started (the trace is written a line at a time).
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (read_file(trace).find("scene HelloWorld") == std::string::npos &&
               std::chrono::steady_clock::now() < give_up && waitpid(child.pid, nullptr, WNOHANG) == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        kill(child.pid, c.signal);
        // A generous bound: it stops at its next frame, a few milliseconds away.
        const auto r = finish_program(child, 5.0);
        if (r.status == no_context) GTEST_SKIP() << "no offscreen OpenGL ES context can be made here";
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_NE(r.err.find(std::string("stopped by ") + c.name), std::string::npos) << r.err;
        const auto t = lines_of(read_file(trace));
        ASSERT_FALSE(t.empty());
        EXPECT_NE(t.back().find(std::string("host stopped by ") + c.name), std::string::npos) << t.back();
    }
}

// A script that never comes (a FIFO nobody writes to, a terminal nobody types
// in): Ctrl-C and kill still stop the program while it waits for it.
TEST_F(ScriptedRun, ASignalStopsTheProgramWhileItWaitsForItsScript) {
    const std::string fifo = path("script.fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0) << std::strerror(errno);
    const int terminal = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0) << std::strerror(errno);
    ASSERT_EQ(grantpt(terminal), 0);
    ASSERT_EQ(unlockpt(terminal), 0);
    const std::string tty = ptsname(terminal);
    struct Case {
        std::string script;
        int signal, status;
        const char* name;
    };
    for (const Case& c : {Case{fifo, SIGTERM, 143, "SIGTERM"}, Case{fifo, SIGINT, 130, "SIGINT"},
                          Case{tty, SIGINT, 130, "SIGINT"}}) {
        SCOPED_TRACE(c.script + " " + c.name);
        const desktop_test::Child child = start_program({DETECTIVE_PROGRAM, "--headless", "--script", c.script});
        ASSERT_GT(child.pid, 0);
        // Waiting once it has the script open (its signal handlers are in place by then).
        const std::string fds = "/proc/" + std::to_string(child.pid) + "/fd";
        auto has_it_open = [&] {
            std::error_code ec;
            for (const auto& e : fs::directory_iterator(fds, ec))
                if (fs::read_symlink(e.path(), ec) == c.script) return true;
            return false;
        };
        auto running = [&] {
            siginfo_t info{};
            return waitid(P_PID, child.pid, &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0;
        };
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!has_it_open() && std::chrono::steady_clock::now() < give_up && running())
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        kill(child.pid, c.signal);
        const auto r = finish_program(child, 10.0);
        ASSERT_EQ(r.status, c.status) << r.err;
        EXPECT_NE(r.err.find(std::string("stopped by ") + c.name + " while reading the script"), std::string::npos)
            << r.err;
    }
    close(terminal);
}

// An output nobody takes (a FIFO nobody opens, or one whose reader reads
// nothing): Ctrl-C and kill still stop the program while it waits to write it.
TEST_F(ScriptedRun, ASignalStopsTheProgramWhileItWaitsToWriteAnOutput) {
    const std::string fifo = path("output.fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0) << std::strerror(errno);
    struct Case {
        std::vector<std::string> args;
        bool reader;  // a reader that opens the FIFO and never reads
        int signal, status;
        const char* name;
        const char* doing;
    };
    for (const Case& c : {Case{{"--trace", fifo}, false, SIGTERM, 143, "SIGTERM", "waiting for a reader of the trace"},
                          Case{{"--shot", "0.5:" + fifo}, false, SIGINT, 130, "SIGINT",
                               "waiting for a reader of the screenshot"},
                          Case{{"--shot", "0.5:" + fifo}, true, SIGINT, 130, "SIGINT", "writing the screenshot"}}) {
        SCOPED_TRACE(c.args[0] + " " + c.doing);
        // The reader's pipe holds as little as it can, so that any picture fills it.
        const int reader = c.reader ? open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1;
        ASSERT_EQ(reader >= 0, c.reader) << std::strerror(errno);
        const int room = c.reader ? fcntl(reader, F_SETPIPE_SZ, 4096) : 0;
        std::vector<std::string> args = {DETECTIVE_PROGRAM, "--headless"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const desktop_test::Child child = start_program(args);
        ASSERT_GT(child.pid, 0);
        // Waiting once it waits: it says so when the FIFO has no reader; with
        // one, the pipe is full.
        auto waits = [&] {
            if (!c.reader) return read_file(child.err_name).find("detective: waiting for a reader of") != std::string::npos;
            int queued = 0;
            return room > 0 && ioctl(reader, FIONREAD, &queued) == 0 && queued >= room;
        };
        auto running = [&] {
            siginfo_t info{};
            return waitid(P_PID, child.pid, &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0;
        };
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!waits() && std::chrono::steady_clock::now() < give_up && running())
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        kill(child.pid, c.signal);
        const auto r = finish_program(child, 10.0);
        if (reader >= 0) close(reader);
        if (r.status == no_context) {
            std::fprintf(stderr, "no offscreen GL ES context here: %s", r.err.c_str());
            continue;
        }
        ASSERT_EQ(r.status, c.status) << r.err;
        EXPECT_NE(r.err.find(std::string("stopped by ") + c.name + " while " + c.doing + " \"" + fifo + "\""),
                  std::string::npos)
            << r.err;
    }
}

TEST_F(ScriptedRun, AScreenshotThatCannotBeWrittenIsAnErrorWithTheSystemsReason) {
    // A full disk: found when the picture is written; nothing runs on as if it were.
    auto r = headless({"--shot", "0.5:/dev/full"});
    SKIP_WITHOUT_CONTEXT();
    EXPECT_EQ(r.status, 4);
    EXPECT_NE(r.err.find("cannot write the screenshot \"/dev/full\": " + std::string(std::strerror(ENOSPC))),
              std::string::npos)
        << r.err;
    // A missing folder or a folder in the file's place: found before the run starts.
    for (const std::string& bad : {path("no-such-folder/shot.png"), dir_.string()}) {
        r = headless({"--shot", "600:" + bad, "--shot", "0.5:" + path("first.png"), "--trace", path("trace.txt")});
        EXPECT_EQ(r.status, 4) << bad;
        EXPECT_NE(r.err.find("cannot write the screenshot \"" + bad + "\": "), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(path("first.png"))) << "the run started";
        EXPECT_FALSE(fs::exists(path("trace.txt"))) << "the run started";
    }
    EXPECT_NE(r.err.find("it is a folder"), std::string::npos) << r.err;
}

// Every screenshot asked for is written, or its loss is told with a failing
// status: before the run where the times already say so, after it where the
// game itself ended first.
TEST_F(ScriptedRun, AScreenshotAfterTheRunEndsIsNeverLostSilently) {
    struct Case {
        std::string script;
        std::vector<std::string> args;
        int status;
        std::string said;  // on stderr; empty: nothing
        bool written;
    };
    const Case cases[] = {
        {"at 0.5 end\n", {"--shot", "2:"}, 2, "the screenshot at 2.00 s comes after the script's end at 0.50 s", false},
        {"at 0.5 end\n", {"--until", "3", "--shot", "4:"}, 2, "comes after the script's end at 0.50 s", false},
        {"at 0.5 end\n", {"--shot", "0.5:"}, 0, "", true},
        {"", {"--until", "3", "--shot", "5:"}, 0, "", true},
        // Back on the title ends the game.
        {"at 1.0 back\n", {"--shot", "5:"}, 4, "the game ended at 1.02 s, before the screenshot at 5.00 s", false},
        {"", {"--first-frame-exit", "--shot", "1:"}, 2, "--first-frame-exit ends the run before the screenshot", false},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--script", script(c.script), "--trace", path("trace.txt")};
        args.insert(args.end(), c.args.begin(), c.args.end());
        args.back() += path("shot.png");
        SCOPED_TRACE(c.script + " " + args[4] + " " + args.back());
        fs::remove(path("shot.png"));
        fs::remove(path("trace.txt"));
        const auto r = headless(args);
        SKIP_WITHOUT_CONTEXT();
        EXPECT_EQ(r.status, c.status) << r.err;
        if (c.said.empty()) {
            EXPECT_EQ(r.err, "");
        } else {
            EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
            EXPECT_NE(r.err.find("\"" + path("shot.png") + "\""), std::string::npos) << "named";
        }
        EXPECT_EQ(fs::exists(path("shot.png")), c.written);
        if (c.status == 2) {
            EXPECT_FALSE(fs::exists(path("trace.txt"))) << "the run started";
        }
    }
}

// Two outputs in one file would overwrite each other: refused before anything
// runs, however the file is spelled.
TEST_F(ScriptedRun, OutputsThatNameTheSameFileAreRefusedBeforeTheRun) {
    fs::create_directories(path("sub"));
    std::ofstream(path("old.txt")) << "kept";
    fs::create_symlink(path("old.txt"), path("link.png"));
    struct Case {
        std::vector<std::string> args;
        int status;
    };
    const Case cases[] = {
        {{"--trace", path("same"), "--shot", "1:" + path("same")}, 2},
        {{"--trace", path("same"), "--shot", "1:" + path("sub/../same")}, 2},
        {{"--trace", path("old.txt"), "--shot", "1:" + path("link.png")}, 2},
        {{"--shot", "1:" + path("same"), "--shot", "2:" + path("same")}, 2},
        {{"--trace", path("same"), "--shot", "1:" + path("sub/same")}, 0},
        // A device is no file to lose.
        {{"--trace", "/dev/null", "--shot", "1:/dev/null"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[1] + " " + c.args[3]);
        fs::remove(path("same"));
        fs::remove(path("sub/same"));
        const auto r = headless(c.args);
        SKIP_WITHOUT_CONTEXT();
        EXPECT_EQ(r.status, c.status) << r.err;
        if (c.status == 2) {
            EXPECT_NE(r.err.find("are the same file"), std::string::npos) << r.err;
            EXPECT_FALSE(fs::exists(path("same"))) << "the run started";
        }
        EXPECT_EQ(read_file(path("old.txt")), "kept");
    }
}

TEST_F(ScriptedRun, AScriptThatCannotBeReadIsAUsageErrorWithItsReason) {
    struct Case {
        std::string script, reason;
    };
    for (const Case& c : {Case{dir_.string(), "it is a folder"}, Case{path("missing.txt"), std::strerror(ENOENT)}}) {
        const auto r = run_program({DETECTIVE_PROGRAM, "--headless", "--script", c.script});
        EXPECT_EQ(r.status, 2) << c.script;
        EXPECT_NE(r.err.find("cannot read the script \"" + c.script + "\": " + c.reason), std::string::npos) << r.err;
    }
}

TEST_F(ScriptedRun, AHostileScriptLineIsQuotedShortAndEscaped) {
    // 20 MB on one line, with a terminal escape sequence in it.
    const std::string s = script("at 1.0 tap 1 2\nat 2.0 \x1b]0;owned\x07\x1b[2J" + std::string(20 << 20, 'x') + "\n");
    const auto r = run_program({DETECTIVE_PROGRAM, "--headless", "--script", s});
    EXPECT_EQ(r.status, 2);
    EXPECT_LT(r.err.size(), 600u) << "the line is echoed whole";
    EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << "an escape sequence reached the terminal";
    EXPECT_NE(r.err.find("\"" + s + "\":2: cannot read \"at 2.0 \\x1B]0;owned\\x07"), std::string::npos) << r.err;
}

// A file's path in a message is outside text too: quoted and escaped, so
// that an escape sequence or a line break in it never reaches the terminal.
TEST_F(ScriptedRun, HostileFilePathsAreQuotedEscapedInMessages) {
    const std::string hostile = path("\x1b]0;owned\x07\n\x1b[2J");
    const std::string shown = "\"" + path("") + "\\x1B]0;owned\\x07\\x0A\\x1B[2J";  // as printed
    fs::create_directories(hostile);
    std::ofstream(hostile + "/bad.txt") << "at 1 jump\n";
    std::ofstream(hostile + "/in-the-way") << "";
    struct Case {
        std::vector<std::string> args;
        int status;
    };
    const Case cases[] = {
        {{"--headless", "--script", hostile + "/bad.txt"}, 2},
        {{"--headless", "--script", hostile}, 2},
        {{"--headless", "--shot", "1:" + hostile}, 4},
        {{"--headless", "--trace", hostile + "/no-such-folder/trace.txt"}, 4},
        {{"--headless", "--until", "0.1", "--assets", hostile}, 6},
        {{"--demo", hostile + "/in-the-way/demo"}, 4},
        {{"--demo", hostile}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[1]);
        std::vector<std::string> args = c.args;
        args.insert(args.begin(), DETECTIVE_PROGRAM);
        const auto r = run_program(args);
        if (r.status == no_context) GTEST_SKIP() << "no offscreen OpenGL ES context can be made here";
        EXPECT_EQ(r.status, c.status) << r.err;
        const std::string said = r.err + r.out;
        EXPECT_EQ(said.find('\x1b'), std::string::npos) << "an escape sequence reached the terminal";
        for (const std::string& line : lines_of(said)) EXPECT_EQ(line.rfind("detective: ", 0), 0u) << line;
        EXPECT_NE(said.find(shown), std::string::npos) << said;
    }
}

// The terminal has what a person needs; the game's debug log is in the trace,
// and on the terminal with --verbose.
TEST_F(ScriptedRun, TheGamesDebugLogStaysOffTheTerminalUnlessAskedFor) {
    // Play reacts as it is pressed: the finger is lifted over level selection.
    const std::string s = script("at 1.0 press 418 348\nat 1.2 release 418 348\nat 2.0 tap 140 508\n");
    auto r = headless({"--script", s, "--trace", path("trace.txt")});
    SKIP_WITHOUT_CONTEXT();
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const auto t = lines_of(read_file(path("trace.txt")));
    EXPECT_GE(find_line(t, "log x==>140"), 0) << "the game's log is in the trace";
    EXPECT_EQ(find_line(t, "without a began"), -1);
    r = headless({"--script", s, "--verbose"});
    EXPECT_NE(r.err.find("x==>140"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("activity command: fullad"), std::string::npos) << r.err;
}

TEST_F(ScriptedRun, MissingContentIsToldWithWhereItWasLookedFor) {
    // No content at all: the demo says so and fails.
    fs::create_directories(path("empty"));
    auto r = run_program({DETECTIVE_PROGRAM, "--demo", path("demo"), "--assets", path("empty")});
    if (r.status == no_context) GTEST_SKIP() << "no offscreen OpenGL ES context can be made here";
    EXPECT_EQ(r.status, 6) << r.err;
    EXPECT_NE(r.err.find("none of the game's content could be loaded from \"" + path("empty") + "\""), std::string::npos)
        << r.err;
    EXPECT_EQ(r.out.find("wrote its screenshots"), std::string::npos) << r.out;
    // The pictures without the sounds: a warning with the count, and the run goes on.
    fs::create_directories(path("partial"));
    fs::create_directory_symlink(fs::absolute(DETECTIVE_ASSETS_DIR "/pictures"), path("partial/pictures"));
    r = headless({"--until", "1", "--assets", path("partial")});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("0 of "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(" sounds were missing or unreadable in \"" + path("partial") + "\""), std::string::npos) << r.err;
}

}  // namespace

namespace {

// The trace of a shipped script's run: every case from 1 to `last` is
// started and solved in order, each card opening after the solve before it.
void expect_solved_in_order(const std::vector<std::string>& t, int last) {
    long at = 0;
    for (int k = 1; k <= last; ++k) {
        SCOPED_TRACE("case " + std::to_string(k));
        // Series one's scenes are level1 to level7, series two's level_8 to level_17.
        at = find_line(t, (k <= 7 ? "scene level" : "scene level_") + std::to_string(k), at);
        ASSERT_GE(at, 0);
        at = find_line(t, "command charstboost", at);
        ASSERT_GE(at, 0) << "not solved";
    }
    EXPECT_EQ(count_lines(t, "command charstboost"), last);
    EXPECT_EQ(count_lines(t, "log game over"), 0) << "the fuse was cut in time";
}

// The shipped script that plays cases 1 to 7 in order from the title solves
// each one: the bomb defused, the culprit called, every card opening in turn.
TEST_F(ScriptedRun, TheShippedScriptSolvesTheSeriesOneCasesInOrder) {
    const fs::path scripts = DETECTIVE_SCRIPTS_DIR;
    const auto r = headless({"--script", (scripts / "cases1to7_solved.txt").string(), "--trace", path("trace.txt"),
                             "--size", "256x192"});
    SKIP_WITHOUT_CONTEXT();
    ASSERT_EQ(r.status, 0) << r.err;
    const auto t = lines_of(read_file(path("trace.txt")));
    expect_solved_in_order(t, 7);
    // The ticking ends at the bomb touch, the ringing when the culprit answers.
    const long ticking = find_line(t, "sound effect bomb-timer-tick-clock-watch_fkBLK3Vu.mp3 loop");
    const long ringing = find_line(t, "sound effect Telephone_Theme_Sound.wav loop");
    ASSERT_GE(ticking, 0);
    ASSERT_GE(ringing, 0);
    EXPECT_GT(find_line(t, "sound stop effects", ticking), ticking);
    EXPECT_GT(find_line(t, "sound stop effects", ringing), ringing);
}

// The shipped script that plays all 17 cases in order from the title solves
// every one, the series-two cases each inside its clock.
TEST_F(ScriptedRun, TheShippedScriptSolvesAllSeventeenCasesInOrder) {
    const fs::path scripts = DETECTIVE_SCRIPTS_DIR;
    const auto r = headless({"--script", (scripts / "cases1to17_solved.txt").string(), "--trace", path("trace.txt"),
                             "--size", "256x192"});
    SKIP_WITHOUT_CONTEXT();
    ASSERT_EQ(r.status, 0) << r.err;
    const auto t = lines_of(read_file(path("trace.txt")));
    expect_solved_in_order(t, 17);
}

}  // namespace
