// The storage service on a folder of files: texts kept under names, replaced
// whole, in a folder made for the user alone, with nothing left beside them.

#include "engine/file_storage.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/headless/harness.h"

namespace {

namespace fs = std::filesystem;

// Gives each test a folder path of its own, built from the test's name and the process id, so
// tests running at the same time in separate processes do not meet. SetUp only clears the path and
// does not make the folder: a test either makes it itself or leaves that to the storage's first
// write.
class FileStorage : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::path(::testing::TempDir()) / ("detective-storage-" + std::string(info->name()) + "-" +
                                                 std::to_string(getpid()));
        // A run that was killed before its TearDown may have left this path behind, and the tests
        // that check nothing is made need it gone.
        fs::remove_all(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The directory iterator promises no order, so the names are sorted to compare with a literal
    // list. Dot files are listed too, which is how a stray temporary or lock file shows up.
    static std::vector<std::string> files(const fs::path& folder) {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(folder)) out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
    // Keeps the permission bits only. The struct starts zeroed, so a path that cannot be examined
    // gives 0, which equals neither of the modes expected here.
    static unsigned mode_of(const fs::path& p) {
        struct stat st {};
        ::stat(p.c_str(), &st);
        return st.st_mode & 0777;
    }

    engine::headless::Harness h;  // its log records the storage's lines
    fs::path dir_;
};

using Kind = engine::Storage::Found::Kind;

// Any kind but text gives a marker, so a failed read shows as a plain mismatch rather than as an
// empty text.
std::string text_of(const engine::Storage::Found& f) { return f.kind == Kind::text ? f.text : "(no text)"; }

TEST_F(FileStorage, KeepsEachTextWholeUnderItsNameInAFolderItMakesForTheUserAlone) {
    const fs::path folder = dir_ / "data" / "detective";
    engine::FileStorage s(folder.string());
    // The read and the hold must come before the first write: they check what happens while the
    // folder does not exist yet.
    EXPECT_EQ(s.read("progress.txt").kind, Kind::nothing);
    std::string why;
    EXPECT_FALSE(s.hold("progress.txt", why)) << "nothing there to hold yet";
    // A hold refused with an empty reason means there was nothing to lock, not that locking
    // failed.
    EXPECT_EQ(why, "");
    EXPECT_FALSE(fs::exists(dir_)) << "a read or a hold makes nothing";
    ASSERT_TRUE(s.write("progress.txt", "one\n").done);
    ASSERT_TRUE(s.write("other.txt", "two").done);
    ASSERT_TRUE(s.write("progress.txt", "three\n").done);
    EXPECT_EQ(text_of(s.read("progress.txt")), "three\n");
    EXPECT_EQ(text_of(s.read("other.txt")), "two");
    // Neither level of the folder existed, so the write made the parent as well.
    EXPECT_EQ(mode_of(folder), 0700u);
    EXPECT_EQ(mode_of(folder / "progress.txt"), 0600u);
    EXPECT_EQ(files(folder), (std::vector<std::string>{"other.txt", "progress.txt"})) << "nothing left beside them";
    EXPECT_EQ(s.where("progress.txt"), "\"" + (folder / "progress.txt").string() + "\"");
    EXPECT_TRUE(h.log().lines().empty()) << "a storage tells, it does not log";
}

TEST_F(FileStorage, ANameThatWouldLeaveTheFolderIsRefused) {
    engine::FileStorage s(dir_.string());
    // An empty name, path separators, leading dots and a control character. The storage's own lock
    // and unfinished files start with a dot, so a record with such a name could collide with them.
    for (const char* name : {"", "../progress.txt", "a/b", ".hidden", "..", "tab\there"}) {
        EXPECT_FALSE(s.write(name, "x").done) << name;
        EXPECT_EQ(s.read(name).kind, Kind::unreadable) << name;
        EXPECT_FALSE(s.move(name, "x").done) << name;
        EXPECT_FALSE(s.move("x", name).done) << name;
    }
    // A refused write may or may not have made the folder; if it did, the folder must be empty.
    EXPECT_FALSE(fs::exists(dir_) && !fs::is_empty(dir_));
    EXPECT_FALSE(fs::exists(dir_.parent_path() / "progress.txt"));
}

// Something that is there but cannot be read is never taken for nothing.
TEST_F(FileStorage, WhatCannotBeReadIsToldApartFromNothing) {
    fs::create_directories(dir_ / "progress.txt");  // a folder where the record would be
    std::ofstream(dir_ / "a-file") << "not a folder";
    const struct {
        const char* what;
        std::string folder;
        std::string why;
    } cases[] = {
        {"a folder in its place", dir_.string(), "it is not a plain file"},
        {"its folder a file", (dir_ / "a-file").string(), "Not a directory"},
    };
    // A missing file is the only case that may read as nothing; both of these have something in
    // the way, so they must be unreadable, each with its own reason.
    for (const auto& c : cases) {
        const engine::Storage::Found f = engine::FileStorage(c.folder).read("progress.txt");
        EXPECT_EQ(f.kind, Kind::unreadable) << c.what;
        EXPECT_EQ(f.why, c.why) << c.what;
    }
    if (::geteuid() == 0) return;  // the superuser reads whatever the mode says
    fs::create_directories(dir_ / "locked");
    std::ofstream(dir_ / "locked" / "progress.txt") << "detective progress 1\n";
    // Only the file loses its permissions. The folder keeps its own, so TearDown can still delete
    // what is inside.
    fs::permissions(dir_ / "locked" / "progress.txt", fs::perms::none);
    const engine::Storage::Found f = engine::FileStorage((dir_ / "locked").string()).read("progress.txt");
    EXPECT_EQ(f.kind, Kind::unreadable);
    EXPECT_EQ(f.why, "Permission denied");
}

TEST_F(FileStorage, AWriteThatFailsSaysWhyAndLeavesNothingBehind) {
    // The folder has something in it, so it cannot be replaced as an empty one might be.
    fs::create_directories(dir_ / "progress.txt" / "inside");  // a folder where the file would go
    engine::FileStorage s(dir_.string());
    const engine::Storage::Outcome o = s.write("progress.txt", "new\n");
    EXPECT_FALSE(o.done);
    EXPECT_EQ(o.why, "Is a directory");
    EXPECT_EQ(files(dir_), std::vector<std::string>{"progress.txt"}) << "no stray new file";

    engine::FileStorage under_a_file((dir_ / "progress.txt" / "inside" / "x").string());
    // The storage's folder path becomes a plain file before the write, so making the folder must
    // fail.
    std::ofstream(dir_ / "progress.txt" / "inside" / "x") << "a file, not a folder";
    const engine::Storage::Outcome o2 = under_a_file.write("progress.txt", "new\n");
    EXPECT_FALSE(o2.done);
    EXPECT_NE(o2.why.find("cannot make the folder"), std::string::npos) << o2.why;
}

// A file-size quota (ulimit -f) is a full disk: the write says so, and the
// signal the system sends for it does not end the process.
TEST_F(FileStorage, AFileSizeQuotaIsAFailedWriteNotTheEndOfTheGame) {
    engine::FileStorage s(dir_.string());
    ASSERT_TRUE(s.write("progress.txt", "old\n").done);
    const auto write_over_a_quota_of_nothing = [&s] {
        // Only the soft limit drops to 0. EXPECT_EXIT runs this lambda in a child process, so the
        // test process keeps its own limit.
        const rlimit none{0, RLIM_INFINITY};
        ::setrlimit(RLIMIT_FSIZE, &none);
        // (Nothing more is written here: stderr is a file, under the same quota.)
        const engine::Storage::Outcome o = s.write("progress.txt", "new\n");
        // Exit code 0 is the expected refusal, 1 a write that claimed success, 2 another reason.
        // Death by the signal would give no exit code at all. _Exit skips destructors and buffer
        // flushing, which could write under the quota.
        std::_Exit(o.done ? 1 : o.why == "File too large" ? 0 : 2);
    };
    EXPECT_EXIT(write_over_a_quota_of_nothing(), ::testing::ExitedWithCode(0), "");
    // The child worked in the same folder, so these checks see what its failed write left on the
    // disk.
    EXPECT_EQ(text_of(s.read("progress.txt")), "old\n");
    EXPECT_EQ(files(dir_), std::vector<std::string>{"progress.txt"}) << "no stray new file";
}

TEST_F(FileStorage, AnOverlongTextIsRefusedAndAnOverlongFileReadsAsOneByteTooMany) {
    engine::FileStorage s(dir_.string());
    const std::string longest(engine::FileStorage::largest_text, 'x');
    ASSERT_TRUE(s.write("progress.txt", longest).done);
    // The limit is inclusive: largest_text bytes are stored, one more is refused.
    EXPECT_FALSE(s.write("progress.txt", longest + "x").done);
    EXPECT_EQ(text_of(s.read("progress.txt")), longest) << "the refused write left the text before it";
    // Written past the storage, at twice the limit, since its own write would refuse such a text.
    std::ofstream(dir_ / "progress.txt") << longest << longest;
    // The read stops one byte over the limit: enough for a caller to see the file is too long
    // without loading all of it.
    EXPECT_EQ(text_of(s.read("progress.txt")).size(), engine::FileStorage::largest_text + 1);
}

// Two storages on one folder (two windows) take turns: a hold is a lock on
// a file beside the record, which no other holder gets while it lasts.
TEST_F(FileStorage, AHoldKeepsEveryOtherHolderOut) {
    engine::FileStorage window(dir_.string()), other_window(dir_.string());
    ASSERT_TRUE(window.write("progress.txt", "one\n").done);
    const fs::path lock_file = dir_ / ".progress.txt.lock";
    // Opens the lock file anew, because flock belongs to the open file and not to the process, so
    // a second open conflicts even here. LOCK_NB answers at once instead of waiting, and the close
    // drops any lock the probe got.
    const auto others_can_hold = [&] {
        const int fd = ::open(lock_file.c_str(), O_RDONLY | O_CLOEXEC);
        const bool got = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        if (fd >= 0) ::close(fd);
        return got;
    };
    std::string why;
    {
        const auto held = window.hold("progress.txt", why);
        ASSERT_TRUE(held) << why;
        EXPECT_EQ(mode_of(lock_file), 0600u);
        EXPECT_FALSE(others_can_hold());
    }
    // The probe opens without O_CREAT, so success also shows that the lock file outlasts the hold.
    EXPECT_TRUE(others_can_hold()) << "let go when the hold ends";
    EXPECT_TRUE(other_window.hold("progress.txt", why));
    EXPECT_EQ(text_of(window.read("progress.txt")), "one\n");
}

TEST_F(FileStorage, MovingARecordAsideNeverTakesTheNameOfAnother) {
    engine::FileStorage s(dir_.string());
    ASSERT_TRUE(s.write("progress.txt", "bad\n").done);
    ASSERT_TRUE(s.write("aside.txt", "kept\n").done);
    // A plain rename would replace the target without a word; the move must fail and leave both
    // records as they were.
    EXPECT_FALSE(s.move("progress.txt", "aside.txt").done);
    EXPECT_EQ(text_of(s.read("aside.txt")), "kept\n");
    ASSERT_TRUE(s.move("progress.txt", "aside-2.txt").done);
    EXPECT_EQ(s.read("progress.txt").kind, Kind::nothing);
    EXPECT_EQ(text_of(s.read("aside-2.txt")), "bad\n");
}

// What an interrupted write of this name leaves goes; nothing else does.
TEST_F(FileStorage, LeftoversOfInterruptedWritesAreRemoved) {
    fs::create_directories(dir_);
    for (const char* name : {"progress.txt", ".progress.txt.a1B2c3.new", ".progress.txt.zzzzzz.new", ".progress.txt.lock",
                             ".progress.txt.notes", ".progress.txt.toolong.new", ".other.txt.a1B2c3.new", "notes.new"})
        std::ofstream(dir_ / name) << "x";
    // Goes by the exact shape: a dot, the record's name, a dot, six characters and ".new". So
    // "a1B2c3" and "zzzzzz" go, while "toolong", with seven characters, stays, as do the lock file
    // and another record's leftover.
    engine::FileStorage(dir_.string()).remove_leftovers("progress.txt");
    EXPECT_EQ(files(dir_), (std::vector<std::string>{".other.txt.a1B2c3.new", ".progress.txt.lock", ".progress.txt.notes",
                                                     ".progress.txt.toolong.new", "notes.new", "progress.txt"}));
}

}  // namespace
