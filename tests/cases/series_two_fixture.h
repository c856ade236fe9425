#pragma once
// Plays a series-two case through the harness: taps on sprites where they
// stand, the search, the case screen, the pick, the scan and the verdict.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "cases/progress.h"
#include "cases/series_two/case_level.h"
#include "engine/director.h"
#include "engine/headless/harness.h"
#include "engine/services.h"
#include "engine/texture_cache.h"
#include "front/levelselection.h"
#include "front/way_out.h"

namespace case_tests {

namespace two {

using series_two::case_level;

inline constexpr double frame = engine::headless::Harness::frame_seconds;
// From a touch on an object until its icon dims and the objects answer again.
inline constexpr double find_lock_time = 1.0;

struct Fixture : ::testing::Test {
    engine::headless::Harness h;

    Fixture() {
        progress::reset();
        engine::set_content_root(DETECTIVE_ASSETS_DIR);
        front::install_way_out();  // as the launch does
    }
    ~Fixture() override { progress::reset(); }

    case_level* lv() const { return h.layer<case_level>(); }
    void tap(const engine::Node* node) { h.tap(node->position().x, node->position().y); }
    void run_until(double t) {
        while (h.time() < t - 1e-9) h.frame();
    }

    // Touches object k and waits until the objects answer again.
    void find(int k) {
        tap(lv()->view().hidden_objects[k - 1]);
        h.advance(find_lock_time + frame);
    }
    // Every object still unfound, one after the other; returns the time of the last touch.
    double find_all() {
        double last = h.time();
        for (int k = 1; k <= series_two::object_count; ++k) {
            if (lv()->view().found_state[k - 1] != 0) continue;
            last = h.time();
            find(k);
        }
        return last;
    }
    // The search over and the case screen open with the evidence board.
    void open_case_screen() {
        find_all();
        h.advance(2.0);
        ASSERT_EQ(lv()->view().found_state[0], 2);
    }
    void bring_suspects() {
        open_case_screen();
        tap(lv()->view().evidence);
        ASSERT_EQ(lv()->view().suspects_shown, 1);
    }

    static std::string picture(const engine::Sprite* s) { return s->texture()->name; }
    static bool off_frame(const engine::Node* n) { return !n->bounding_box().intersects({{0, 0}, {1024, 768}}); }
    std::size_t count_effect(const std::string& name) {
        auto e = h.audio().effects();
        return static_cast<std::size_t>(std::count(e.begin(), e.end(), name));
    }
};

}  // namespace two
}  // namespace case_tests
