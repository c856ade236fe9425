// The playthrough bot from a fresh launch: it solves every built case in the
// order the cards unlock, each card opening only once the case before has set
// its flag; and it fails each case once before solving it, which leaves the
// flags and the activity commands as the game's rules say.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "cases/catalogue.h"
#include "cases/progress.h"
#include "engine/director.h"
#include "front/HelloWorld.h"
#include "front/ad_unit.h"
#include "front/levelselection.h"
#include "tests/bot/expected_run.h"
#include "playthrough/playthrough.h"
#include "tests/support/fresh_process.h"

namespace {

using bot_tests::built;
using bot_tests::last_built;
using playthrough::Outcome;

int flag(int card) { return *progress::completion_flag(card); }

// The kind of case the bot played behind each card, from its report.
std::map<int, const playthrough::Route*> routes_played(const playthrough::Report& r) {
    std::map<int, const playthrough::Route*> out;
    for (const playthrough::CaseRecord& c : r.cases) out[c.card] = c.route;
    return out;
}

// Every built case was played, each of a kind the bot knows.
void expect_every_case_played(const std::map<int, const playthrough::Route*>& routes) {
    for (int k = 1; k <= last_built(); ++k) {
        ASSERT_TRUE(routes.count(k)) << "case " << k << " was not played";
        ASSERT_NE(routes.at(k), nullptr) << "case " << k;
    }
}

// The cases of each series: the first clock runs 181 s and logs "level
// complete" at each search's end; the second runs 36.3 s, gives two hints per
// case and completes the case with its search.
struct Series {
    int one = 0, two = 0;
};
Series by_series(const std::map<int, const playthrough::Route*>& routes) {
    Series n;
    for (const auto& [card, route] : routes) (route->completes_on_search ? n.two : n.one)++;
    return n;
}

// Watches the run frame by frame: notes every scene that starts with the flags
// as they stand, and checks that level selection's lock badges follow the flags.
class WatchingDriver : public playthrough::Driver {
public:
    struct SceneStart {
        std::string kind;        // "title", "selection" or "case"
        std::vector<int> flags;  // flags[k] is level k's flag; [0] unused
    };

    void frame() override {
        Driver::frame();
        engine::Scene* scene = engine::director().running_scene();
        engine::Layer* layer = scene ? scene->layer() : nullptr;
        if (layer != last_) {
            last_ = layer;
            SceneStart s{kind_of(layer), std::vector<int>(static_cast<std::size_t>(progress::case_count()) + 1, 0)};
            for (int k = 1; k <= progress::case_count(); ++k) s.flags[k] = flag(k);
            starts.push_back(s);
        }
        if (auto* sel = dynamic_cast<levelselection*>(layer)) {
            for (int k = 2; k <= progress::case_count(); ++k) {
                const engine::Sprite* badge = sel->lock_badges[k - 1];
                if (badge->running_action_count() > 0) continue;  // blinking
                if (badge->visible() != (flag(k - 1) != 1))
                    badge_faults.push_back("badge " + std::to_string(k) + " at " +
                                           std::to_string(engine::director().game_time()));
            }
        }
    }

    std::vector<SceneStart> starts;
    std::vector<std::string> badge_faults;

private:
    static std::string kind_of(engine::Layer* layer) {
        if (dynamic_cast<HelloWorld*>(layer)) return "title";
        if (dynamic_cast<levelselection*>(layer)) return "selection";
        return layer ? "case" : "none";
    }
    engine::Layer* last_ = nullptr;
};

struct BotRun : ::testing::Test {
    test_support::FreshProcess process{DETECTIVE_ASSETS_DIR};
    WatchingDriver driver;

    engine::headless::Harness& h() { return process.harness; }

    // Every case scene that started, with the record of the attempt it began.
    void expect_cases_opened_in_order(const playthrough::Report& r) {
        std::vector<const WatchingDriver::SceneStart*> case_starts;
        for (const auto& s : driver.starts)
            if (s.kind == "case") case_starts.push_back(&s);
        std::vector<int> attempted;
        for (const auto& c : r.cases) attempted.push_back(c.card);
        ASSERT_EQ(case_starts.size(), attempted.size());
        std::map<int, int> tries;
        const auto routes = routes_played(r);
        for (std::size_t i = 0; i < attempted.size(); ++i) {
            const int card = attempted[i];
            SCOPED_TRACE("attempt " + std::to_string(i + 1) + " at case " + std::to_string(card));
            if (card > 1) {
                EXPECT_EQ(case_starts[i]->flags[card - 1], 1);  // the case before is solved
            }
            // And this one not yet, nor by a failure; but a series-two case is
            // complete once an attempt found its objects (the innocent pick
            // comes after the time-out).
            const playthrough::Route* route = routes.at(card);
            const bool searched_before =
                route && route->completes_on_search && tries[card] >= (route->clock_fails ? 2 : 1);
            EXPECT_EQ(case_starts[i]->flags[card], searched_before ? 1 : 0);
            ++tries[card];
        }
        EXPECT_EQ(driver.badge_faults, std::vector<std::string>{});
    }

    // Every case up to the last built is complete; nothing beyond it.
    void expect_final_flags() {
        for (int k = 1; k <= progress::case_count(); ++k)
            EXPECT_EQ(flag(k), k <= last_built() ? 1 : 0) << "level " << k;
    }

    std::size_t effects_named(const std::string& name) {
        const auto e = h().audio().effects();
        return static_cast<std::size_t>(std::count(e.begin(), e.end(), name));
    }
};

std::vector<std::pair<int, Outcome>> outcomes(const playthrough::Report& r) {
    std::vector<std::pair<int, Outcome>> out;
    for (const auto& c : r.cases) out.emplace_back(c.card, c.outcome);
    return out;
}

const std::string ad = front::ad_unit_id();

// ------------------------------------------------------------ solved in order

struct SolvingRow {
    const char* name;
    playthrough::Options options;
};

void PrintTo(const SolvingRow& r, std::ostream* os) { *os << r.name; }

const SolvingRow solving_rows[] = {
    {"plain", {}},
    {"hints_spent", {.spend_hints = true}},
    {"clock_run_out", {.run_out_clock = true}},
};

struct SolvesEveryCase : BotRun, ::testing::WithParamInterface<SolvingRow> {};

TEST_P(SolvesEveryCase, InUnlockOrderFromAFreshLaunch) {
    for (int k = 1; k <= progress::case_count(); ++k) ASSERT_TRUE(built(k)) << "card " << k << " opens no case";
    const playthrough::Options o = GetParam().options;
    const playthrough::Report r = playthrough::Bot(driver, o).play();
    ASSERT_TRUE(r.ok()) << r.error;
    const auto routes = routes_played(r);
    expect_every_case_played(routes);

    std::vector<std::pair<int, Outcome>> expected;
    int solved = 0, informing_clocks = 0;
    for (int k = 1; k <= last_built(); ++k) {
        expected.emplace_back(k, Outcome::solved);
        ++solved;
        if (!routes.at(k)->clock_fails) ++informing_clocks;
    }
    EXPECT_EQ(outcomes(r), expected);
    EXPECT_EQ(h().urls().texts(), bot_tests::expected_commands());

    expect_cases_opened_in_order(r);
    expect_final_flags();
    EXPECT_NE(h().layer<HelloWorld>(), nullptr);
    const Series series = by_series(routes);
    EXPECT_EQ(h().log().count("level complete"), static_cast<std::size_t>(series.one));
    EXPECT_EQ(effects_named("policeavechhe.mp3"), static_cast<std::size_t>(solved));

    // Two hints for the whole first series, both spent in the first case; two of its own in each later one.
    EXPECT_EQ(hint, o.spend_hints ? 0 : 2);
    // Case 11 gives its hints with "Change_Sound.mp3".
    const unsigned own_hint_sound = 1u;
    EXPECT_EQ(effects_named("hintsound.mp3"), o.spend_hints ? 2u + 2u * (series.two - own_hint_sound) : 0u);
    // The series-one clock only informs: it runs out and the case is still
    // solved. A series-two case whose last object is found in the clock's last
    // second is solved too. A clock that fails a case of the first series (the
    // bomb's fuse) is not let run out on the way to solving it.
    EXPECT_EQ(h().log().count("game over"),
              o.run_out_clock ? static_cast<std::size_t>(informing_clocks + series.two) : 0u);
    if (o.run_out_clock) {
        EXPECT_GT(r.game_seconds, 181.0 * informing_clocks + 36.0 * series.two);
    }
    for (const auto& c : r.cases)
        if (c.outcome == Outcome::solved) {
            EXPECT_GT(c.ended_at, c.opened_at);
        }
}

INSTANTIATE_TEST_SUITE_P(Bot, SolvesEveryCase, ::testing::ValuesIn(solving_rows),
                         [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------ failed first

TEST_F(BotRun, FailsEachCaseOnceThenSolvesIt) {
    for (int k = 1; k <= progress::case_count(); ++k) ASSERT_TRUE(built(k)) << "card " << k << " opens no case";
    const playthrough::Report r = playthrough::Bot(driver, {.fail_first = true}).play();
    ASSERT_TRUE(r.ok()) << r.error;
    const auto routes = routes_played(r);
    expect_every_case_played(routes);

    // The innocent suspect fails each built case; so do the clock where it can
    // and the case's own wrong move where it has one (the bomb's red wire).
    std::vector<std::pair<int, Outcome>> expected;
    std::vector<std::string> commands = {ad, ad, "fullad"};
    int reached_the_case_screen = 0, solved = 0;
    for (int k = 1; k <= last_built(); ++k) {
        const playthrough::Route* route = routes.at(k);
        const int failures = 1 + (route->clock_fails ? 1 : 0) + (route->wrong_move_fails ? 1 : 0);
        for (int i = 0; i < failures; ++i) {
            expected.emplace_back(k, Outcome::failed);
            commands.push_back("fullad");  // a failure sends nothing; the level button "fullad"
        }
        expected.emplace_back(k, Outcome::solved);
        commands.push_back("charstboost");
        commands.push_back("fullad");
        // In the first series the innocent suspect and the solution are chosen
        // on the case screen, each after a search that logs "level complete"; a
        // clock run out or a wrong move ends the case before its search is done.
        // The second series logs nothing there.
        if (!route->completes_on_search) reached_the_case_screen += 2;
        ++solved;
    }
    commands.push_back(ad);
    EXPECT_EQ(outcomes(r), expected);
    EXPECT_EQ(h().urls().texts(), commands);

    // Each reopening after a failure still found the case's flag at 0 (and the
    // bot found the next card still locked: it touched it and nothing opened).
    expect_cases_opened_in_order(r);
    expect_final_flags();
    EXPECT_GT(reached_the_case_screen, 0);
    EXPECT_EQ(h().log().count("level complete"), static_cast<std::size_t>(reached_the_case_screen));
    EXPECT_EQ(effects_named("policeavechhe.mp3"), static_cast<std::size_t>(solved));  // arrests only
    EXPECT_EQ(hint, 2);
}

}  // namespace
