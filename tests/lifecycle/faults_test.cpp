// A pause, a lost GL context, or both, at any moment of a case leave the case
// where it was: the same stage, the same pending call-backs, and each of them
// fires at the same game time as in a run without the fault. The game time
// does not count the pause, and the host's first frame after a long pause
// fires no burst of timers.
//
// Every row is played twice from launch: once undisturbed, once with the
// fault at the moment; what each frame shows afterwards must be the same.

#include <functional>
#include <limits>
#include <vector>

#include "tests/lifecycle/play.h"

namespace lifecycle {
namespace {

// A moment of a case with a call-back pending: how to reach it (returns the
// game time the call-back is due), and how to see that it ran.
struct Moment {
    const char* name;
    std::function<double(Game&)> reach;
    std::function<bool(const Game&)> done;  // null: nothing is due, the frames alone are compared
    // The cases that have the moment (null: every case).
    std::function<bool(const Game&)> applies = nullptr;
};

const Moment moments[] = {
    {"an object in flight",
     [](Game& g) {
         const double due = g.touch_object(2) + flight;
         g.run_until(due - 0.6);
         return due;
     },
     [](const Game& g) {
         return g.lv()->view().found_index == 0 && !Game::in_frame(g.lv()->view().hidden_objects[1]);
     }},
    {"the all-found check pending",
     [](Game& g) {
         // All but the last home and their checks run out, so the last landing asks for the one that opens the case screen.
         const int last = g.object_count();
         for (int k = 1; k < last; ++k) g.run_until(g.touch_object(k) + flight + frame);
         g.h.advance(2.0);
         const double due = g.touch_object(last) + flight + 2.0;
         g.run_until(due - 1.0);
         return due;
     },
     [](const Game& g) { return g.lv()->view().stage == 1; }},
    {"the scanner sweep",
     [](Game& g) {
         const double due = g.choose(true) + g.check_seconds();
         g.run_until(due - 2.5);
         return due;
     },
     [](const Game& g) { return g.lv()->view().stage == 4; }},
    {"the magnifier sweep",
     [](Game& g) {
         g.open_case_screen();
         const auto* m = g.magnifier_case();
         g.tap(m->view().own_sprite("magnifier"));
         const double due = g.h.time() + m->magnifier_sweep_seconds();
         g.run_until(due - 3.0);
         return due;
     },
     [](const Game& g) { return Game::in_frame(g.lv()->view().suspect_one); },
     [](const Game& g) { return g.magnifier_case() != nullptr; }},
    {"the failed banner pending",
     [](Game& g) {
         const double due = g.choose(false) + g.check_seconds() + 1.0;
         g.run_until(due - 0.5);
         return due;
     },
     [](const Game& g) { return Game::in_frame(g.lv()->view().case_failed_banner); }},
    {"the solved banner pending",
     [](Game& g) {
         const double due = g.arrest() + 2.0;
         g.run_until(due - 1.0);
         return due;
     },
     [](const Game& g) { return Game::in_frame(g.lv()->view().case_solved_banner); }},
};

void host_frames(int n, float dt = static_cast<float>(frame)) {
    for (int i = 0; i < n; ++i) shell::step_frame(dt);
}

// What the host does; a paused host still asks for a few frames before it
// stops, and its first frame after resume carries the ten minutes it was away.
struct Fault {
    const char* name;
    void (*apply)();
};

const Fault faults[] = {
    {"pause and resume",
     [] {
         shell::pause();
         host_frames(120);
         shell::resume();
         host_frames(1, 600.0f);
     }},
    {"a lost context", [] { shell::native_init(1920, 1080); }},
    // The order of an app sent away long enough to lose its GL context: the
    // new surface, and with it the native init, comes after the resume.
    {"pause, resume on a new surface",
     [] {
         shell::pause();
         host_frames(30);
         shell::resume();
         shell::native_init(1024, 768);
         host_frames(1, 600.0f);
     }},
};

struct Trace {
    std::vector<std::pair<double, std::string>> changes;  // game time, what the frame shows
    std::vector<std::pair<double, std::string>> commands, log;
    double done_at = -1;
};

// Plays case `c` to moment `m` twice: once undisturbed, then once per fault
// applied there; each faulted run must show what the undisturbed one did.
struct Faults : Game {
    template <class Case>
    void check(const Case& c, const Moment& m) {
        if (m.applies) {
            launch_and_open(c);
            if (!m.applies(*this)) return;
        }
        const double watch = 6.0;  // seconds of game time watched after the moment
        if (m.applies) {
            launch_and_open(c);
            if (!m.applies(*this)) return;
        }
        // Plays to the moment, applies the fault (if any) and watches.
        auto play = [&](const Fault* fault, double& due) {
            Trace t;
            launch_and_open(c);
            due = m.reach(*this);
            if (m.done) {
                EXPECT_FALSE(m.done(*this)) << "nothing pending at the moment";
            }
            h.urls().clear();
            h.log().clear();
            if (fault) {
                const std::string before = state();
                const double at = h.time();
                fault->apply();
                EXPECT_EQ(h.time(), at) << "the fault moved the game time";
                EXPECT_EQ(state(), before) << "the fault changed the case";
            }
            const double end = h.time() + watch;
            std::string last;
            while (h.time() < end - 1e-9) {
                h.frame();
                if (std::string s = state(); s != last) {
                    t.changes.emplace_back(h.time(), s);
                    last = std::move(s);
                }
                if (t.done_at < 0 && m.done && m.done(*this)) t.done_at = h.time();
            }
            for (const auto& r : h.urls().calls()) t.commands.emplace_back(r.time, r.what);
            for (const auto& r : h.log().lines()) t.log.emplace_back(r.time, r.what);
            return t;
        };
        double due = 0;
        const Trace calm = play(nullptr, due);
        if (m.done) {
            SCOPED_TRACE(std::string(c.name) + ", " + m.name + ", undisturbed");
            EXPECT_NEAR(calm.done_at, due, 2 * frame + 1e-6) << "the call-back is not due when the row says";
        }
        for (const Fault& f : faults) {
            SCOPED_TRACE(std::string(c.name) + ", " + m.name + ", " + f.name);
            double due_again = 0;
            const Trace t = play(&f, due_again);
            EXPECT_EQ(due_again, due);
            EXPECT_EQ(t.done_at, calm.done_at);
            EXPECT_EQ(t.commands, calm.commands);
            EXPECT_EQ(t.log, calm.log);
            ASSERT_EQ(t.changes.size(), calm.changes.size());
            for (std::size_t i = 0; i < t.changes.size(); ++i) {
                EXPECT_EQ(t.changes[i].first, calm.changes[i].first) << "change " << i;
                EXPECT_EQ(t.changes[i].second, calm.changes[i].second) << "change " << i;
            }
        }
    }
};

TEST_F(Faults, LeaveTheCaseWhereItWasAndItsCallBacksOnTime) {
    for (const SeriesOneCase& c : series_one_cases)
        for (const Moment& m : moments) check(c, m);
}

// The second series: its fast clock, the time-out (over an unfinished and
// over a finished search), the case screen pending, the scan and the outcomes.
const Moment series_two_moments[] = {
    {"the fast clock running",
     [](Game& g) {
         const double opened = g.h.time();
         g.run_until(opened + 5.0);
         return opened + 18 * clock_step;  // the run that shows 01:42
     },
     [](const Game& g) { return g.two()->view().remaining_time <= 102.0f; }},
    {"the time-out coming",
     [](Game& g) {
         const double opened = g.h.time();
         g.touch_object(1);
         g.run_until(opened + clock_out - 0.15);
         return opened + clock_out;
     },
     [](const Game& g) { return g.two()->timed_out(); }},
    {"the time-out over a finished search",
     [](Game& g) {
         const double opened = g.h.time();
         for (int k = 1; k <= 4; ++k) g.run_until(g.touch_object(k) + find_lock + frame);
         g.run_until(opened + clock_out - 0.5);
         const double due = g.touch_object(5) + 2.0;
         g.run_until(opened + clock_out - 0.15);
         return due;
     },
     [](const Game& g) { return g.two()->view().found_state[0] == 2 && !g.two()->timed_out(); }},
    {"the case screen pending",
     [](Game& g) {
         const double due = g.find_five() + 2.0;
         g.run_until(due - 0.8);
         return due;
     },
     [](const Game& g) { return g.two()->view().found_state[0] == 2; }},
    {"the scan",
     [](Game& g) {
         const double due = g.pick(true) + g.two()->content().verdict_delay;
         g.run_until(due - 3.0);
         return due;
     },
     [](const Game& g) { return Game::in_frame(g.two()->view().arrest_button); }},
    {"the failed banner pending",
     [](Game& g) {
         const double due = g.pick(false) + g.two()->content().verdict_delay;
         g.run_until(due - 0.5);
         return due;
     },
     [](const Game& g) { return Game::in_frame(g.two()->view().case_failed_banner); }},
    {"the solved banner pending",
     [](Game& g) {
         const double due = g.arrest_two() + 2.0;
         g.run_until(due - 1.0);
         return due;
     },
     [](const Game& g) { return Game::in_frame(g.two()->view().case_solved_banner); }},
};

TEST_F(Faults, LeaveASeriesTwoCaseWhereItWasAndItsClockOnTime) {
    // Case 8 (its fingerprint scanner) and case 14 (the long magnifier scan).
    for (const SeriesTwoCase& c : {series_two_cases[0], series_two_cases[4]})
        for (const Moment& m : series_two_moments) check(c, m);
}

// The bomb of case 6: the ticking before it is found, its fuse, the blast
// after the red wire, the defusal clearing away.
const Moment bomb_moments[] = {
    {"the ticking, the bomb not found", [](Game& g) { g.h.advance(3.0); return 0.0; }, nullptr},
    {"the fuse burning",
     [](Game& g) {
         const double due = g.open_bomb() + 5.0;
         g.run_until(due - 1.5);
         return due;
     },
     [](const Game& g) { return g.bomb()->view().time_label->text() == "00:05"; }},
    {"the fuse's last warnings",
     [](Game& g) {
         const double due = g.open_bomb() + 11.0;
         g.run_until(due - 2.5);
         return due;
     },
     [](const Game& g) { return (g.bomb()->view().count("exploded") == 1); }},
    {"the blast after the red wire",
     [](Game& g) {
         g.open_bomb();
         g.h.advance(1.0);
         g.cut({512, 478});
         const double due = g.h.time() + 2.0;
         g.run_until(due - 1.2);
         return due;
     },
     [](const Game& g) { return (g.bomb()->view().count("exploded") == 1); }},
    {"the defused bomb clearing away",
     [](Game& g) {
         g.open_bomb();
         g.h.advance(1.0);
         g.cut({512, 346.5f});
         const double due = g.h.time() + 2.0;
         g.run_until(due - 0.7);
         return due;
     },
     [](const Game& g) { return g.bomb()->view().count("bomb_state") == level6::bomb_over; }},
};

// The phone call of case 7: the suspects' pause, the ringing of either number, the wrong number.
const Moment call_moments[] = {
    {"the suspects' pause after the evidence",
     [](Game& g) {
         g.open_case_screen();
         g.tap(g.phone()->view().evidence);
         const double due = g.h.time() + 2.0;
         g.run_until(due - 1.0);
         return due;
     },
     [](const Game& g) { return g.phone()->view().stage == 2; }},
    {"the ringing, the culprit's number",
     [](Game& g) {
         const double due = g.call(true) + 2.0;
         g.run_until(due - 1.0);
         return due;
     },
     [](const Game& g) { return g.phone()->view().stage == 4; }},
    {"the ringing, the wrong number",
     [](Game& g) {
         const double due = g.call(false) + 2.0;
         g.run_until(due - 0.5);
         return due;
     },
     [](const Game& g) { return Game::in_frame(g.phone()->view().own_sprite("wrong_number")); }},
    {"the wrong number's failed banner pending",
     [](Game& g) {
         const double due = g.call(false) + 4.0;
         g.run_until(due - 1.0);
         return due;
     },
     [](const Game& g) { return Game::in_frame(g.phone()->view().case_failed_banner); }},
};

TEST_F(Faults, TheBombAndThePhoneCallGoOnWhereTheyWere) {
    for (const Moment& m : bomb_moments) check(bomb_case, m);
    for (const Moment& m : call_moments) check(call_case, m);
}

// The host's first frame after a pause may carry any length of time, even
// one that is no time at all; the frame loop takes it as 0 and the case's
// one-second clock goes on from where it was.
using FirstFrame = Game;

TEST_F(FirstFrame, AfterResumeHasNoTimeInIt) {
    launch_and_open(series_one_cases[0]);
    // Just after a tick, then 24 frames (0.4 s) into the next second.
    const float before = lv()->view().remaining_time;
    while (lv()->view().remaining_time == before) h.frame();
    h.advance(24 * frame);
    const float left = lv()->view().remaining_time;
    for (float gap : {600.0f, 86400.0f, 0.0f, -1.0f, std::numeric_limits<float>::infinity(),
                      std::numeric_limits<float>::quiet_NaN()}) {
        SCOPED_TRACE(gap);
        const double at = h.time();
        shell::pause();
        shell::resume();
        host_frames(1, gap);
        EXPECT_EQ(h.time(), at);
        EXPECT_EQ(lv()->view().remaining_time, left);
    }
    // The 0.4 s before the pauses still count: the next tick is 36 frames on.
    h.advance(35 * frame);
    EXPECT_EQ(lv()->view().remaining_time, left);
    h.frame();
    EXPECT_EQ(lv()->view().remaining_time, left - 1.0f);
}

}  // namespace
}  // namespace lifecycle
