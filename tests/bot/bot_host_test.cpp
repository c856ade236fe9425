// The desktop host's --bot run: the whole game from the launch, offscreen with
// every frame drawn, and its trace showing the activity commands the game sends.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "cases/progress.h"
#include "engine/gl/offscreen.h"
#include "hosts/desktop/bot.h"
#include "hosts/desktop/host.h"
#include "tests/bot/expected_run.h"

namespace {

std::optional<int> run(std::vector<const char*> args) {
    args.insert(args.begin(), "detective");
    return desktop::run_bot_if_asked(static_cast<int>(args.size()), args.data());
}

// The text after "command " on each trace line that has it.
std::vector<std::string> traced_commands(const std::string& path) {
    std::vector<std::string> out;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        const auto at = line.find(" command ");
        if (at != std::string::npos) out.push_back(line.substr(at + 9));
    }
    return out;
}

TEST(BotHostRun, PlaysEveryBuiltCaseOffscreen) {
    if (!engine::OffscreenContext::create(16, 16)) GTEST_SKIP() << "no offscreen OpenGL ES 2 context here";
    progress::reset();
    const std::string trace = ::testing::TempDir() + "bot_trace_" + std::to_string(getpid()) + ".txt";
    const std::optional<int> status = run({"--headless", "--bot", "--trace", trace.c_str(), "--size", "512x384"});
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, desktop::exit_ok);
    EXPECT_EQ(traced_commands(trace), bot_tests::expected_commands());
    for (int k = 1; k <= 17; ++k) EXPECT_EQ(*progress::completion_flag(k), k <= bot_tests::last_built() ? 1 : 0);
    std::remove(trace.c_str());
    progress::reset();
}

TEST(BotHostRun, CommandLine) {
    EXPECT_FALSE(run({"--headless"}).has_value());  // not asked: the host's own command line
    EXPECT_EQ(run({"--bot"}), desktop::exit_usage);  // the scripted mode only
    EXPECT_EQ(run({"--headless", "--bot=fail,nonsense"}), desktop::exit_usage);
    EXPECT_EQ(run({"--headless", "--bot", "--script", "x.txt"}), desktop::exit_usage);
}

}  // namespace
