// Case 7: the phone call in place of the scan: both numbers, the pause
// before the suspects answer, and leaving while the phone rings.

#include "cases/series_one/level7.h"
#include "tests/cases/case_fixture.h"

namespace case_tests {
namespace {

using engine::Point;
using series_one::FAR_PARK_POINT;
using series_one::PARK_POINT;

// Plays level7 on the headless harness from the opening scene to a solved or failed case, with a
// phone call deciding between them. The Call fixture brings the case to the point where the
// suspects can be chosen; the Numbers tests then choose one, press the call button that appears
// and follow the ringing to its answer. Stages 1 to 5 mark the way: evidence touched, suspects
// ready, suspect chosen, culprit confirmed and arrest made. Timed steps are checked one frame
// early and again on time, and the last test leaves in the middle of a call.
constexpr const char* ringing = "Telephone_Theme_Sound.wav";
// Compared exactly, and kept apart from PARK_POINT and FAR_PARK_POINT: the checks tell not only
// that a sprite has left the frame but which of the three places it went to.
constexpr Point gone{200000, 20000};

struct Call : LoopingCaseFixture<level7> {
    // The evidence touched and its 2.0 s pause over: the suspects answer.
    void suspects_answer() {
        // The order matters: the evidence can be touched once the case screen is open, and the
        // suspects ignore taps until the pause after that touch has passed.
        open_case_screen();
        tap(c()->view().evidence);
        EXPECT_EQ(c()->view().stage, 1);
        h.advance(2.0);
        ASSERT_EQ(c()->view().stage, 2);
    }
};

TEST_F(Call, OpensOnTheSceneWithTheObjectsUnderThePanel) {
    level7* l = c();
    EXPECT_EQ(h.audio().effects(), std::vector<std::string>{"scary-girl.mp3"});
    EXPECT_EQ(l->view().time_label->text(), "03:00");
    EXPECT_EQ(picture(l->view().evidence), "Find_Number_Call.png");
    // Drawn in the order made: every hidden object under the bottom panel.
    std::vector<const engine::Node*> order;
    l->for_each_child([&](engine::Node& n) { order.push_back(&n); });
    // Gives a node's place in the drawing order. A node that is not a direct child gets the length
    // of the list, so a hidden object missing from the layer fails the comparison below.
    const auto at = [&](const engine::Node* n) { return std::find(order.begin(), order.end(), n) - order.begin(); };
    for (int k = 0; k < 6; ++k) {
        EXPECT_LT(at(l->view().hidden_objects[k]), at(l->view().bottom_panel));
        EXPECT_EQ(picture(l->view().panel_icons[k]), picture(l->view().hidden_objects[k]));
        EXPECT_FLOAT_EQ(l->view().panel_icons[k]->scale_x(), 0.5f);
    }
    // This case makes neither a match stamp nor a search panel, so both pointers stay null and
    // must not be used.
    EXPECT_EQ(l->view().match_stamp, nullptr);
    EXPECT_EQ(l->view().search_panel, nullptr);
    for (const engine::Sprite* s : {l->view().own_sprite("call_button_one"), l->view().own_sprite("call_button_two"),
                                    l->view().own_sprite("culprit_call"), l->view().own_sprite("innocent_call"),
                                    l->view().own_sprite("wrong_number"), l->view().case_board})
        EXPECT_TRUE(off_frame(s)) << picture(s);
}

TEST_F(Call, SuspectsAnswerOnlyTwoSecondsAfterTheEvidence) {
    open_case_screen();
    level7* l = c();
    EXPECT_EQ(l->view().new_evidence->position(), (Point{512, 200}));
    tap(l->view().evidence);
    EXPECT_EQ(l->view().evidence->position(), PARK_POINT);
    EXPECT_EQ(l->view().new_evidence->position(), PARK_POINT);
    EXPECT_EQ(l->view().suspect_two->position(), (Point{798, 437}));
    // One frame short of the pause a suspect's tap must be lost: the stage stays 1 and no call
    // button comes. The next frame opens the choice.
    h.advance(2.0 - frame);
    tap(l->view().suspect_two);
    EXPECT_EQ(l->view().stage, 1);
    EXPECT_TRUE(off_frame(l->view().own_sprite("call_button_two")));
    h.frame();
    EXPECT_EQ(l->view().stage, 2);
}

struct Number {
    const char* name;
    // The culprit is on the right here, so that choice uses the right-hand call button and the
    // right-hand arrest place.
    bool culprit;  // suspect_two, who answers as "Lisa_Call.png"
};

const Number numbers[] = {{"the_culprits_number", true}, {"the_wrong_number", false}};
void PrintTo(const Number& n, std::ostream* os) { *os << n.name; }

struct Numbers : Call, ::testing::WithParamInterface<Number> {};

// Both choices share the way up to the end of the ringing; only then does the answer split them
// into the failed banner or the arrest.
TEST_P(Numbers, RingsTwoSecondsAndEndsAsTheAnswerSays) {
    const bool culprit = GetParam().culprit;
    suspects_answer();
    level7* l = c();
    h.urls().clear();

    tap(culprit ? l->view().suspect_two : l->view().suspect_one);
    EXPECT_EQ(l->view().stage, 3);
    const engine::Sprite* button =
        culprit ? l->view().own_sprite("call_button_two") : l->view().own_sprite("call_button_one");
    EXPECT_EQ(button->position(), culprit ? (Point{796, 150}) : (Point{248, 150}));
    tap(culprit ? l->view().suspect_one : l->view().suspect_two);  // the choice cannot be taken back
    EXPECT_TRUE(off_frame(culprit ? l->view().own_sprite("call_button_one") : l->view().own_sprite("call_button_two")));

    // Saved before the tap, because the tap sends the button to `gone`. The later touch needs the
    // old place to show that nothing there starts a second call.
    const Point where = button->position();
    tap(button);
    const engine::Sprite* answering =
        culprit ? l->view().own_sprite("culprit_call") : l->view().own_sprite("innocent_call");
    EXPECT_EQ(answering->position(), (Point{512, 384}));
    EXPECT_EQ(h.audio().looping().count(ringing), 1u);
    for (const engine::Sprite* s : {l->view().suspect_one, l->view().suspect_two,
                                    l->view().own_sprite("call_button_one"), l->view().own_sprite("call_button_two")})
        EXPECT_EQ(s->position(), gone);
    const std::size_t rings = count_effect(ringing);
    h.tap(where.x, where.y);  // parked: a second touch there does not call again
    EXPECT_EQ(count_effect(ringing), rings);

    h.advance(2.0 - frame);
    // Both sides of the limit are checked: the loop still plays one frame before 2.0 s and has
    // ended on the next frame.
    EXPECT_EQ(h.audio().looping().count(ringing), 1u);
    h.frame();
    EXPECT_TRUE(h.audio().looping().empty());  // the ringing lasts the 2.0 s exactly
    EXPECT_EQ(answering->position(), FAR_PARK_POINT);
    EXPECT_EQ(l->view().suspect_one->position(), (Point{233, 437}));
    EXPECT_EQ(l->view().suspect_two->position(), (Point{798, 437}));

    // The stage stays 3 on this path. The wrong-number picture takes the place of the left call
    // button for 2.0 s, so the failed banner comes 4.0 s after the call was made.
    if (!culprit) {
        EXPECT_EQ(l->view().stage, 3);
        EXPECT_EQ(l->view().own_sprite("wrong_number")->position(), (Point{248, 150}));
        h.advance(2.0 - frame);
        EXPECT_TRUE(off_frame(l->view().case_failed_banner));
        h.frame();
        EXPECT_EQ(l->view().case_failed_banner->position(), (Point{512, 437}));
        EXPECT_EQ(l->view().level_button->position(), (Point{512, 300}));
        for (const engine::Sprite* s : {l->view().suspect_one, l->view().suspect_two,
                                        l->view().own_sprite("wrong_number"), l->view().own_sprite("innocent_call")})
            EXPECT_TRUE(off_frame(s)) << picture(s);
        // A wait with nothing due: the failed case must not move on, count as complete or send a
        // text.
        h.advance(3.0);
        EXPECT_EQ(l->view().stage, 3);
        EXPECT_EQ(progress::level_complete(7), 0);
        EXPECT_TRUE(h.urls().texts().empty());
        return;
    }
    EXPECT_EQ(l->view().stage, 4);
    EXPECT_EQ(l->view().arrest_button->position(), (Point{806, 147}));
    tap(l->view().arrest_button);
    EXPECT_EQ(l->view().stage, 5);
    EXPECT_EQ(l->view().jail->position(), (Point{798, 437}));
    EXPECT_EQ(l->view().police->position(), (Point{233, 360}));
    EXPECT_EQ(l->view().suspect_one->position(), gone);
    // The picture for the call that was not made is sent away too, so a cleanup has to cover both
    // call pictures whichever number was chosen.
    EXPECT_EQ(l->view().own_sprite("innocent_call")->position(), gone);
    EXPECT_EQ(l->view().own_sprite("call_button_two")->position(), PARK_POINT);
    h.advance(2.0);
    EXPECT_EQ(h.urls().texts(), std::vector<std::string>{"charstboost"});
    EXPECT_EQ(progress::level_complete(7), 1);
    EXPECT_EQ(l->view().case_solved_banner->position(), (Point{512, 437}));
    for (const engine::Sprite* s :
         {l->view().suspect_two, l->view().jail, l->view().police, l->view().own_sprite("culprit_call")})
        EXPECT_TRUE(off_frame(s));
}

INSTANTIATE_TEST_SUITE_P(Calls, Numbers, ::testing::ValuesIn(numbers),
                         [](const auto& info) { return std::string(info.param.name); });

// Leaves one second into the 2.0 s ring. The 3.0 s wait afterwards goes past the moment the call
// would have ended, so an end step that outlived the layer would have had its chance to run.
TEST_F(Call, BackWhileItRingsStopsTheRingingAndTheCallNeverEnds) {
    suspects_answer();
    level7* l = c();
    tap(l->view().suspect_two);
    tap(l->view().own_sprite("call_button_two"));
    ASSERT_EQ(h.audio().looping().count(ringing), 1u);
    h.advance(1.0);
    h.back();
    EXPECT_TRUE(h.audio().looping().empty());
    EXPECT_EQ(h.audio().calls().back().what, std::string("stop effect ") + ringing);  // that loop alone
    h.frame();
    ASSERT_NE(h.layer<levelselection>(), nullptr);
    h.advance(3.0);
    EXPECT_TRUE(h.audio().looping().empty());
    EXPECT_EQ(progress::level_complete(7), 0);
}

}  // namespace
}  // namespace case_tests
