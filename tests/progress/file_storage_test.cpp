// The storage service on a folder of files: texts kept under names, replaced
// whole, in a folder made for the user alone, with nothing left beside them.

#include "engine/file_storage.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/headless/harness.h"

namespace {

namespace fs = std::filesystem;

// Gives each test a path of its own and clears it before and after. The folder itself is not
// created, because the tests check when the storage makes it.
class FileStorage : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test's name and the process id keep tests and runs that go on at the same time out
        // of each other's folders.
        dir_ = fs::path(::testing::TempDir()) / ("detective-storage-" + std::string(info->name()) + "-" +
                                                 std::to_string(getpid()));
        fs::remove_all(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    static std::vector<std::string> files(const fs::path& folder) {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(folder)) out.push_back(e.path().filename().string());
        // A directory is listed in no fixed order, so the names are sorted to compare with a
        // literal list. Names starting with a dot are listed too, so a leftover hidden file would
        // show.
        std::sort(out.begin(), out.end());
        return out;
    }
    static unsigned mode_of(const fs::path& p) {
        struct stat st {};
        ::stat(p.c_str(), &st);
        // Drops the file type bits and keeps the permissions. If stat fails, the zeroed struct
        // gives 0, which matches neither expected mode.
        return st.st_mode & 0777;
    }

    engine::headless::Harness h;  // its log records the storage's lines
    fs::path dir_;
};

TEST_F(FileStorage, KeepsEachTextWholeUnderItsNameInAFolderItMakesForTheUserAlone) {
    const fs::path folder = dir_ / "data" / "detective";
    engine::FileStorage s(folder.string());
    EXPECT_FALSE(s.read("progress.txt"));
    EXPECT_FALSE(fs::exists(dir_)) << "a read makes nothing";
    ASSERT_TRUE(s.write("progress.txt", "one\n"));
    ASSERT_TRUE(s.write("other.txt", "two"));
    ASSERT_TRUE(s.write("progress.txt", "three\n"));
    EXPECT_EQ(s.read("progress.txt"), "three\n");
    EXPECT_EQ(s.read("other.txt"), "two");
    EXPECT_EQ(mode_of(folder), 0700u);
    EXPECT_EQ(mode_of(folder / "progress.txt"), 0600u);
    EXPECT_EQ(files(folder), (std::vector<std::string>{"other.txt", "progress.txt"})) << "nothing left beside them";
    // The message is only evaluated when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(h.log().lines().empty()) << h.log().lines().front().what;
}

TEST_F(FileStorage, ANameThatWouldLeaveTheFolderIsRefused) {
    engine::FileStorage s(dir_.string());
    for (const char* name : {"", "../progress.txt", "a/b", ".hidden", "..", "tab\there"}) {
        EXPECT_FALSE(s.write(name, "x")) << name;
        EXPECT_FALSE(s.read(name)) << name;
    }
    // Passes whether the folder was never made or was made and left empty.
    EXPECT_FALSE(fs::exists(dir_) && !fs::is_empty(dir_));
    // This is where the "../progress.txt" of the list would have landed.
    EXPECT_FALSE(fs::exists(dir_.parent_path() / "progress.txt"));
}

TEST_F(FileStorage, AWriteThatFailsSaysWhyAndLeavesNothingBehind) {
    fs::create_directories(dir_ / "progress.txt" / "inside");  // a folder where the file would go
    engine::FileStorage s(dir_.string());
    EXPECT_FALSE(s.write("progress.txt", "new\n"));
    EXPECT_TRUE(h.log().contains("storage: cannot write " + (dir_ / "progress.txt").string() + ": "));
    EXPECT_EQ(files(dir_), std::vector<std::string>{"progress.txt"}) << "no stray new file";
    EXPECT_FALSE(s.read("progress.txt"));
    EXPECT_TRUE(h.log().contains("storage: cannot read")) << "a folder is not a text";

    // The storage is given its path first and a plain file is put there afterwards, so it is the
    // write that finds no folder can be made.
    engine::FileStorage under_a_file((dir_ / "progress.txt" / "inside" / "x").string());
    std::ofstream(dir_ / "progress.txt" / "inside" / "x") << "a file, not a folder";
    EXPECT_FALSE(under_a_file.write("progress.txt", "new\n"));
    EXPECT_TRUE(h.log().contains("storage: cannot make the folder"));
}

TEST_F(FileStorage, AnOverlongTextIsRefusedAndAnOverlongFileReadsAsOneByteTooMany) {
    engine::FileStorage s(dir_.string());
    const std::string longest(engine::FileStorage::largest_text, 'x');
    ASSERT_TRUE(s.write("progress.txt", longest));
    EXPECT_FALSE(s.write("progress.txt", longest + "x"));
    EXPECT_EQ(s.read("progress.txt"), longest) << "the refused write left the text before it";
    // Written past the storage, which would refuse it. The stream is a temporary, so it is closed
    // and flushed before the read below.
    std::ofstream(dir_ / "progress.txt") << longest << longest;
    const auto read = s.read("progress.txt");
    ASSERT_TRUE(read);
    // The file holds twice the limit, but one byte over is enough for a reader to tell it from a
    // text of exactly the largest size.
    EXPECT_EQ(read->size(), engine::FileStorage::largest_text + 1);
}

}  // namespace
