#pragma once
// Plays the game from its launch through the hosts' entry: the title, level
// selection, a series-one case opened from its card and played to a chosen
// point. Touches go to the sprites where they stand.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "cases/progress.h"
#include "cases/series_one/case_level.h"
#include "cases/series_one/level3.h"
#include "cases/series_one/level6.h"
#include "cases/series_one/level7.h"
#include "cases/series_one/magnifier_case.h"
#include "cases/series_two/case_level.h"
#include "cases/series_two/fingerprint_case.h"
#include "engine/director.h"
#include "engine/headless/harness.h"
#include "engine/label.h"
#include "engine/services.h"
#include "engine/sprite.h"
#include "engine/texture_cache.h"
#include "front/HelloWorld.h"
#include "front/levelselection.h"
#include "shell/native.h"
#include "shell/testing.h"

namespace lifecycle {

using series_one::case_level;

inline constexpr double frame = engine::headless::Harness::frame_seconds;
inline constexpr double flight = 1.1;  // an object's pulse and flight home
inline constexpr double sweep = 4.8;   // the scanner bar's six strokes (cases 1 and 4)

// A series-one case and the card that opens it.
struct SeriesOneCase {
    const char* name;
    int card;
    int* opened_by;  // set to 1 so the card opens; null for card 1
    int* flag;
};

inline const SeriesOneCase series_one_cases[] = {
    {"case 1", 1, nullptr, progress::completion_flag(1)},
    {"case 4", 4, progress::completion_flag(3), progress::completion_flag(4)},
    {"case 2", 2, progress::completion_flag(1), progress::completion_flag(2)},
    {"case 3", 3, progress::completion_flag(2), progress::completion_flag(3)},
    {"case 5", 5, progress::completion_flag(4), progress::completion_flag(5)},
};

// The cases whose course runs through an episode of their own; their rows
// play it (the skeleton's steps above stand for cases 1 and 4).
inline const SeriesOneCase bomb_case{"case 6", 6, progress::completion_flag(5), progress::completion_flag(6)};
inline const SeriesOneCase call_case{"case 7", 7, progress::completion_flag(6), progress::completion_flag(7)};

// A series-two case and the card that opens it.
struct SeriesTwoCase {
    const char* name;
    int card;
    int* opened_by;  // set to 1 so the card opens
    int* flag;
};

inline const SeriesTwoCase series_two_cases[] = {
    {"case 8", 8, progress::completion_flag(7), progress::completion_flag(8)},
    {"case 9", 9, progress::completion_flag(8), progress::completion_flag(9)},
    {"case 10", 10, progress::completion_flag(9), progress::completion_flag(10)},
    {"case 13", 13, progress::completion_flag(12), progress::completion_flag(13)},
    {"case 14", 14, progress::completion_flag(13), progress::completion_flag(14)},
    {"case 15", 15, progress::completion_flag(14), progress::completion_flag(15)},
    {"case 16", 16, progress::completion_flag(15), progress::completion_flag(16)},
    // The three whose case screens go their own ways: the slides and the ID
    // card, and the fingerprint search of 12 and 17.
    {"case 11", 11, progress::completion_flag(10), progress::completion_flag(11)},
    {"case 12", 12, progress::completion_flag(11), progress::completion_flag(12)},
    {"case 17", 17, progress::completion_flag(16), progress::completion_flag(17)},
};

// Series two: from a find until the objects answer again; the clock's step;
// the run that finds the clock at zero (the 121st, 36.3 s after set-up).
inline constexpr double find_lock = 1.0;
inline constexpr double clock_step = 0.3;
inline constexpr double clock_out = 121 * clock_step;

struct Game : ::testing::Test {
    engine::headless::Harness h;

    Game() {
        engine::set_content_root(DETECTIVE_ASSETS_DIR);
        progress::reset();
    }
    ~Game() override { progress::reset(); }

    HelloWorld* title() const { return h.layer<HelloWorld>(); }
    levelselection* selection() const { return h.layer<levelselection>(); }
    case_level* lv() const { return h.layer<case_level>(); }

    void tap(const engine::Node* n) { h.tap(n->position().x, n->position().y); }
    void run_until(double t) {
        while (h.time() < t - 1e-9) h.frame();
    }

    // The launch of a first surface in a new process (silent: the sound of
    // the one before ended with it); the title runs.
    void launch() {
        h.audio().clear();
        shell::testing::relaunch();
    }
    // From the title (its Play button arrived): level selection.
    void play_button() {
        run_until(0.5);
        tap(title()->play_button);
        h.frame();
        ASSERT_NE(selection(), nullptr);
    }
    // From level selection: page to the case's card and open it.
    void open(const SeriesOneCase& c) {
        open_card(c.card, c.opened_by);
        ASSERT_NE(lv(), nullptr) << c.name;
    }
    void open(const SeriesTwoCase& c) {
        open_card(c.card, c.opened_by);
        ASSERT_NE(two(), nullptr) << c.name;
    }
    void open_card(int card, int* opened_by) {
        if (opened_by) *opened_by = 1;
        for (int k = 1; k < card; ++k) tap(selection()->next_arrow);
        tap(selection()->level_cards[card - 1]);
        h.frame();
    }
    template <class Case>
    void launch_and_open(const Case& c) {
        launch();
        play_button();
        open(c);
    }

    // --- a case, step by step; each returns when its call-back has run ---
    // Touches object k (1 to 6; a series-two case: 1 to 5) and returns the game time of the touch.
    double touch_object(int k) {
        const double at = h.time();
        if (lv()) tap(lv()->view().hidden_objects[k - 1]);
        else if (k >= 1 && k <= series_two::object_count) tap(two()->view().hidden_objects[k - 1]);
        return at;
    }
    int object_count() const { return lv()->content().object_count; }
    const series_one::magnifier_case* magnifier_case() const {
        return dynamic_cast<const series_one::magnifier_case*>(lv());
    }
    bool suspects_at_once() const { return dynamic_cast<const level3*>(lv()) != nullptr; }
    // From the choice to the verdict: the scanner bar, the fingerprint scan or case 3's pulse.
    double check_seconds() const { return magnifier_case() ? 6.0 : suspects_at_once() ? 2.4 : sweep; }
    // From the match to the arrest button (the magnifier cases bring it a second later).
    double arrest_delay() const { return magnifier_case() ? 1.0 : 0.0; }

    // Every object found and home; returns when the last one landed.
    double find_all() {
        double landed = 0;
        for (int k = 1; k <= lv()->content().object_count; ++k) {
            landed = touch_object(k) + flight;
            run_until(landed + frame);
        }
        return landed;
    }
    void open_case_screen() {
        const double landed = find_all();
        run_until(landed + 2.0 + frame);
        ASSERT_EQ(lv()->view().stage, 1);
    }
    // Both suspects in: the evidence touched, or the magnifier's sweep run out
    // (case 3 brings them with the case screen).
    void bring_suspects() {
        open_case_screen();
        if (suspects_at_once()) return;
        if (const auto* m = magnifier_case()) {
            tap(m->view().own_sprite("magnifier"));
            run_until(h.time() + m->magnifier_sweep_seconds() + frame);
        } else {
            tap(lv()->view().evidence);
        }
        ASSERT_EQ(lv()->view().stage, 2);
    }
    // Picks a suspect; returns the time of the touch (the check starts then).
    double choose(bool culprit) {
        bring_suspects();
        const double at = h.time();
        const bool culprit_left = lv()->content().culprit == series_one::suspect::one;
        tap(culprit == culprit_left ? lv()->view().suspect_one : lv()->view().suspect_two);
        EXPECT_EQ(lv()->view().stage, 3);
        return at;
    }
    // The match shown and the arrest made; returns the time of the arrest.
    double arrest() {
        run_until(choose(true) + check_seconds() + arrest_delay() + frame);
        EXPECT_EQ(lv()->view().stage, 4);
        const double at = h.time();
        tap(lv()->view().arrest_button);
        EXPECT_EQ(lv()->view().stage, 5);
        return at;
    }

    // --- the episodes of cases 6 and 7 ---
    level6* bomb() const { return h.layer<level6>(); }
    level7* phone() const { return h.layer<level7>(); }
    // Touches the bomb; returns the time the panel opened (the fuse is lit then).
    double open_bomb() {
        tap(bomb()->view().own_sprite("bomb"));
        return h.time();
    }
    // One drag of the cutter let go at `at` (the blue and green zones are
    // both under it at (512, 346.5), the red one alone at (512, 478)).
    void cut(engine::Point at) {
        h.press(at.x, at.y);
        h.move(at.x, at.y);
        h.release(at.x, at.y);
    }
    void defuse() {
        open_bomb();
        cut({512, 346.5f});
    }
    // The evidence, its pause, the suspect and his call button; returns the time the phone rang.
    double call(bool culprit) {
        open_case_screen();
        tap(phone()->view().evidence);
        h.advance(2.0);
        tap(culprit ? phone()->view().suspect_two : phone()->view().suspect_one);
        tap(culprit ? phone()->view().own_sprite("call_button_two") : phone()->view().own_sprite("call_button_one"));
        return h.time();
    }

    // --- a series-two case, step by step ---
    series_two::case_level* two() const { return h.layer<series_two::case_level>(); }
    // Every object found, one after the other; returns the time of the last touch.
    double find_five() {
        double last = 0;
        for (int k = 1; k <= series_two::object_count; ++k) {
            last = touch_object(k);
            run_until(last + find_lock + frame);
        }
        return last;
    }
    // The case screen open and the evidence board touched: both suspects out.
    void suspects_out() {
        run_until(find_five() + two()->transparant_delay() + frame);
        ASSERT_EQ(two()->view().found_state[0], 2);
        if (auto* f = dynamic_cast<series_two::fingerprint_case*>(two())) {
            // Cases 12 and 17: the suspects come out of the magnifier's search.
            tap(f->view().own_sprite("magnifier"));
            run_until(h.time() + 10.0 + frame);
            ASSERT_TRUE(in_frame(f->view().suspect_one));
            return;
        }
        tap(two()->view().evidence);
        ASSERT_EQ(two()->view().suspects_shown, 1);
        if (!in_frame(two()->view().suspect_one)) run_until(h.time() + 0.5 + frame);  // case 11's slide in
    }
    // Picks the culprit or the innocent suspect; returns the time of the pick.
    double pick(bool culprit) {
        suspects_out();
        const double at = h.time();
        tap(culprit ? two()->view().culprit_sprite() : two()->view().innocent_sprite());
        EXPECT_EQ(two()->view().suspect_chosen, 1);
        return at;
    }
    // The match and the arrest; returns the time of the arrest.
    double arrest_two() {
        run_until(pick(true) + two()->content().verdict_delay + frame);
        const double at = h.time();
        tap(two()->view().arrest_button);
        return at;
    }

    static bool in_frame(const engine::Node* n) { return n->bounding_box().intersects({{0, 0}, {1024, 768}}); }

    // Everything a frame can change, as text: each node of the running scene
    // (picture or text, place, scale, visibility, opacity), the case's own
    // fields, and the engine's timers and running actions.
    std::string state() const {
        std::ostringstream out;
        engine::Director& d = engine::director();
        out << "timers " << d.scheduler().count() << " actions " << d.action_manager().count() << "\n";
        out << "loops";
        auto& audio = const_cast<engine::headless::Harness&>(h).audio();
        for (const auto& [handle, name] : audio.loop_handles()) out << " " << name;
        out << (audio.effects_paused() ? " paused" : "") << "\n";
        if (const case_level* c = lv()) {
            out << "stage " << c->view().stage << " found_index " << c->view().found_index << " remaining "
                << c->view().remaining_time << " found";
            for (int s : c->view().found_state) out << " " << s;
            out << "\n";
        }
        if (const series_two::case_level* c = two()) {
            out << "remaining " << c->view().remaining_time << " find_lock " << c->view().find_lock << " hints "
                << c->view().hints_left << " shown " << c->view().suspects_shown << " chosen "
                << c->view().suspect_chosen << " timed out " << c->timed_out() << " found";
            for (int s : c->view().found_state) out << " " << s;
            out << "\n";
        }
        if (engine::Scene* s = d.running_scene()) describe(*s, out);
        return out.str();
    }

private:
    static void describe(const engine::Node& n, std::ostringstream& out) {
        if (auto* s = dynamic_cast<const engine::Sprite*>(&n)) out << s->texture()->name;
        else if (auto* l = dynamic_cast<const engine::Label*>(&n)) out << '"' << l->text() << '"';
        else out << "node";
        out << " " << n.position().x << "," << n.position().y << " x" << n.scale_x() << "," << n.scale_y()
            << (n.visible() ? "" : " hidden") << " a" << int(n.opacity()) << "\n";
        n.for_each_child([&](engine::Node& c) { describe(c, out); });
    }
};

}  // namespace lifecycle
