// A process killed (SIGKILL) at any moment of its stores never leaves a
// record that does not load: the old one or the new one, whole; and what the
// kills leave beside it does not pile up.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>

#include "cases/progress.h"
#include "engine/file_storage.h"
#include "engine/headless/harness.h"

namespace {

namespace fs = std::filesystem;

// Starts the writer on `folder`; returns its pid once its first store is
// done, or -1 if it ended before that.
pid_t start_writer(const fs::path& folder) {
    int out[2];
    if (::pipe(out) != 0) return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], 1);
        ::close(out[0]);
        ::close(out[1]);
        ::execl(PROGRESS_WRITER, PROGRESS_WRITER, folder.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(out[1]);
    char ready[6] = {};
    std::size_t got = 0;
    while (got < sizeof ready) {
        const ssize_t n = ::read(out[0], ready + got, sizeof ready - got);
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(out[0]);
    if (got != sizeof ready) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        return -1;
    }
    return pid;
}

TEST(KilledWriter, LeavesARecordThatLoadsWhereverItWasStopped) {
    engine::headless::Harness h;
    const fs::path folder = fs::path(::testing::TempDir()) / ("detective-killed-" + std::to_string(getpid()));
    fs::remove_all(folder);
    engine::FileStorage storage(folder.string());
    std::mt19937 random(20261225);  // the same moments on every run
    std::uniform_int_distribution<int> pause_us(0, 3000);
    constexpr int kills = 40;
    for (int i = 0; i < kills; ++i) {
        const pid_t pid = start_writer(folder);
        ASSERT_GT(pid, 0) << "the writer did not start";
        ::usleep(static_cast<useconds_t>(pause_us(random)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer ended by itself";

        const engine::Storage::Found found = storage.read("progress.txt");
        ASSERT_EQ(found.kind, engine::Storage::Found::Kind::text) << "killed " << i + 1 << ": no record";
        const progress::Reading r = progress::read_record(found.text);
        ASSERT_TRUE(r.state) << "killed " << i + 1 << ": " << r.problem << "\n" << found.text;
    }
    // Beside the record: its lock file, and at most what the last kill left
    // (each launch removes what an interrupted write before it left).
    int strays = 0;
    for (const auto& e : fs::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        if (name == "progress.txt" || name == ".progress.txt.lock") continue;
        EXPECT_TRUE(name.rfind(".progress.txt.", 0) == 0 && name.ends_with(".new")) << name;
        ++strays;
    }
    EXPECT_LE(strays, 1);
    fs::remove_all(folder);
}

}  // namespace
