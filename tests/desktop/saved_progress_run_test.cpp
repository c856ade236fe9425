// `detective` keeping the player's progress: where the window keeps it; the
// scripted mode with --save played, ended and started again; and the record
// through what befalls a player's files: edited elsewhere, damaged, a quota,
// leftovers of a killed run, a second window.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "cases/progress.h"
#include "hosts/desktop/options.h"
#include "hosts/desktop/save.h"
#include "run_program.h"

namespace {

namespace fs = std::filesystem;
using desktop_test::read_file;
using desktop_test::run_program;

// Checks where progress is saved and that it survives from one process to the next. The SaveFile
// tests call the path, storage and option functions directly in this process. The SavedRun tests
// start the real program in headless mode, let it exit, and then compare its exit status, its
// error output, its trace and the bytes of the save file. Runs within one test share a folder, so
// what an earlier run wrote is what a later one reads, and their order matters.
constexpr int no_context = 3;
// The status expected when the --save file is refused. It differs from the 2 that a clash between
// two output files gives.
constexpr int write_failed = 4;

// The two environment values are passed in as arguments, so no row has to change the real
// environment. A null, empty or relative first value falls back to the home folder, and when that
// is not absolute either the result is an empty path.
TEST(SaveFile, TheWindowKeepsItInTheUsersDataFolder) {
    struct Case {
        const char* xdg;
        const char* home;
        std::string file;
    };
    const Case cases[] = {
        {"/data", "/home/a", "/data/detective/progress.txt"},
        {nullptr, "/home/a", "/home/a/.local/share/detective/progress.txt"},
        {"", "/home/a", "/home/a/.local/share/detective/progress.txt"},
        {"relative/data", "/home/a", "/home/a/.local/share/detective/progress.txt"},  // not absolute: ignored
        {nullptr, nullptr, ""},
        {"relative", "also/relative", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(desktop::default_save_file(c.xdg, c.home), c.file)
            << (c.xdg ? c.xdg : "(unset)") << ", " << (c.home ? c.home : "(unset)");
}

TEST(SaveFile, OnlyTheWindowKeepsItWithoutBeingAsked) {
    // The process id in the name keeps test processes running at the same time out of each other's
    // folder.
    const std::string data = (fs::path(::testing::TempDir()) / ("detective-xdg-" + std::to_string(getpid()))).string();
    const char* before = std::getenv("XDG_DATA_HOME");
    // Copied before setenv, since the pointer from getenv may no longer hold the old value once
    // the variable is changed.
    const std::string saved = before ? before : "";
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    desktop::SaveStorage window, scripted;
    EXPECT_TRUE(desktop::open_save({}, true, window));
    EXPECT_TRUE(desktop::open_save({}, false, scripted));
    // The variable is put back before the first ASSERT, which would leave the test at once and let
    // later tests see the changed value.
    if (before) setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else unsetenv("XDG_DATA_HOME");
    ASSERT_TRUE(window.storage);
    EXPECT_EQ(window.file, data + "/detective/progress.txt");
    EXPECT_EQ(window.storage->folder(), data + "/detective");
    EXPECT_FALSE(fs::exists(data)) << "the folder is made when there is something to keep";
    EXPECT_FALSE(scripted.storage);
}

TEST(SaveFile, SaveAndFreshAreReadInEveryMode) {
    const char* argv[] = {"detective", "--headless", "--save", "a/progress.txt", "--fresh"};
    const desktop::OptionsResult r = desktop::parse_options(5, argv);
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.options.save.file, "a/progress.txt");
    EXPECT_TRUE(r.options.save.fresh);
    const char* no_value[] = {"detective", "--save"};
    EXPECT_EQ(desktop::parse_options(2, no_value).error, "--save needs a value");
    EXPECT_NE(desktop::usage().find("--save FILE"), std::string::npos);
}

// Gives each test an empty folder named after the test and the process id. It is cleared before
// the test as well as after, so files left by a run that ended early cannot pass for fresh output.
class SavedRun : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::path(::testing::TempDir()) / ("detective-" + std::string(info->name()) + "-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    // Runs detective --headless with `args` and returns its trace; skips the
    // test when there is no GL ES context to be had.
    desktop_test::Run headless(std::vector<std::string> args) {
        // Put in front of the caller's arguments, because the first entry is the program to start.
        // Callers pass only what differs between runs.
        args.insert(args.begin(), {DETECTIVE_PROGRAM, "--headless", "--size", "256x192"});
        desktop_test::Run r = run_program(args);
        // GTEST_SKIP only returns from the function it stands in, so the helper just notes the
        // missing context and the test itself has to skip.
        skipped_ = r.status == no_context;
        return r;
    }
    std::string script(const std::string& name, const std::string& text) const {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the path goes to a child process.
        std::ofstream(path(name)) << text;
        return path(name);
    }
    bool skipped_ = false;
    fs::path dir_;
};

// Play, level selection's next card (card 2), touch it.
const char* const open_card_two = "at 2.0 tap 418 348\nat 3.0 tap 872 508\nat 4.0 tap 509 530\nat 5.0 end\n";
// Play, card 1, one hint.
const char* const spend_a_hint = "at 2.0 tap 418 348\nat 3.0 tap 509 530\nat 4.0 tap 50 30\nat 5.0 end\n";

progress::State solved_one(int hints) {
    progress::State s;
    s.hint = hints;
    s.complete[0] = 1;
    return s;
}

TEST_F(SavedRun, CaseOneSolvedThenTheProcessEndsAndTheNextRunOpensCardTwo) {
    const std::string save = path("progress.txt");
    const fs::path scripts = DETECTIVE_SCRIPTS_DIR;
    auto r = headless({"--script", (scripts / "case1_solved.txt").string(), "--save", save});
    if (skipped_) GTEST_SKIP() << "no offscreen OpenGL ES context can be made here";
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(read_file(save), progress::record(solved_one(2)));

    r = headless({"--script", script("card2.txt", open_card_two), "--save", save, "--trace", path("trace.txt")});
    ASSERT_EQ(r.status, 0) << r.err;
    std::string trace = read_file(path("trace.txt"));
    EXPECT_NE(trace.find("log progress: restored from \"progress.txt\": 1 of " +
                         std::to_string(progress::case_count()) + " cases complete, 2 hints left"),
              std::string::npos)
        << trace;
    EXPECT_NE(trace.find("scene level2"), std::string::npos) << "card 2 opens";

    // Without --save a run starts like a new process, as before.
    r = headless({"--script", path("card2.txt"), "--trace", path("trace.txt")});
    ASSERT_EQ(r.status, 0) << r.err;
    trace = read_file(path("trace.txt"));
    EXPECT_EQ(trace.find("scene level2"), std::string::npos) << "card 2 is locked";
    EXPECT_EQ(trace.find("progress"), std::string::npos) << trace;

    // A hint spent is kept too, beside the solved case.
    r = headless({"--script", script("hint.txt", spend_a_hint), "--save", save});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(read_file(save), progress::record(solved_one(1)));
}

TEST_F(SavedRun, FreshStartsOverAndOverwritesTheRecordAtTheFirstChange) {
    const std::string save = path("progress.txt");
    std::ofstream(save) << progress::record(solved_one(2));
    auto r = headless({"--script", script("card2.txt", open_card_two), "--save", save, "--fresh", "--trace",
                       path("trace.txt")});
    if (skipped_) GTEST_SKIP() << "no offscreen OpenGL ES context can be made here";
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(read_file(path("trace.txt")).find("scene level2"), std::string::npos) << "card 2 is locked";
    // Starting with --fresh does not touch the old record by itself. It stays on disk until
    // something changes.
    EXPECT_EQ(read_file(save), progress::record(solved_one(2))) << "nothing changed, nothing written";

    r = headless({"--script", script("hint.txt", spend_a_hint), "--save", save, "--fresh"});
    ASSERT_EQ(r.status, 0) << r.err;
    progress::State one_hint_spent;
    one_hint_spent.hint = 1;
    // The record now holds one spent hint and no solved case: the first change replaces the old
    // record whole and does not merge with it.
    EXPECT_EQ(read_file(save), progress::record(one_hint_spent));
}

progress::State solved(int cases, int hints) {
    progress::State s;
    s.hint = hints;
    for (int k = 0; k < cases; ++k) s.complete[k] = 1;
    return s;
}

// A record edited on another system or by hand still holds its cases: the
// run that spends a hint keeps all seven.
TEST_F(SavedRun, ARecordANearlyGoodCopyOfKeepsItsCases) {
    const std::string seven = progress::record(solved(7, 2));
    std::string crlf;
    for (const char c : seven) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    const std::pair<const char*, std::string> cases[] = {
        {"a blank line at the end", seven + "\n"},
        {"CRLF line ends", crlf},
        {"a byte-order mark", "\xEF\xBB\xBF" + seven},
        {"a NUL at the end", seven + std::string(1, '\0')},
    };
    const std::string save = path("progress.txt");
    for (const auto& [what, text] : cases) {
        std::ofstream(save, std::ios::binary) << text;
        const auto r = headless({"--script", script("hint.txt", spend_a_hint), "--save", save});
        if (skipped_) GTEST_SKIP() << "no offscreen OpenGL ES context can be made here";
        ASSERT_EQ(r.status, 0) << what << ": " << r.err;
        EXPECT_EQ(r.err, "") << what;
        EXPECT_EQ(read_file(save), progress::record(solved(7, 1))) << what;
    }
}

// A record that cannot be used is moved aside before anything is stored, and
// the player is told where; the run goes on as a new game.
TEST_F(SavedRun, ADamagedRecordIsMovedAsideAndThePlayerToldWhere) {
    const std::string save = path("progress.txt");
    const std::string damaged = "detective progress 1\nhint 2\nlevel1_complete 2\n";
    std::ofstream(save) << damaged;
    const auto r = headless({"--script", script("hint.txt", spend_a_hint), "--save", save});
    if (skipped_) GTEST_SKIP() << "no offscreen OpenGL ES context can be made here";
    ASSERT_EQ(r.status, 0) << r.err;
    std::string aside;
    for (const auto& e : fs::directory_iterator(dir_))
        if (e.path().filename().string().rfind("progress.txt.unreadable-", 0) == 0) aside = e.path().string();
    ASSERT_NE(aside, "") << r.err;
    EXPECT_EQ(read_file(aside), damaged);
    EXPECT_EQ(r.err, "detective: the saved progress in \"" + save +
                         "\" could not be used (level1_complete is neither 0 nor 1); it is kept as \"" + aside +
                         "\", and a new game begins\n");
    progress::State one_hint_spent;
    one_hint_spent.hint = 1;
    EXPECT_EQ(read_file(save), progress::record(one_hint_spent));
}

// A record the player's account may not read is not taken for none: it is
// left alone and the run keeps its progress in memory only.
TEST_F(SavedRun, ARecordThatCannotBeReadIsLeftAlone) {
    if (::geteuid() == 0) GTEST_SKIP() << "the superuser reads whatever the mode says";
    const std::string save = path("progress.txt");
    std::ofstream(save) << progress::record(solved(7, 2));
    fs::permissions(save, fs::perms::none);
    const auto r = headless({"--script", script("hint.txt", spend_a_hint), "--save", save});
    fs::permissions(save, fs::perms::owner_read | fs::perms::owner_write);
    if (skipped_) GTEST_SKIP() << "no offscreen OpenGL ES context can be made here";
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "detective: the saved progress in \"" + save +
                         "\" cannot be read (Permission denied); it is left as it is, and this game's progress is "
                         "kept for this run only\n");
    EXPECT_EQ(read_file(save), progress::record(solved(7, 2)));
}

// A file-size quota (ulimit -f 0) fails the store as a full disk would: the
// run plays on to its end, says so once, and the record is as it was.
TEST_F(SavedRun, AFileSizeQuotaFailsTheStoreNotTheGame) {
    const std::string save = path("progress.txt");
    std::ofstream(save) << progress::record(solved(1, 2));
    // stderr into a pipe: a file of the run's own would be under the quota too.
    const desktop_test::Run r = run_program(
        {"/bin/bash", "-c", "set -o pipefail; (ulimit -f 0; exec \"$0\" \"$@\") 2>&1 | cat", DETECTIVE_PROGRAM,
         "--headless", "--size", "256x192", "--script", script("hint.txt", spend_a_hint), "--save", save});
    if (r.status == no_context) GTEST_SKIP() << "no offscreen OpenGL ES context can be made here";
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out, "detective: the progress could not be saved in \"" + save +
                         "\" (File too large); tried again at the next change and when the game is "
                         "paused\n");
    EXPECT_EQ(read_file(save), progress::record(solved(1, 2)));
}

// What an interrupted write left beside the record goes when the next run
// starts; nothing else there does.
TEST_F(SavedRun, LeftoversOfAnInterruptedWriteGoAtTheNextStart) {
    const std::string save = path("progress.txt");
    std::ofstream(save) << progress::record(solved(1, 2));
    for (const char* name : {".progress.txt.Ab12Cd.new", ".progress.txt.x9Y8z7.new", "notes.txt"})
        std::ofstream(path(name)) << "x";
    const auto r = headless({"--script", script("card2.txt", open_card_two), "--save", save});
    if (skipped_) GTEST_SKIP() << "no offscreen OpenGL ES context can be made here";
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(dir_)) files.push_back(e.path().filename().string());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{".progress.txt.lock", "card2.txt", "notes.txt", "progress.txt"}));
}

// A second window, started before the first solved cases 1 to 7 and held
// still meanwhile (here: writing a screenshot into a pipe nobody reads yet),
// then spends a hint: all seven cases stay solved.
TEST_F(SavedRun, ASecondWindowHeldStillWhileTheFirstSolvedItsCasesKeepsThem) {
    const std::string save = path("progress.txt");
    const std::string held = path("held.fifo");
    ASSERT_EQ(::mkfifo(held.c_str(), 0600), 0);
    // Play, card 1 opened; still in the case at 3.5; a hint at 4.0.
    const desktop_test::Child second =
        desktop_test::start_program({DETECTIVE_PROGRAM, "--headless", "--size", "256x192", "--script",
                                     script("hint.txt", spend_a_hint), "--shot", "3.5:" + held, "--save", save});
    // It read the record (there is none yet) and waits on the pipe; a bound
    // for a loaded machine, not a timing.
    for (int i = 0; i < 6000 && read_file(second.err_name).find("waiting for a reader") == std::string::npos; ++i)
        ::usleep(10000);
    ASSERT_NE(read_file(second.err_name).find("waiting for a reader"), std::string::npos) << "the second window";
    const fs::path scripts = DETECTIVE_SCRIPTS_DIR;
    const auto first = headless({"--script", (scripts / "cases1to7_solved.txt").string(), "--save", save});
    if (skipped_) {
        ::kill(second.pid, SIGKILL);
        desktop_test::finish_program(second);
        GTEST_SKIP() << "no offscreen OpenGL ES context can be made here";
    }
    ASSERT_EQ(first.status, 0) << first.err;
    const progress::Reading by_first = progress::read_record(read_file(save));
    ASSERT_TRUE(by_first.state) << by_first.problem;
    ASSERT_EQ(by_first.state->complete, solved(7, 0).complete);

    EXPECT_GT(read_file(held).size(), 0u) << "the screenshot the second window was held on";
    const desktop_test::Run r = desktop_test::finish_program(second, 120);
    ASSERT_EQ(r.status, 0) << r.err;
    progress::State both = *by_first.state;
    both.hint = std::min(by_first.state->hint, 1);
    EXPECT_EQ(read_file(save), progress::record(both));
}

// No skip is needed here: the file is refused before an OpenGL context matters, so the status is 4
// even on a machine that cannot make one.
TEST_F(SavedRun, ASaveFileThatCannotBeOneStopsTheRunBeforeItStarts) {
    fs::create_directories(path("a-folder"));
    const std::pair<std::string, std::string> cases[] = {
        {path("a-folder"), "it is a folder"},
        {path("missing/progress.txt"), "the folder \"" + path("missing") + "\" does not exist"},
        {"/dev/null", "it is not a plain file"},
    };
    for (const auto& [file, why] : cases) {
        const auto r = headless({"--save", file});
        EXPECT_EQ(r.status, write_failed) << file;
        EXPECT_EQ(r.err, "detective: cannot keep the progress in \"" + file + "\": " + why + "\n");
    }
}

TEST_F(SavedRun, TheSaveFileIsAnOutputOfItsOwn) {
    // The two paths are spelled differently but lead to the same file, so comparing them as plain
    // text would miss the clash.
    const auto r = headless({"--trace", path("run.txt"), "--save", path("./run.txt")});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("the trace (\"" + path("run.txt") + "\") and the --save file"), std::string::npos) << r.err;
    // The clash is found before either output is opened, so no file is left behind.
    EXPECT_FALSE(fs::exists(path("run.txt")));
}

}  // namespace
