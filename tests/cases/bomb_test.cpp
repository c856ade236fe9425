// Case 6: the bomb at the opening, its panel and fuse, every order of cuts,
// and the search and case screen that follow a defusal.

#include <functional>

#include "cases/series_one/level6.h"
#include "tests/cases/case_fixture.h"
#include "tests/cases/scene_node.h"

namespace case_tests {
namespace {

using engine::Point;
using series_one::PARK_POINT;

// Drives level6 through a headless harness with taps, drags and simulated time, then reads the
// result back from the case's view, the audio calls, the log and the sent texts. The Bomb fixture
// holds the shared steps: open_panel finds the bomb, cut_at makes one drag of the cutter, and
// defuse chains both and waits until the search is open. Fixed-order tests cover the opening, the
// fuse and leaving, while three parameter tables cover the cuts, the timing of a red cut and the
// two endings. Timed checks often look one frame before the expected moment and again on it, so a
// change of a single frame shows up.
constexpr const char* ticking = "bomb-timer-tick-clock-watch_fkBLK3Vu.mp3";
constexpr const char* warning = "11633_1408804876.mp3";
constexpr Point gone{200000, 20000};

// Where the cutter is let go to cut: the zones' centres, and between blue and
// green, where the 60-pixel cutter reaches both 29-pixel zones at once.
constexpr Point at_red{512, 478}, at_blue{512, 383}, at_green{512, 310}, at_blue_and_green{512, 346.5f};
// 378 pixels to the right of the three zones' common x of 512, so a release here reaches none of
// them.
constexpr Point away{890, 600};

struct Bomb : LoopingCaseFixture<level6> {
    // The ASSERT leaves only this helper when it fails, not the test that called it; it also needs
    // the helper to return void.
    void open_panel() {
        tap(c()->view().own_sprite("bomb"));
        ASSERT_EQ(c()->view().count("bomb_state"), level6::bomb_cutting);
    }
    // One drag of the cutter, let go at `p` (no frame passes).
    void cut_at(Point p) {
        // The press alone leaves the cutter where it is; the move brings it to `p`. Without the
        // move, the release would test the zones at the cutter's old place.
        h.press(p.x, p.y);
        h.move(p.x, p.y);
        h.release(p.x, p.y);
    }
    // The defusal done and cleared away: the search answers.
    void defuse() {
        // One release cuts both safe wires, which puts the case in bomb_ending. The 2.0 s wait
        // then carries it to bomb_over, the state in which the hidden objects can be collected.
        open_panel();
        cut_at(at_blue_and_green);
        h.advance(2.0);
        ASSERT_EQ(c()->view().count("bomb_state"), level6::bomb_over);
    }
    // True only when all four signs hold at once: the exploded mark, the bomb_over state, and the
    // failed banner and level button at their shown places. A false result therefore says just
    // that at least one of them is still missing.
    bool exploded_and_failed() const {
        return (c()->view().count("exploded") == 1) && c()->view().count("bomb_state") == level6::bomb_over &&
               c()->view().case_failed_banner->position() == Point{512, 437} &&
               c()->view().level_button->position() == Point{512, 300};
    }
    // Compares the whole text of a call, so "stop effects" (everything stopped) and "stop effect
    // <name>" (one sound stopped) are counted apart. The tests depend on that difference. The cast
    // lets this const method call audio() on the harness.
    std::size_t count_call(const std::string& what) const {
        std::size_t n = 0;
        for (const auto& r : const_cast<engine::headless::Harness&>(h).audio().calls()) n += r.what == what;
        return n;
    }
};

// Fixes the state before the first touch. The clock label already reads 00:10 but is parked off
// the frame, and the panel and cutter wait off the frame too.
TEST_F(Bomb, OpensOnTheTickingBombWithNoClockRunning) {
    level6* b = c();
    EXPECT_EQ(h.audio().effects(), std::vector<std::string>{ticking});
    EXPECT_EQ(h.audio().looping().count(ticking), 1u);
    EXPECT_NE(b->loop_handle(), 0u);
    EXPECT_EQ(picture(b->view().background), "level6_BG.png");
    EXPECT_EQ(b->view().own_sprite("bomb")->position(), (Point{23, 383}));
    EXPECT_EQ(b->view().own_label("bomb_prompt")->text(), "Find The Bomb ");
    EXPECT_EQ(b->view().own_label("bomb_prompt")->position(), (Point{512, 650}));
    EXPECT_EQ(b->view().own_label("bomb_prompt")->color(), (engine::Color3B{0, 255, 0}));
    EXPECT_GT(b->view().own_label("bomb_prompt")->running_action_count(), 0u);  // it pulses
    EXPECT_GT(b->view().own_label("bomb_prompt")->z_order(),
              b->view().own_sprite("bomb_panel")->z_order());  // "Bomb Difuse" shows over the panel
    EXPECT_EQ(b->view().time_label->text(), "00:10");
    EXPECT_TRUE(off_frame(b->view().time_label));
    EXPECT_TRUE(off_frame(b->view().time_caption));
    EXPECT_EQ(b->view().time_label->z_order(), 1);
    EXPECT_EQ(b->view().remaining_time, 10.0f);
    EXPECT_EQ(b->view().count("bomb_state"), 0);
    EXPECT_EQ(b->view().body, nullptr);
    EXPECT_EQ(b->view().evidence, nullptr);
    const Point objects[5] = {{313.231171f, 561.611145f}, {57.717545f, 421.856873f}, {290.371124f, 183.285629f},
                              {682.720703f, 466.766296f}, {238.490189f, 477.791016f}};
    for (int k = 0; k < 5; ++k) {
        EXPECT_NEAR(b->view().hidden_objects[k]->position().x, objects[k].x, 1e-3);
        EXPECT_NEAR(b->view().hidden_objects[k]->position().y, objects[k].y, 1e-3);
        EXPECT_EQ(picture(b->view().panel_icons[k]), picture(b->view().hidden_objects[k]));  // the object's own picture
        EXPECT_FLOAT_EQ(b->view().panel_icons[k]->scale_x(), 0.5f);
        EXPECT_EQ(b->view().panel_icons[k]->position(), series_one::icon_row[k]);
    }
    // This case has five objects, so the sixth slot stays null; loops over the objects must stop
    // at five.
    EXPECT_EQ(b->view().hidden_objects[5], nullptr);
    // The zones are hidden from the player and only mark where a release counts as a cut.
    for (const engine::Sprite* zone : {b->view().own_sprite("red_cut_zone"), b->view().own_sprite("blue_cut_zone"),
                                       b->view().own_sprite("green_cut_zone")})
        EXPECT_FALSE(zone->visible());
    EXPECT_FLOAT_EQ(b->view().new_evidence->scale_x(), 0.0f);
    EXPECT_TRUE(off_frame(b->view().own_sprite("bomb_panel")));
    EXPECT_TRUE(off_frame(b->view().own_sprite("cutter")));

    // No fuse before the bomb is found; the search and the hints do not answer.
    h.advance(12.0);
    // Twelve seconds is longer than the eleven the fuse takes once the panel is open, so a clock
    // started too early would have run down and logged "game over" by now.
    EXPECT_EQ(b->view().remaining_time, 10.0f);
    EXPECT_FALSE(h.log().contains("game over"));
    tap(b->view().hint_caption);
    tap(b->view().hidden_objects[0]);
    EXPECT_EQ(hint, 2);
    EXPECT_EQ(b->view().found_state[0], 0);
    // The single effect is still the opening tick: neither the hint nor the object tap made a
    // sound.
    EXPECT_EQ(h.audio().effects().size(), 1u);
}

// Follows the fuse with no cut made, from the tap on the bomb to the end of the blast animation.
TEST_F(Bomb, FoundBombOpensThePanelAndTheFuseCountsDownToTheBlast) {
    level6* b = c();
    tap(b->view().own_sprite("bomb"));
    EXPECT_TRUE(h.audio().looping().empty());  // the ticking ends
    EXPECT_EQ(b->view().own_sprite("bomb")->position(), gone);
    EXPECT_EQ(b->view().own_label("bomb_prompt")->position(), PARK_POINT);
    EXPECT_EQ(b->view().own_label("bomb_prompt")->running_action_count(), 0u);
    EXPECT_EQ(b->view().own_sprite("cutter")->position(), (Point{890, 384}));
    // Used twice: first to check where the parts appear, then, after the blast, to check that
    // these same sprites have all gone to PARK_POINT. A part added here is covered by both checks.
    const std::pair<const engine::Sprite*, Point> panel[] = {
        {b->view().own_sprite("bomb_panel"), {512, 384}},    {b->view().own_sprite("bomb_back_part"), {512, 384}},
        {b->view().own_sprite("red_wire"), {517, 445}},      {b->view().own_sprite("blue_wire"), {503, 403}},
        {b->view().own_sprite("green_wire"), {512, 359}},    {b->view().own_sprite("tnt_left"), {298, 420}},
        {b->view().own_sprite("tnt_right"), {728, 431}},     {b->view().own_sprite("red_cut_zone"), {512, 478}},
        {b->view().own_sprite("blue_cut_zone"), {512, 383}}, {b->view().own_sprite("green_cut_zone"), {512, 310}}};
    for (const auto& [s, at] : panel) EXPECT_EQ(s->position(), at) << picture(s);
    EXPECT_EQ(b->view().time_caption->position(), (Point{618, 632}));
    EXPECT_EQ(b->view().time_label->position(), (Point{707, 632}));
    EXPECT_EQ(b->view().time_label->text(), "00:10");

    // The marks below are measured from this moment, not from the start of the test.
    const double opened = h.time();
    const struct {
        double after;
        const char* label;
        std::size_t warnings;
    } marks[] = {{1.0, "00:09", 0}, {7.0, "00:03", 0}, {8.0, "00:02", 1}, {9.0, "00:01", 2}, {10.0, "00:00", 3}};
    for (const auto& m : marks) {
        // One frame early the label must still show the previous second: for the 7.0 mark it is
        // not yet 00:03, and it becomes 00:03 on the very next check. The warning sounds at 00:02,
        // 00:01 and 00:00, which gives the totals 1, 2 and 3.
        run_until(opened + m.after - frame);
        EXPECT_NE(b->view().time_label->text(), m.label);
        run_until(opened + m.after);
        EXPECT_EQ(b->view().time_label->text(), m.label) << m.after << " s after the panel opened";
        EXPECT_EQ(count_effect(warning), m.warnings);
    }
    // Reaching 00:00 is not the end: the panel still takes cuts for one more second.
    EXPECT_EQ(b->view().count("bomb_state"), level6::bomb_cutting);
    EXPECT_FALSE(h.log().contains("game over"));

    // The eleventh second sets it off and fails the case at once.
    run_until(opened + 11.0);
    EXPECT_EQ(h.log().count("game over"), 1u);
    EXPECT_TRUE(exploded_and_failed());
    EXPECT_EQ(b->view().own_sprite("blast")->position(), (Point{512, 478}));
    // The last tick parks the label without changing its text, so it does not go below zero.
    EXPECT_EQ(b->view().time_label->text(), "00:00");
    EXPECT_EQ(b->view().time_label->position(), PARK_POINT);
    EXPECT_EQ(b->view().own_sprite("cutter")->position(), PARK_POINT);
    for (const auto& [s, at] : panel) EXPECT_EQ(s->position(), PARK_POINT) << picture(s);
    EXPECT_EQ(count_effect(warning), 3u);
    // Neither the first nor the last picture may show at this point; 0.45 s after the blast began,
    // the last one must.
    h.advance(0.15);  // the blast mid-way through its 31 frames
    EXPECT_NE(picture(b->view().own_sprite("blast")), "Bomb_Blast__ (1).png");
    EXPECT_NE(picture(b->view().own_sprite("blast")), "Bomb_Blast__ (31).png");
    h.advance(0.3);
    EXPECT_EQ(picture(b->view().own_sprite("blast")), "Bomb_Blast__ (31).png");  // the last frame stays
    // Time enough for a second failure to appear if the fuse were still counting; the log must
    // keep its one "game over".
    h.advance(5.0);
    EXPECT_EQ(h.log().count("game over"), 1u);
    EXPECT_EQ(progress::level_complete(6), 0);
    EXPECT_TRUE(h.urls().texts().empty());
}

// Every order of cuts, with what it comes to.
enum class End { defused, exploded, none };

// One row of the cut table. `before` runs once the panel is open and ahead of the first release;
// `after` runs behind the last release but ahead of the checks, so it can also let time pass.
struct CutRow {
    const char* name;
    std::vector<Point> releases;  // where the cutter is let go, one drag each
    End end;
    // Counts safe wires only: blue then red gives 1, and red alone gives 0.
    int cut_count;
    bool blue_cut, green_cut;
    // Done to the panel before the releases (a wider cutter), or after them.
    std::function<void(Bomb&)> before = nullptr;
    std::function<void(Bomb&)> after = nullptr;
};

// The wide-cutter row lets go at y 430.5, halfway between red (478) and blue (383), 47.5 from
// each. The normal cutter reaches 30 + 14.5 = 44.5 and would touch neither; scaled by 1.2 it
// reaches 36 + 14.5 = 50.5 and touches both. Green is already cut, so blue brings the count to 2,
// yet the red wire must win and the bomb explode. In the last row the red cut closes the panel to
// further cuts, so the count stays 0 and both safe wires stay whole.
const CutRow cut_rows[] = {
    {"blue_then_green", {at_blue, at_green}, End::defused, 2, true, true},
    {"green_then_blue", {at_green, at_blue}, End::defused, 2, true, true},
    {"blue_and_green_in_one_release", {at_blue_and_green}, End::defused, 2, true, true},
    {"red_first", {at_red}, End::exploded, 0, false, false},
    {"blue_then_red", {at_blue, at_red}, End::exploded, 1, true, false},
    // A cutter wide enough to reach the red and the blue zone at once: the
    // count reaches two in the same release that cuts the red wire.
    {"red_with_the_last_safe_wire", {at_green, {512, 430.5f}}, End::exploded, 2, true, true,
     [](Bomb& t) { in_tree(*t.c(), t.c()->view().own("cutter"))->set_scale(1.2f); }},
    {"a_release_that_cuts_nothing", {away}, End::none, 0, false, false,
     nullptr,
     [](Bomb& t) { EXPECT_EQ(t.c()->view().own_sprite("cutter")->position(), away); }},  // it stays where it was let go
    {"the_fuse_running_out", {}, End::exploded, 0, false, false, nullptr, [](Bomb& t) { t.h.advance(11.0); }},
    {"cuts_after_the_red_wire", {at_red, at_blue, at_green}, End::exploded, 0, false, false},
};

// GoogleTest finds this overload by the argument's type and prints the row's name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const CutRow& row, std::ostream* os) { *os << row.name; }

// Bomb already brings the test base class, so only the parameter interface is added; TestWithParam
// would bring in that base a second time.
struct CutOrder : Bomb, ::testing::WithParamInterface<CutRow> {};

TEST_P(CutOrder, EndsAsItShould) {
    const CutRow& row = GetParam();
    level6* b = c();
    open_panel();
    if (row.before) row.before(*this);
    // No frame passes between the drags or before the checks on the count and wire pictures, so a
    // cut has to take effect in the release itself.
    for (Point p : row.releases) cut_at(p);
    if (row.after) row.after(*this);
    // Taken after `after` has run. In the row where the fuse runs out, the failure has already
    // happened by then, so no further stop is expected; a red cut fails later and may add one.
    // That is why the check below allows at most one instead of asking for exactly one.
    const std::size_t stops = count_call("stop effects");

    EXPECT_EQ(b->view().count("cut_count"), row.cut_count);
    EXPECT_EQ(picture(b->view().own_sprite("blue_wire")), row.blue_cut ? "Blue_Cut.png" : "Blue_Full.png");
    EXPECT_EQ(picture(b->view().own_sprite("green_wire")), row.green_cut ? "Green_Cut.png" : "Green_Full.png");
    switch (row.end) {
        case End::defused: {
            EXPECT_EQ(b->view().count("bomb_state"), level6::bomb_ending);
            EXPECT_EQ(b->view().own_label("bomb_prompt")->text(), "Bomb Difuse");
            EXPECT_EQ(b->view().own_label("bomb_prompt")->position(), (Point{512, 437}));
            const std::string label = b->view().time_label->text();
            // The defusal message stays for 2.0 s: one frame short of that the state is still
            // bomb_ending, and the next frame makes it bomb_over.
            h.advance(2.0 - frame);
            EXPECT_EQ(b->view().time_label->text(), label);  // the fuse stopped at the cut
            EXPECT_EQ(b->view().count("bomb_state"), level6::bomb_ending);
            h.frame();
            EXPECT_EQ(b->view().count("bomb_state"), level6::bomb_over);
            EXPECT_EQ(b->view().own_label("bomb_prompt")->position(), PARK_POINT);  // parked, not left over the search
            EXPECT_EQ(b->view().own_label("bomb_prompt")->running_action_count(), 0u);
            EXPECT_EQ(b->view().own_sprite("cutter")->position(), PARK_POINT);
            EXPECT_EQ(b->view().own_sprite("bomb_panel")->position(), PARK_POINT);
            EXPECT_FALSE(b->view().count("exploded") == 1);
            EXPECT_TRUE(off_frame(b->view().case_failed_banner));
            // Collecting an object proves that the search is really open, which the state value
            // alone would not show.
            tap(b->view().hidden_objects[0]);  // the search answers
            EXPECT_EQ(b->view().found_state[0], 1);
            break;
        }
        case End::exploded:
            EXPECT_EQ(b->view().own_sprite("blast")->position(), (Point{512, 478}));
            h.advance(2.0);
            EXPECT_TRUE(exploded_and_failed());
            EXPECT_NE(b->view().own_label("bomb_prompt")->text(), "Bomb Difuse");
            {
                // The failure runs once: one stop of every effect, one time-out at most.
                const std::size_t at_banner = count_call("stop effects");
                EXPECT_LE(at_banner - stops, 1u);
                // With the 2.0 s already passed, this goes beyond the eleventh second of the fuse,
                // so a fuse left running after the failure would show up as a second stop or
                // time-out.
                h.advance(12.0);
                EXPECT_EQ(count_call("stop effects"), at_banner);
                EXPECT_LE(h.log().count("game over"), 1u);
            }
            EXPECT_EQ(b->view().count("bomb_state"), level6::bomb_over);
            EXPECT_TRUE(exploded_and_failed());
            break;
        case End::none:
            EXPECT_EQ(b->view().count("bomb_state"), level6::bomb_cutting);
            // A missed release must leave the panel as it was, with the zones in place and the
            // next drag able to cut.
            EXPECT_EQ(b->view().own_sprite("red_cut_zone")->position(), (Point{512, 478}));
            h.press(at_blue.x, at_blue.y);  // the next drag makes the cutter jump to the finger
            EXPECT_EQ(b->view().own_sprite("cutter")->position(), away);
            h.move(at_blue.x, at_blue.y);
            EXPECT_EQ(b->view().own_sprite("cutter")->position(), at_blue);
            h.release(at_blue.x, at_blue.y);
            EXPECT_EQ(b->view().count("cut_count"), 1);
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(Cuts, CutOrder, ::testing::ValuesIn(cut_rows),
                         [](const auto& info) { return std::string(info.param.name); });

// A red cut does not stop the fuse: its label counts on and its warnings sound
// until the failure is shown, once: by the crash step 2.0 s after the cut, or
// by the fuse itself when it runs out first.
struct FuseMark {
    double after;  // seconds since the panel opened
    const char* label;
    // Total since the case opened, not since the cut. In the row cut at 8.5 s, the warning of
    // second 8 is already included in the 2 expected at second 9.
    std::size_t warnings;
};
struct RedCutRow {
    const char* name;
    double cut_after;      // seconds since the panel opened
    double failure_after;  // when the failed banner comes
    // Only the fuse writes "game over"; a failure shown by the crash step leaves the log without
    // it.
    bool timed_out;        // the fuse, not the crash step, showed it
    std::vector<FuseMark> marks;
};

const RedCutRow red_cut_rows[] = {
    {"early", 0.5, 2.5, false, {{1.0, "00:09", 0}, {2.0, "00:08", 0}}},
    {"with_two_seconds_left", 8.5, 10.5, false, {{9.0, "00:01", 2}, {10.0, "00:00", 3}}},
    {"the_fuse_running_out_during_the_blast", 9.5, 11.0, true, {{10.0, "00:00", 3}}},
};

void PrintTo(const RedCutRow& row, std::ostream* os) { *os << row.name; }

struct RedCut : Bomb, ::testing::WithParamInterface<RedCutRow> {};

TEST_P(RedCut, TheFuseRunsOnUntilTheFailureShowsOnce) {
    const RedCutRow& row = GetParam();
    level6* b = c();
    open_panel();
    const double opened = h.time();
    run_until(opened + row.cut_after);
    cut_at(at_red);
    // Read after the cut, so the one stop expected later belongs to the failure and not to the
    // cut.
    const std::size_t stops = count_call("stop effects");
    for (const FuseMark& m : row.marks) {
        run_until(opened + m.after);
        EXPECT_EQ(b->view().time_label->text(), m.label) << m.after << " s after the panel opened";
        EXPECT_EQ(count_effect(warning), m.warnings) << m.after << " s after the panel opened";
    }
    run_until(opened + row.failure_after - frame);
    EXPECT_FALSE(exploded_and_failed());
    EXPECT_FALSE(h.log().contains("game over"));
    run_until(opened + row.failure_after);
    EXPECT_TRUE(exploded_and_failed());
    EXPECT_EQ(h.log().count("game over"), row.timed_out ? 1u : 0u);
    EXPECT_EQ(count_call("stop effects"), stops + 1);
    EXPECT_EQ(b->view().time_label->position(), PARK_POINT);

    // The crash step still pending, and the fuse, do nothing more.
    const std::string label = b->view().time_label->text();
    const std::size_t warnings = count_effect(warning);
    // Long enough to pass both leftovers: the crash step due at 11.5 s in the last row, and the
    // eleventh second of the fuse in the first row, whose failure came at 2.5 s.
    h.advance(12.0);
    EXPECT_EQ(count_call("stop effects"), stops + 1);
    EXPECT_EQ(h.log().count("game over"), row.timed_out ? 1u : 0u);
    EXPECT_EQ(b->view().time_label->text(), label);
    EXPECT_EQ(count_effect(warning), warnings);
    EXPECT_TRUE(exploded_and_failed());
}

INSTANTIATE_TEST_SUITE_P(Fuse, RedCut, ::testing::ValuesIn(red_cut_rows),
                         [](const auto& info) { return std::string(info.param.name); });

// One touch from start to finish: the press opens the panel and, with no release in between, the
// move already carries the cutter. The panel must therefore open on the press, not on the release.
TEST_F(Bomb, ThePanelOpeningTouchAlreadyDragsTheCutter) {
    level6* b = c();
    h.press(b->view().own_sprite("bomb")->position().x, b->view().own_sprite("bomb")->position().y);
    h.move(at_blue.x, at_blue.y);
    EXPECT_EQ(b->view().own_sprite("cutter")->position(), at_blue);
    h.release(at_blue.x, at_blue.y);
    EXPECT_EQ(b->view().count("cut_count"), 1);
    EXPECT_EQ(picture(b->view().own_sprite("blue_wire")), "Blue_Cut.png");
}

// At 10.0 s the label reads 00:00 and the blast is one second away. The 5.0 s wait passes both
// that second and the 2.0 s of the defusal, so a fuse that was not stopped would explode here.
TEST_F(Bomb, DefusingAtTheLastSecondStopsTheFuse) {
    level6* b = c();
    open_panel();
    h.advance(10.0);
    ASSERT_EQ(b->view().time_label->text(), "00:00");
    cut_at(at_blue_and_green);
    h.advance(5.0);
    EXPECT_FALSE(h.log().contains("game over"));
    EXPECT_FALSE(b->view().count("exploded") == 1);
    EXPECT_EQ(b->view().time_label->position(), PARK_POINT);
}

// After the failure the objects and both hint controls must be dead: no stage change, no hint
// spent, no sound.
TEST_F(Bomb, AfterTheExplosionOnlyTheWayOutAnswers) {
    level6* b = c();
    open_panel();
    cut_at(at_red);
    h.advance(2.0);
    ASSERT_TRUE(exploded_and_failed());
    for (int k = 0; k < 5; ++k) tap(b->view().hidden_objects[k]);
    tap(b->view().hint_caption);
    tap(b->view().hint_count_label);
    h.advance(5.0);
    EXPECT_EQ(hint, 2);
    EXPECT_EQ(b->view().stage, 0);
    for (int k = 0; k < 5; ++k) EXPECT_EQ(b->view().found_state[k], 0);
    EXPECT_EQ(count_effect("hintsound.mp3") + count_effect("button_click.mp3"), 0u);
    EXPECT_EQ(progress::level_complete(6), 0);

    tap(b->view().level_button);
    // The click must be the last audio call, since a stop of all effects after it would cut it
    // off.
    EXPECT_EQ(h.audio().calls().back().what, "effect button_click.mp3");  // the click is not cut
    // The change to level selection is seen only after a frame has run.
    h.frame();
    EXPECT_NE(h.layer<levelselection>(), nullptr);
}

// Leaving must name the one looping sound it stops. A general stop would also silence other
// effects, so the count of "stop effects" has to stay 0.
TEST_F(Bomb, BackBeforeTheBombIsFoundStopsTheTickingAlone) {
    h.back();
    h.frame();
    ASSERT_NE(h.layer<levelselection>(), nullptr);
    EXPECT_TRUE(h.audio().looping().empty());
    EXPECT_EQ(count_call(std::string("stop effect ") + ticking), 1u);
    EXPECT_EQ(count_call("stop effects"), 0u);
}

// After a defusal: the search with object 3's flash, the suspects over the scene, both endings.
struct Ending {
    const char* name;
    // In this case the culprit is suspect_one, on the left; the other choice taps suspect_two.
    bool culprit;
};

const Ending endings[] = {{"culprit_arrested", true}, {"innocent_chosen", false}};
void PrintTo(const Ending& e, std::ostream* os) { *os << e.name; }

struct AfterTheDefusal : Bomb, ::testing::WithParamInterface<Ending> {};

// The culprit's path goes through stage 2 (suspects shown), 3 (one chosen), 4 (match) and 5
// (arrested). The innocent's path stays at 3 and ends in the failed banner.
TEST_P(AfterTheDefusal, SearchThenSuspectThenBanner) {
    const bool culprit = GetParam().culprit;
    defuse();
    level6* b = c();
    // Drops the sounds of the defusal, so the click count further down covers the search and the
    // choice alone.
    h.audio().clear();

    // Object 3 flashes the new evidence up at the centre and shrinks it away.
    for (int k : {3, 1, 2, 4, 5}) {
        tap(b->view().hidden_objects[k - 1]);
        if (k == 3) {
            h.advance(0.5);
            EXPECT_GT(b->view().new_evidence->scale_x(), 1.0f);
            EXPECT_EQ(b->view().new_evidence->position(), (Point{512, 384}));
            h.advance(1.0);
            EXPECT_FLOAT_EQ(b->view().new_evidence->scale_x(), 0.0f);
        } else {
            h.advance(flight + frame);
        }
    }
    h.advance(flight + 2.0);
    EXPECT_EQ(b->view().stage, 2);
    EXPECT_EQ(h.log().count("level complete"), 1u);
    EXPECT_EQ(b->view().suspect_one->position(), (Point{233, 437}));
    EXPECT_EQ(b->view().suspect_two->position(), (Point{798, 437}));
    tap(b->view().hint_caption);  // nothing left to point at: no hint spent
    EXPECT_EQ(hint, 2);
    EXPECT_TRUE(h.audio().looping().empty());

    tap(culprit ? b->view().suspect_one : b->view().suspect_two);
    EXPECT_EQ(b->view().stage, 3);
    tap(culprit ? b->view().suspect_two : b->view().suspect_one);  // the other does nothing now
    // Five objects and one suspect. The tap on the other suspect and the refused hint add no
    // click.
    EXPECT_EQ(count_effect("button_click.mp3"), 5u + 1u);
    h.advance(0.5);
    if (!culprit) {
        EXPECT_EQ(b->view().not_match_stamp->position(), (Point{798, 384}));
        EXPECT_EQ(b->view().stage, 3);
        h.advance(1.0);
        EXPECT_EQ(b->view().case_failed_banner->position(), (Point{512, 437}));
        EXPECT_EQ(b->view().level_button->position(), (Point{512, 300}));
        EXPECT_TRUE(off_frame(b->view().suspect_one));
        EXPECT_EQ(progress::level_complete(6), 0);
        EXPECT_TRUE(h.urls().texts().empty());
        // The rest concerns the arrest, which an innocent choice does not reach.
        return;
    }
    EXPECT_EQ(b->view().stage, 4);
    EXPECT_EQ(b->view().match_stamp->position(), (Point{233, 384}));
    EXPECT_TRUE(off_frame(b->view().arrest_button));  // not yet: it comes with arrest_method
    // The stamp is only a picture: touching it must not bring the arrest forward.
    tap(b->view().match_stamp);
    EXPECT_EQ(b->view().stage, 4);
    h.advance(1.0);
    EXPECT_EQ(b->view().match_stamp->position(), PARK_POINT);
    EXPECT_EQ(b->view().arrest_button->position(), (Point{248, 147}));

    tap(b->view().arrest_button);
    EXPECT_EQ(b->view().stage, 5);
    EXPECT_EQ(b->view().jail->position(), (Point{233, 437}));
    EXPECT_EQ(b->view().police->position(), (Point{797, 360}));
    EXPECT_EQ(b->view().suspect_two->position(), gone);
    EXPECT_EQ(count_effect("policeavechhe.mp3"), 1u);
    h.advance(2.0);
    // The whole list is compared, so a second text, or one sent earlier in the case, would fail
    // here.
    EXPECT_EQ(h.urls().texts(), std::vector<std::string>{"charstboost"});
    EXPECT_EQ(progress::level_complete(6), 1);
    EXPECT_EQ(b->view().case_solved_banner->position(), (Point{512, 437}));
    EXPECT_EQ(b->view().level_button->position(), (Point{512, 300}));
    for (const engine::Sprite* n : {b->view().suspect_one, b->view().jail, b->view().police, b->view().arrest_button})
        EXPECT_TRUE(off_frame(n));
}

INSTANTIATE_TEST_SUITE_P(Endings, AfterTheDefusal, ::testing::ValuesIn(endings),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace case_tests
