// The seeded monkey in CI: every seed its own test, then one test over all of
// them that every scene was entered and every built case completed.

#include "tests/monkey/monkey.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "cases/progress.h"
#include "cases/series_two/level_8.h"
#include "engine/headless/harness.h"
#include "engine/services.h"
#include "tests/monkey/scenes.h"

namespace {

// How many seeds CI runs: DETECTIVE_MONKEY_SEEDS in the build (tests/monkey/CMakeLists.txt).
constexpr int seed_count = DETECTIVE_MONKEY_SEEDS;
constexpr long long events_per_seed = 30000;  // enough for the long chain of cases and the bomb

// Each seed leaves what it covered here, for the coverage test.
std::filesystem::path coverage_file(int seed) {
    return std::filesystem::path(MONKEY_COVERAGE_DIR) / ("seed_" + std::to_string(seed) + ".txt");
}

monkey::Report run_seed(int seed, long long events = events_per_seed) {
    monkey::Options o;
    o.seed = static_cast<std::uint64_t>(seed);
    o.events = events;
    return monkey::run(o);
}

void save(int seed, const monkey::Report& r) {
    std::filesystem::create_directories(coverage_file(seed).parent_path());
    std::ofstream out(coverage_file(seed));
    for (const auto& s : r.scenes_entered) out << "scene " << s << "\n";
    for (const auto& [k, n] : r.cases_completed) out << "case " << k << " " << n << "\n";
}

struct Covered {
    std::set<std::string> scenes;
    std::map<int, int> completed;
};

bool load(int seed, Covered& into) {
    std::ifstream in(coverage_file(seed));
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("scene ", 0) == 0) into.scenes.insert(line.substr(6));
        std::istringstream s(line);
        std::string word;
        int k = 0, n = 0;
        if (s >> word >> k >> n && word == "case") into.completed[k] += n;
    }
    return true;
}

struct MonkeySeed : ::testing::TestWithParam<int> {
    ~MonkeySeed() override { progress::reset(); }
};

TEST_P(MonkeySeed, EveryRuleHoldsAfterEveryEvent) {
    const int seed = GetParam();
    std::filesystem::remove(coverage_file(seed));
    const monkey::Report r = run_seed(seed);
    ASSERT_FALSE(r.finding) << monkey::describe(r);
    EXPECT_EQ(r.events, events_per_seed);
    save(seed, r);
}

INSTANTIATE_TEST_SUITE_P(Seeds, MonkeySeed, ::testing::Range(1, seed_count + 1),
                         [](const auto& info) { return "seed_" + std::to_string(info.param); });

// Over all the CI seeds the monkey has been everywhere and finished every case
// that is built. A seed whose run left nothing behind is run here.
TEST(MonkeyCoverage, EverySceneEnteredAndEveryBuiltCaseCompleted) {
    Covered all;
    for (int seed = 1; seed <= seed_count; ++seed) {
        if (load(seed, all)) continue;
        const monkey::Report r = run_seed(seed);
        ASSERT_FALSE(r.finding) << monkey::describe(r);
        for (const auto& s : r.scenes_entered) all.scenes.insert(s);
        for (const auto& [k, n] : r.cases_completed) all.completed[k] += n;
    }
    progress::reset();
    std::vector<std::string> scenes = {"title", "level selection"};
    for (int k : monkey::built_cases()) scenes.push_back("case " + std::to_string(k));
    for (const std::string& s : scenes) EXPECT_TRUE(all.scenes.count(s)) << s << " never entered";
    for (int k : monkey::built_cases()) EXPECT_GT(all.completed[k], 0) << "case " << k << " never completed";
}

// One seed is one run: the same events, the same report.
TEST(MonkeyRun, ASeedReplaysExactly) {
    const monkey::Report a = run_seed(7, 2000), b = run_seed(7, 2000);
    progress::reset();
    EXPECT_EQ(a.kinds, b.kinds);
    EXPECT_EQ(a.scenes_entered, b.scenes_entered);
    EXPECT_EQ(a.cases_completed, b.cases_completed);
    EXPECT_DOUBLE_EQ(a.game_seconds, b.game_seconds);
    EXPECT_NE(a.kinds, run_seed(8, 2000).kinds);
    progress::reset();
}

// A fault planted in the middle of a run is caught after that very event, and
// the report says how to replay it.
TEST(MonkeyRun, ABrokenRuleIsReportedWithItsSeedIndexAndLastEvents) {
    struct Plant {
        const char* what;
        void (*fault)();
        const char* rule;
    };
    const Plant plants[] = {
        {"too many hints", [] { hint = 3; }, "hint is 3"},
        {"a flag of 2", [] { progress::level_complete(1) = 2; }, "level1_complete is 2"},
        {"a flag that falls", [] { progress::level_complete(2) = 0; }, "level2_complete fell from 1 to 0"},
    };
    for (const Plant& p : plants) {
        SCOPED_TRACE(p.what);
        monkey::Options o;
        o.seed = 3;
        o.events = 1000;
        o.after_event = [&](long long i) {
            if (i == 499 && p.fault == plants[2].fault)
                progress::level_complete(2) = 1;  // a flag that has risen, to fall
            if (i == 500) p.fault();
        };
        const monkey::Report r = monkey::run(o);
        progress::reset();
        ASSERT_TRUE(r.finding);
        EXPECT_EQ(r.finding->event, 500);
        EXPECT_EQ(r.finding->rule, p.rule);
        EXPECT_EQ(r.finding->last_events.size(), 20u);
        EXPECT_NE(monkey::describe(r).find("replay: monkey --seed 3 --events 501"), std::string::npos);
    }
}

// The series-two rules the monkey checks after every event: a case timed out
// stays over; a time-out over a finished search fails nothing.
TEST(MonkeyRules, ASeriesTwoCaseTimedOutStaysOver) {
    engine::headless::Harness h;
    engine::set_content_root(DETECTIVE_ASSETS_DIR);
    progress::reset();
    h.boot(level_8::scene());
    auto* c = h.layer<series_two::case_level>();
    const monkey::SceneKind* kind = monkey::kind_of(c);
    ASSERT_NE(kind, nullptr);
    EXPECT_EQ(monkey::scene_name(*kind, *c), "case 8");
    h.advance(37.0);
    ASSERT_TRUE(c->timed_out());
    EXPECT_TRUE(kind->failed(*c));
    EXPECT_EQ(kind->rules(*c), "");
    EXPECT_EQ(kind->targets(*c, 0), std::vector<const engine::Node*>{c->view().level_button});

    // A view in the states a transparant or a pick running on after the time-out would leave.
    ASSERT_NE(kind->view_rules, nullptr);
    cases::case_view v = c->view();
    v.found_state[0] = 2;
    EXPECT_EQ(kind->view_rules(v), "the case screen opened after the time-out");
    v.found_state[0] = 0;
    v.suspect_chosen = 1;
    EXPECT_EQ(kind->view_rules(v), "a suspect answered after the time-out");
    progress::reset();
}

}  // namespace
