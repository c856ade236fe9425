// The desktop host's --bot run: the game from the launch, offscreen with every
// frame drawn, and its trace showing the activity commands the game sends.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "cases/progress.h"
#include "engine/gl/offscreen.h"
#include "front/ad_unit.h"
#include "hosts/desktop/bot.h"
#include "hosts/desktop/host.h"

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

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Progress in which the cases before `card` are solved, the way a player's
// kept record would have it.
progress::State solved_before(int card) {
    progress::State s;
    for (int k = 1; k < card; ++k) s.complete[static_cast<std::size_t>(k) - 1] = 1;
    return s;
}

// Each case alone (--bot=case:N), from a kept record with the cases before it
// solved: the game launched, the card opened, the case solved with every
// frame drawn, and back to the title; one test a case, so that the bot's way
// through every case runs on every core at once.
struct BotHostCase : ::testing::TestWithParam<int> {};

TEST_P(BotHostCase, PlaysItsCaseOffscreen) {
    if (!engine::OffscreenContext::create(16, 16)) GTEST_SKIP() << "no offscreen OpenGL ES 2 context here";
    const int card = GetParam();
    progress::reset();
    const std::string stem = ::testing::TempDir() + "bot_case_" + std::to_string(card) + "_" + std::to_string(getpid());
    const std::string trace = stem + "_trace.txt", record = stem + "_progress.txt";
    std::ofstream(record) << progress::record(solved_before(card));
    const std::string which = "--bot=case:" + std::to_string(card);
    const std::optional<int> status =
        run({"--headless", which.c_str(), "--save", record.c_str(), "--trace", trace.c_str(), "--size", "128x96"});
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, desktop::exit_ok);
    const std::string ad = front::ad_unit_id();
    EXPECT_EQ(traced_commands(trace), (std::vector<std::string>{ad, ad, "fullad", "charstboost", "fullad", ad}));
    EXPECT_EQ(progress::current(), solved_before(card + 1)) << "the game's flags after the run";
    EXPECT_EQ(read_file(record), progress::record(solved_before(card + 1))) << "the kept record";
    std::remove(trace.c_str());
    std::remove(record.c_str());
    progress::reset();
}

INSTANTIATE_TEST_SUITE_P(BotHostRun, BotHostCase, ::testing::Range(1, progress::case_count() + 1),
                         [](const auto& info) { return "case_" + std::to_string(info.param); });

TEST(BotHostRun, CommandLine) {
    EXPECT_FALSE(run({"--headless"}).has_value());   // not asked: the host's own command line
    EXPECT_EQ(run({"--bot"}), desktop::exit_usage);  // the scripted mode only
    EXPECT_EQ(run({"--headless", "--bot=fail,nonsense"}), desktop::exit_usage);
    for (const char* which : {"--bot=case:", "--bot=case:0", "--bot=case:x", "--bot=case:123456789"})
        EXPECT_EQ(run({"--headless", which}), desktop::exit_usage) << which;
    EXPECT_EQ(run({"--headless", "--bot", "--script", "x.txt"}), desktop::exit_usage);
}

}  // namespace
