#pragma once
// Plays a series-one case through the harness: taps on sprites where they
// stand, the search run to its end, the case screen opened.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "cases/progress.h"
#include "cases/series_one/case_level.h"
#include "cases/series_one/level1.h"
#include "cases/series_one/level4.h"
#include "engine/director.h"
#include "engine/headless/harness.h"
#include "engine/services.h"
#include "engine/texture_cache.h"
#include "front/levelselection.h"
#include "front/way_out.h"

namespace case_tests {

using series_one::case_level;

// The flight home: 0.3 s + 0.3 s pulse, 0.5 s to the icon.
inline constexpr double flight = 1.1;
inline constexpr double frame = engine::headless::Harness::frame_seconds;

struct CaseFixture : ::testing::Test {
    engine::headless::Harness h;

    CaseFixture() {
        progress::reset();
        engine::set_content_root(DETECTIVE_ASSETS_DIR);
        front::install_way_out();  // as the launch does
    }
    ~CaseFixture() override { progress::reset(); }

    case_level* lv() const { return h.layer<case_level>(); }

    void tap(const engine::Node* node) { h.tap(node->position().x, node->position().y); }
    // Game time since the first scene was booted (its first frame included).
    void run_until(double t) {
        while (h.time() < t - 1e-9) h.frame();
    }

    // Touches every object still in the picture and lets it fly home.
    void find_all() {
        for (int k = 1; k <= lv()->content().object_count; ++k) {
            if (lv()->view().found_state[k - 1] != 0) continue;
            tap(lv()->view().hidden_objects[k - 1]);
            h.advance(flight + frame);
        }
    }
    // The search done and the all-found check run: the case screen with the evidence.
    void open_case_screen() {
        find_all();
        h.advance(2.0);
        ASSERT_EQ(lv()->view().stage, 1);
    }
    // The evidence touched: both suspects in their slots.
    void bring_suspects() {
        open_case_screen();
        tap(lv()->view().evidence);
        ASSERT_EQ(lv()->view().stage, 2);
    }

    // Under the failed banner nothing of the case but its level button
    // answers: the hint caption, a suspect's slot and the arrest button's
    // place touched spend no hint, move no stage, send no activity command
    // and leave the case unsolved (`flag`).
    void expect_only_the_level_button_answers(const int& flag) {
        tap(lv()->view().hint_caption);
        h.tap(233, 437);
        h.tap(248, 147);
        h.advance(3.0);
        EXPECT_EQ(hint, 2);
        EXPECT_EQ(lv()->view().stage, 3);
        EXPECT_TRUE(h.urls().texts().empty());
        EXPECT_EQ(flag, 0);
    }

    static std::string picture(const engine::Sprite* s) { return s->texture()->name; }
    static bool off_frame(const engine::Node* n) { return !n->bounding_box().intersects({{0, 0}, {1024, 768}}); }
    std::size_t count_effect(const std::string& name) const {
        auto e = const_cast<engine::headless::Harness&>(h).audio().effects();
        return static_cast<std::size_t>(std::count(e.begin(), e.end(), name));
    }
};

// A case with a looping sound of its own (the bomb's ticking, the phone's
// ringing), booted fresh and left at the end as a player leaves it: its loop
// must not outlive it.
template <class Level>
struct LoopingCaseFixture : CaseFixture {
    void SetUp() override { h.boot(Level::scene()); }
    void TearDown() override {
        if (!h.layer<Level>()) return;
        h.back();
        h.frame();
        EXPECT_TRUE(h.audio().looping().empty());
    }
    Level* c() const { return h.layer<Level>(); }
};

}  // namespace case_tests
