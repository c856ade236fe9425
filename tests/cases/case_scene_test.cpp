// The case scene around the search: the countdown, leaving and reopening,
// the case screen's touch order, and a case that cannot be set up.

#include <functional>

#include "engine/log.h"
#include "tests/cases/case_fixture.h"
#include "tests/cases/scene_node.h"

namespace case_tests {
namespace {

using engine::Point;

// Drives a booted level1 case through simulated time and touches, then reads the result from the
// case's view, the log, the played effects and the requested URLs. Tests on the fixture get a
// fresh scene from SetUp, while progress and the hint count outlast a scene. A touch acts on the
// view at once, but a change of scene is looked for after the next frame. The last test uses no
// fixture and boots level selection itself.
struct CaseScene : CaseFixture {
    void SetUp() override { h.boot(level1::scene()); }
};

TEST_F(CaseScene, CountdownRunsOnBehindTheCaseScreenAndTimesOutOnce) {
    case_level* c = lv();
    EXPECT_EQ(c->view().time_label->text(), "03:00");
    // One frame short of a second the label must still be unchanged, so the pair of checks pins
    // the step to the second itself.
    run_until(1.0 - frame);
    EXPECT_EQ(c->view().time_label->text(), "03:00");
    run_until(1.0);
    EXPECT_EQ(c->view().time_label->text(), "02:59");

    open_case_screen();  // the case screen does not stop the clock
    const struct {
        double at;
        // Labels follow from 180 s at the start: at 120 s, 60 remain and read 01:00; at 121 s, 59
        // remain.
        const char* label;
    } marks[] = {{120, "01:00"}, {121, "00:59"}, {180, "00:00"}};
    for (const auto& m : marks) {
        run_until(m.at);
        EXPECT_EQ(c->view().time_label->text(), m.label) << "at " << m.at << " s";
    }
    EXPECT_FALSE(h.log().contains("game over"));
    // Reaching 00:00 at 180 s does not end the case; the game over comes with the next step, at
    // 181 s, and the count then stays at one.
    run_until(181);
    EXPECT_EQ(h.log().count("game over"), 1u);
    run_until(200);
    EXPECT_EQ(h.log().count("game over"), 1u);
    EXPECT_EQ(c->view().time_label->text(), "00:00");
    EXPECT_EQ(c->view().stage, 1);  // the time-out changes nothing else

    // The case can still be solved after the time-out.
    tap(c->view().evidence);
    tap(c->view().suspect_two);
    h.advance(4.8);
    tap(c->view().arrest_button);
    h.advance(2.0);
    EXPECT_EQ(progress::level_complete(1), 1);
}

// Back leaves at once, and nothing pending on the old case runs afterwards.
struct PendingMoment {
    const char* name;
    std::function<void(CaseScene&)> reach;
};

const PendingMoment pending_moments[] = {
    {"last_flight", [](CaseScene& t) {
         // Objects answer no touch while one is in flight, so each of the first five must land
         // before the next tap.
         for (int k = 0; k < 5; ++k) {
             t.tap(t.lv()->view().hidden_objects[k]);
             t.h.advance(flight);
         }
         t.h.advance(2.5);
         t.tap(t.lv()->view().hidden_objects[5]);
         t.h.advance(0.5);
     }},
    {"all_found_check", [](CaseScene& t) {
         t.find_all();
         t.h.advance(1.0);
     }},
    {"sweep", [](CaseScene& t) {
         t.bring_suspects();
         t.tap(t.lv()->view().suspect_two);
         t.h.advance(3.0);
     }},
    {"case_failed", [](CaseScene& t) {
         t.bring_suspects();
         t.tap(t.lv()->view().suspect_one);
         t.h.advance(4.8 + 0.5);
     }},
    {"case_solve", [](CaseScene& t) {
         t.bring_suspects();
         t.tap(t.lv()->view().suspect_two);
         t.h.advance(4.8);
         t.tap(t.lv()->view().arrest_button);
         // Stops 1.5 s into the 2.0 s that the arrest takes to mark the case complete.
         t.h.advance(1.5);
     }},
};

// The view's stage and what answers a touch follow the case from its search
// to its solved banner: the objects only while none is in flight.
TEST_F(CaseScene, TheViewFollowsTheCaseFromSearchToSolved) {
    EXPECT_EQ(lv()->view().phase, cases::case_stage::search);
    EXPECT_TRUE(lv()->view().objects_answer);
    EXPECT_EQ(lv()->view().object_count, 6);
    // Counts from 1: object 0 unfound gives 1, and tapping it gives 2 at once, before it has
    // landed.
    EXPECT_EQ(lv()->view().next_unfound(), 1);
    EXPECT_EQ(lv()->view().hints_left, 2);
    tap(lv()->view().hidden_objects[0]);
    EXPECT_FALSE(lv()->view().objects_answer);
    EXPECT_EQ(lv()->view().next_unfound(), 2);
    h.advance(flight + frame);
    EXPECT_TRUE(lv()->view().objects_answer);
    bring_suspects();
    EXPECT_EQ(lv()->view().phase, cases::case_stage::case_screen);
    EXPECT_FALSE(lv()->view().objects_answer);
    EXPECT_TRUE(lv()->view().all_found());
    tap(lv()->view().culprit_sprite());
    h.advance(4.8 + frame);
    tap(lv()->view().arrest_button);
    h.advance(2.0 + frame);
    EXPECT_EQ(lv()->view().phase, cases::case_stage::solved);
    EXPECT_EQ(*lv()->view().completion_flag, 1);
}

TEST_F(CaseScene, BackDuringPendingCallBacksRunsNoneOfThem) {
    for (const PendingMoment& m : pending_moments) {
        SCOPED_TRACE(m.name);
        // Boots again although SetUp already did, so that no moment inherits the state the
        // previous one left behind.
        h.boot(level1::scene());
        h.log().clear();
        h.urls().clear();
        progress::level_complete(1) = 0;
        m.reach(*this);
        const std::size_t complete_before = h.log().count("level complete");
        const std::size_t clicks_before = count_effect("button_click.mp3");

        h.back();
        EXPECT_EQ(count_effect("button_click.mp3"), clicks_before);  // Back plays nothing
        h.frame();
        ASSERT_NE(h.layer<levelselection>(), nullptr);
        // Longer than the 4.8 s scan and the 2.0 s arrest, so a call that survived the old case
        // would have run by now.
        h.advance(6.0);
        EXPECT_NE(h.layer<levelselection>(), nullptr);
        EXPECT_EQ(h.log().count("level complete"), complete_before);
        EXPECT_EQ(h.urls().texts(), std::vector<std::string>{"fullad"});
        EXPECT_EQ(progress::level_complete(1), 0);
    }
}

TEST_F(CaseScene, ReopeningStartsAfreshWithTheHintsKept) {
    case_level* c = lv();
    tap(c->view().hidden_objects[0]);
    tap(c->view().hint_caption);
    // Also runs the clock down, which makes the full 180 s after reopening a real reset.
    h.advance(10.0);
    ASSERT_EQ(hint, 1);
    h.back();
    h.frame();
    h.tap(509, 530);  // card 1
    h.frame();

    // Fetched anew, because the earlier pointer belongs to the scene that was replaced.
    c = lv();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->view().remaining_time, 180.0f);
    EXPECT_EQ(c->view().time_label->text(), "03:00");
    EXPECT_EQ(c->view().stage, 0);
    EXPECT_EQ(c->view().found_index, 0);
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(c->view().found_state[k], 0);
        EXPECT_EQ(c->view().panel_icons[k]->opacity(), 255);
        EXPECT_FALSE(off_frame(c->view().hidden_objects[k]));
    }
    EXPECT_EQ(c->view().hint_count_label->text(), "1");
    EXPECT_EQ(count_effect("scary-girl.mp3"), 2u);
    h.advance(1.0);
    EXPECT_EQ(c->view().time_label->text(), "02:59");
}

TEST_F(CaseScene, LevelButtonLeavesAfterTheTouchsOtherTestsRan) {
    bring_suspects();
    case_level* c = lv();
    // Stand the level button over the culprit: the touch leaves and still picks him on the old layer.
    in_tree(*c, c->view().level_button)->set_position(c->view().suspect_two->position());
    tap(c->view().suspect_two);
    EXPECT_EQ(c->view().stage, 3);
    // Six finds, the evidence, then two clicks from the one touch: the level button and the
    // suspect.
    EXPECT_EQ(count_effect("button_click.mp3"), 6u + 1u + 2u);
    h.frame();
    EXPECT_NE(h.layer<levelselection>(), nullptr);
}

TEST_F(CaseScene, EvidenceTouchThatLandsOnASuspectsNewPlacePicksHim) {
    open_case_screen();
    case_level* c = lv();
    in_tree(*c, c->view().evidence)->set_scale(2.5f, 1.0f);  // evidence art wide enough to reach under the right slot
    // One touch does two things: the evidence test brings the suspects in, and the suspect test
    // that follows finds one already under the same point.
    h.tap(700, 437);
    EXPECT_EQ(c->view().stage, 3);
    EXPECT_EQ(c->view().search_panel->position(), (Point{800, 620}));
    EXPECT_EQ(count_effect("button_click.mp3"), 6u + 2u);  // evidence, then the suspect
    h.advance(4.8);
    EXPECT_EQ(c->view().stage, 4);  // suspect_two: the culprit
}

TEST(CaseFactory, ASetUpThatFailsYieldsNoSceneAndLevelSelectionStays) {
    struct refusing_case : level1 {
        bool init() override { return false; }
    };
    progress::reset();
    engine::set_content_root(DETECTIVE_ASSETS_DIR);
    engine::headless::Harness h;
    h.boot(levelselection::scene());
    auto scene = engine::scene_of<refusing_case>();
    // Checked before the move below; replace_scene must then cope with null by logging and keeping
    // the scene that is running.
    EXPECT_EQ(scene, nullptr);
    engine::director().replace_scene(std::move(scene));
    h.frame();
    EXPECT_NE(h.layer<levelselection>(), nullptr);
    EXPECT_TRUE(h.log().contains("could not be made"));
}

}  // namespace
}  // namespace case_tests
