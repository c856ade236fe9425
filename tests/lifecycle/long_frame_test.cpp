// One frame that carries any length of time, as a host sends when it takes
// its first frame's time from the device's uptime: at every kind of moment of
// the game the frame returns, and the game lands where as long a time of
// short frames takes it (the first row plays the same time in 1/60 s frames).

#include <cmath>
#include <functional>
#include <limits>

#include "tests/lifecycle/play.h"

namespace lifecycle {
namespace {

// A moment, reached from a fresh launch, and what a long time leads to from it.
struct Moment {
    const char* name;
    // Starts with a launch of its own in each row, because the test calls it again for every
    // length and the pass before has left the game at its end.
    std::function<void(Game&)> reach;
    // Runs after the long frame and a 5 s settling, and may play on from there, so it shows that
    // the game still answers touches.
    std::function<void(Game&)> after;
};

const Moment moments[] = {
    {"the title, its pulses running",
     [](Game& g) {
         g.launch();
         g.h.advance(1.5);
     },
     [](Game& g) {
         g.tap(g.title()->play_button);
         g.h.frame();
         EXPECT_NE(g.selection(), nullptr);
     }},
    {"level selection, a card changing",
     [](Game& g) {
         g.launch();
         g.play_button();
         g.tap(g.selection()->next_arrow);
         g.h.advance(0.2);
     },
     [](Game& g) {
         // Set here because progress is reset only by the fixture, around the whole row; nothing
         // in reach has completed case 1.
         progress::level_complete(1) = 1;  // card 2, now in view, opens
         g.h.frame();
         g.tap(g.selection()->level_cards[1]);
         g.h.frame();
         EXPECT_NE(g.lv(), nullptr);
     }},
    {"case 1, an object in flight and the clock running",
     [](Game& g) {
         g.launch_and_open(series_one_cases[0]);
         // Object 2 is hidden_objects[1]. Its way home takes 1.1 s, so 0.5 s later it is still
         // under way, and the check below looks at the same sprite.
         g.touch_object(2);
         g.h.advance(0.5);
     },
     [](Game& g) {
         EXPECT_EQ(g.h.log().count("game over"), 1u);
         EXPECT_FALSE(Game::in_frame(g.lv()->view().hidden_objects[1]));
     }},
    {"case 1, the scanner sweep",
     [](Game& g) {
         g.launch_and_open(series_one_cases[0]);
         // Returns at the touch, with stage 3 set. The bar sweeps for 4.8 s, so 1 s on the verdict
         // is still to come.
         g.choose(true);
         g.h.advance(1.0);
     },
     [](Game& g) { EXPECT_EQ(g.lv()->view().stage, 4); }},
    {"case 2, the magnifier sweep",
     [](Game& g) {
         // The index is a place in the table, not a case number: [1] is case 4 and [2] is case 2.
         g.launch_and_open(series_one_cases[2]);
         g.open_case_screen();
         g.tap(g.magnifier_case()->view().own_sprite("magnifier"));
         g.h.advance(1.0);
     },
     [](Game& g) { EXPECT_TRUE(Game::in_frame(g.lv()->view().suspect_one)); }},
    {"case 3, the intro",
     [](Game& g) {
         g.launch_and_open(series_one_cases[3]);
         g.h.advance(1.0);
     },
     [](Game& g) { EXPECT_EQ(g.h.log().count("game over"), 1u); }},
    {"case 6, the prompt pulsing over the hidden bomb",
     [](Game& g) {
         g.launch_and_open(bomb_case);
         g.h.advance(1.0);
     },
     [](Game& g) {
         EXPECT_EQ(g.bomb()->view().count("bomb_state"), level6::bomb_hidden);  // no fuse until the bomb is found
         // Tapped only now, so the fuse starts after the long time and the panel must still open.
         g.open_bomb();
         EXPECT_EQ(g.bomb()->view().count("bomb_state"), level6::bomb_cutting);
     }},
    {"case 6, the fuse burning",
     [](Game& g) {
         g.launch_and_open(bomb_case);
         g.open_bomb();
         g.h.advance(2.0);
     },
     [](Game& g) {
         EXPECT_TRUE(g.bomb()->view().count("exploded") == 1);
         EXPECT_TRUE(Game::in_frame(g.bomb()->view().case_failed_banner));
     }},
    {"case 6, the blast after the red wire",
     [](Game& g) {
         g.launch_and_open(bomb_case);
         g.open_bomb();
         g.h.advance(1.0);
         g.cut({512, 478});
         g.h.advance(0.5);
     },
     [](Game& g) {
         EXPECT_TRUE(g.bomb()->view().count("exploded") == 1);
         EXPECT_TRUE(Game::in_frame(g.bomb()->view().case_failed_banner));
     }},
    {"case 7, the ringing",
     [](Game& g) {
         g.launch_and_open(call_case);
         // Gives the time the phone rang and waits no further; the next second is spent inside the
         // ringing.
         g.call(true);
         g.h.advance(1.0);
     },
     [](Game& g) { EXPECT_EQ(g.phone()->view().stage, 4); }},
    {"case 8, the search and its fast clock",
     [](Game& g) {
         g.launch_and_open(series_two_cases[0]);
         g.touch_object(1);
         g.h.advance(0.5);
     },
     [](Game& g) { EXPECT_TRUE(g.two()->timed_out()); }},
    {"case 9, the scan",
     [](Game& g) {
         g.launch_and_open(series_two_cases[1]);
         g.pick(true);
         g.h.advance(2.0);
     },
     [](Game& g) { EXPECT_TRUE(Game::in_frame(g.two()->view().arrest_button)); }},
    {"case 10, the search over the swaying background",
     [](Game& g) {
         g.launch_and_open(series_two_cases[2]);
         g.h.advance(1.0);
     },
     [](Game& g) { EXPECT_TRUE(g.two()->timed_out()); }},
    {"case 13, the innocent picked",
     [](Game& g) {
         // The second table is out of number order too: [3] is case 13, [7] case 11 and [8] case
         // 12.
         g.launch_and_open(series_two_cases[3]);
         g.pick(false);
         g.h.advance(2.0);
     },
     [](Game& g) { EXPECT_TRUE(Game::in_frame(g.two()->view().case_failed_banner)); }},
    {"case 11, the slides and the magnifier over the ID card",
     [](Game& g) {
         g.launch_and_open(series_two_cases[7]);
         g.pick(true);
         g.h.advance(1.0);
     },
     [](Game& g) { EXPECT_TRUE(Game::in_frame(g.two()->view().arrest_button)); }},
    {"case 12, the fingerprint search",
     [](Game& g) {
         g.launch_and_open(series_two_cases[8]);
         // The opening steps of suspects_out(), stopped short: that helper waits out the 10 s
         // search, while this row needs to be 1 s into it.
         g.run_until(g.find_five() + g.two()->transparant_delay() + frame);
         g.tap(g.two()->view().own_sprite("magnifier"));
         g.h.advance(1.0);
     },
     [](Game& g) { EXPECT_TRUE(Game::in_frame(g.two()->view().suspect_one)); }},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in Moment's namespace;
// without it a failing row prints as raw bytes.
void PrintTo(const Moment& m, std::ostream* os) { *os << m.name; }

// Every node of the running scene stands at a finite place and scale.
bool all_finite(const engine::Node& n) {
    // Catches NaN as well as infinity. Position and scale are each node's own, hence the walk down
    // the tree.
    if (!std::isfinite(n.position().x) || !std::isfinite(n.position().y) || !std::isfinite(n.scale_x()) ||
        !std::isfinite(n.scale_y()))
        return false;
    bool ok = true;
    n.for_each_child([&](engine::Node& c) { ok = ok && all_finite(c); });
    return ok;
}

struct LongFrame : Game, ::testing::WithParamInterface<Moment> {};

TEST_P(LongFrame, ReturnsAndLandsWhereShortFramesDo) {
    const Moment& m = GetParam();
    // Zero is only a marker that picks the branch below; it never reaches step_frame.
    constexpr float in_short_frames = 0.0f;  // the same 1000 s, in 1/60 s frames
    // Even the shortest length outlasts series two's 36.3 s clock. At 1e9 neighbouring floats lie
    // 64 s apart, so adding 1/60 s changes nothing; 1e30 is beyond any 64-bit integer; doubling
    // the maximum gives infinity.
    for (const float seconds : {in_short_frames, 1e3f, 1e6f, 1e9f, 1e30f, std::numeric_limits<float>::max()}) {
        SCOPED_TRACE(seconds == in_short_frames ? std::string("1000 s in short frames") : std::to_string(seconds));
        // Cleared before reach, so a count of "game over" covers this pass alone.
        h.log().clear();
        m.reach(*this);
        if (seconds == in_short_frames) h.advance(1e3);
        else shell::step_frame(seconds);
        h.advance(5.0);  // what the long frame set going settles
        // Stops the row here, since the next line dereferences the scene.
        ASSERT_NE(engine::director().running_scene(), nullptr);
        EXPECT_TRUE(all_finite(*engine::director().running_scene()));
        // Last, as it may tap its way into another scene than the one just checked.
        m.after(*this);
    }
}

INSTANTIATE_TEST_SUITE_P(Moments, LongFrame, ::testing::ValuesIn(moments), [](const auto& info) {
    std::string name;
    // Test names take only letters, digits and underscores, and must differ. A run of other
    // characters becomes one underscore: "case 1, the scanner sweep" gives
    // case_1_the_scanner_sweep. The cast is needed because isalnum is undefined for negative
    // values.
    for (const char* c = info.param.name; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
        else if (!name.empty() && name.back() != '_') name += '_';
    return name;
});

}  // namespace
}  // namespace lifecycle
