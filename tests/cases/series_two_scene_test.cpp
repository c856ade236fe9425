// The series-two case scene around its course: the fast clock, the time-out
// when the search is done or not, the hint stock of each case, a touch on
// two objects, the Back key at each pending moment, case 10's moving picture.

#include <functional>

#include "cases/series_one/level1.h"
#include "cases/series_two/level_10.h"
#include "cases/series_two/level_13.h"
#include "cases/series_two/level_8.h"
#include "engine/log.h"
#include "tests/cases/series_two_fixture.h"
#include "tests/cases/scene_node.h"

namespace case_tests::two {
namespace {

using engine::Point;
using series_two::NEAR_PARK_POINT;

struct Scene : Fixture {
    void SetUp() override { h.boot(level_8::scene()); }
    // The game time of the clock's run that finds it at zero (the 121st, 36.3 s).
    static constexpr double time_out = 121 * 0.3;
};

TEST_F(Scene, TheClockTakesASecondOffEveryThreeTenthsAndTimesOutOnce) {
    case_level* c = lv();
    const struct {
        double at;
        const char* label;
    } marks[] = {{0.3 - frame, "02:00"}, {0.3, "01:59"}, {18.0, "01:00"}, {18.3, "00:59"}, {36.0, "00:00"}};
    for (const auto& m : marks) {
        run_until(m.at);
        EXPECT_EQ(c->view().time_label->text(), m.label) << "at " << m.at << " s";
    }
    EXPECT_EQ(c->view().remaining_time, 0.0f);
    EXPECT_FLOAT_EQ(c->view().time_minutes, 0.0f);
    EXPECT_FALSE(h.log().contains("game over"));
    EXPECT_EQ(c->view().level_button->position(), NEAR_PARK_POINT) << "no way out but the Back key during the search";
    run_until(time_out);
    EXPECT_EQ(h.log().count("game over"), 1u);
    EXPECT_EQ(c->view().time_label->text(), "00:00");
    EXPECT_EQ(c->view().case_failed_banner->position(), (Point{512, 384}));
    EXPECT_TRUE(h.audio().effects() == std::vector<std::string>{"scary-girl.mp3"}) << "the time-out is silent";
    h.advance(10.0);
    EXPECT_EQ(h.log().count("game over"), 1u);
    EXPECT_EQ(c->view().remaining_time, -1.0f);
}

TEST_F(Scene, TheClockFieldsFollowTheLabel) {
    case_level* c = lv();
    run_until(0.3 * 45);  // 75 displayed seconds left
    EXPECT_EQ(c->view().time_label->text(), "01:15");
    EXPECT_FLOAT_EQ(c->view().time_minutes, 1.25f);
    EXPECT_FLOAT_EQ(c->view().time_seconds, 15.0f);
}

// After the time-out the case is over: its objects, hints, evidence board and
// The view of a timed-out case: the failed stage, the objects answering no more.
TEST_F(Scene, TheViewShowsTheTimeOutAsTheFailedStage) {
    EXPECT_EQ(lv()->view().phase, cases::case_stage::search);
    EXPECT_EQ(lv()->view().object_count, series_two::object_count);
    EXPECT_EQ(lv()->view().hidden_objects[series_two::object_count], nullptr);
    run_until(time_out);
    EXPECT_TRUE(lv()->view().timed_out);
    EXPECT_EQ(lv()->view().phase, cases::case_stage::failed);
    EXPECT_FALSE(lv()->view().objects_answer);
}

// a pending transparant do nothing; the level button and the Back key still work.
TEST_F(Scene, NothingOfTheCaseAnswersAfterItsTimeOut) {
    case_level* c = lv();
    for (int k = 1; k <= 3; ++k) find(k);
    run_until(time_out - 0.5);
    tap(c->view().hidden_objects[3]);  // found just before: its transparant is still pending at the time-out
    EXPECT_EQ(c->view().found_state[3], 1);
    run_until(time_out);
    ASSERT_TRUE(c->timed_out());
    const std::size_t sounds = h.audio().effects().size();

    tap(c->view().hidden_objects[4]);  // the last object, too late
    tap(c->view().hint_caption);
    h.tap(512, 384);            // where the evidence board would stand
    h.advance(3.0);             // every pending one-shot has run
    EXPECT_EQ(c->view().found_state[4], 0);
    EXPECT_EQ(c->view().found_state[0], 1) << "the case screen never opened";
    EXPECT_EQ(c->view().hints_left, 2);
    EXPECT_EQ(c->view().hint_effect, nullptr);
    EXPECT_EQ(c->view().suspects_shown, 0);
    EXPECT_EQ(progress::level_complete(8), 0);
    EXPECT_EQ(c->view().evidence->position(), NEAR_PARK_POINT);
    EXPECT_EQ(c->view().case_failed_banner->position(), (Point{512, 384}));
    EXPECT_EQ(h.audio().effects().size(), sounds);
    EXPECT_TRUE(h.urls().texts().empty());

    tap(c->view().level_button);
    EXPECT_EQ(h.audio().effects().back(), "button_click.mp3");
    h.frame();
    EXPECT_NE(h.layer<levelselection>(), nullptr);
}

// The player found everything in time: a time-out that comes while the case
// screen is pending only stops the clock, whether the last finger is still
// down or already lifted.
TEST_F(Scene, ATimeOutOverAFinishedSearchOnlyStopsTheClock) {
    for (const bool finger_down : {false, true}) {
        SCOPED_TRACE(finger_down ? "the last finger still down" : "the last touch ended");
        progress::reset();
        h.boot(level_8::scene());
        case_level* c = lv();
        for (int k = 1; k <= 4; ++k) find(k);
        run_until(time_out - 0.5);
        const Point last = c->view().hidden_objects[4]->position();
        h.press(last.x, last.y);
        if (!finger_down) h.release(last.x, last.y);
        run_until(time_out + frame);
        EXPECT_EQ(h.log().count("game over"), 1u);
        EXPECT_FALSE(c->timed_out());
        EXPECT_EQ(c->view().case_failed_banner->position(), NEAR_PARK_POINT);
        EXPECT_EQ(c->view().level_button->position(), NEAR_PARK_POINT);
        EXPECT_EQ(c->view().case_board->position(), NEAR_PARK_POINT);
        if (finger_down) h.release(last.x, last.y);
        h.advance(2.0);
        EXPECT_EQ(c->view().found_state[0], 2);
        EXPECT_EQ(progress::level_complete(8), 1);
        EXPECT_EQ(c->view().evidence->position(), (Point{512, 384}));
        // And the case goes on to its end.
        tap(c->view().evidence);
        tap(c->view().suspect_one);
        h.advance(11.0 + frame);
        tap(c->view().arrest_button);
        h.advance(2.0 + frame);
        EXPECT_EQ(c->view().case_solved_banner->position(), (Point{512, 384}));
        EXPECT_EQ(h.urls().texts(), std::vector<std::string>{"charstboost"});
        h.urls().clear();
    }
}

TEST_F(Scene, EachCaseHasTwoHintsOfItsOwnThatPointAtTheFirstUnfoundObject) {
    case_level* c = lv();
    // Two hints on a fresh case: object 1 pulses twice (it is still unfound).
    tap(c->view().hint_count_label);
    EXPECT_EQ(c->view().hints_left, 1);
    EXPECT_EQ(c->view().hint_count_label->text(), "1");
    ASSERT_NE(c->view().hint_effect, nullptr);
    EXPECT_EQ(c->view().hint_effect->position(), c->view().hidden_objects[0]->position());
    h.advance(0.5);
    EXPECT_NEAR(c->view().hidden_objects[0]->scale_x(), 1.5f, 1e-3);
    h.advance(1.5);
    EXPECT_NEAR(c->view().hidden_objects[0]->scale_x(), 1.0f, 1e-3);
    const engine::ParticleSystem* first = c->view().hint_effect;
    tap(c->view().hint_caption);
    EXPECT_EQ(c->view().hints_left, 0);
    EXPECT_EQ(c->view().hint_count_label->text(), "0");
    EXPECT_NE(c->view().hint_effect, first);
    EXPECT_EQ(c->view().hint_effect->position(), c->view().hidden_objects[0]->position());
    EXPECT_EQ(count_effect("hintsound.mp3"), 2u);
    tap(c->view().hint_caption);
    EXPECT_EQ(count_effect("hintsound.mp3"), 2u) << "no third hint";
    EXPECT_EQ(hint, 2) << "the first series' stock is not touched";

    // The next case has two again; the first series still has its own.
    h.boot(level_13::scene());
    EXPECT_EQ(lv()->view().hint_count_label->text(), "2");
    EXPECT_EQ(lv()->view().hints_left, 2);
    h.boot(level1::scene());
    EXPECT_EQ(h.layer<series_one::case_level>()->view().hint_count_label->text(), "2");
}

TEST_F(Scene, AHintPointsPastTheFoundObjectsAndCostsNothingWhenNoneIsLeft) {
    case_level* c = lv();
    find(1);
    find(2);
    tap(c->view().hint_caption);
    ASSERT_NE(c->view().hint_effect, nullptr);
    EXPECT_EQ(c->view().hint_effect->position(), c->view().hidden_objects[2]->position());
    for (int k = 3; k <= 5; ++k) tap(c->view().hidden_objects[k - 1]), h.advance(1.0 + frame);
    // All five found, the case screen not yet open: a hint has nothing to point at.
    ASSERT_EQ(c->view().found_state[0], 1);
    const engine::ParticleSystem* before = c->view().hint_effect;
    tap(c->view().hint_caption);
    EXPECT_EQ(c->view().hints_left, 1);
    EXPECT_EQ(c->view().hint_count_label->text(), "1");
    EXPECT_EQ(c->view().hint_effect, before);
    EXPECT_EQ(count_effect("hintsound.mp3"), 1u);
}

// The case layer's opacity is the node's own: asking for it runs no step of
// the search (the icons' dimming waits for its second), on a const case too.
TEST_F(Scene, TheCasesOpacityIsTheLayersAndRunsNoStep) {
    case_level* c = lv();
    tap(c->view().hidden_objects[0]);
    const case_level& seen = *c;
    EXPECT_EQ(seen.opacity(), 255);
    EXPECT_EQ(c->opacity(), 255);
    EXPECT_EQ(c->view().find_lock, 1);
    EXPECT_EQ(c->view().panel_icons[0]->opacity(), 255);
    h.advance(1.0 + frame);
    EXPECT_EQ(c->view().find_lock, 0);
    EXPECT_EQ(c->view().panel_icons[0]->opacity(), 100);
}

TEST_F(Scene, ATouchOnTwoObjectsFindsBothAndSendsEachHome) {
    case_level* c = lv();
    in_tree(*c, c->view().hidden_objects[1])->set_position(c->view().hidden_objects[0]->position());
    tap(c->view().hidden_objects[0]);
    EXPECT_EQ(c->view().found_state[0], 1);
    EXPECT_EQ(c->view().found_state[1], 1);
    EXPECT_EQ(count_effect("button_click.mp3"), 2u);
    h.advance(0.5);
    for (int k = 0; k < 2; ++k) {
        EXPECT_NEAR(c->view().hidden_objects[k]->position().x, c->view().panel_icons[k]->position().x, 0.01);
    }
    h.advance(0.5 + frame);
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(c->view().hidden_objects[k]->position(), NEAR_PARK_POINT);
        EXPECT_EQ(c->view().panel_icons[k]->opacity(), 100);
    }
    EXPECT_EQ(c->view().find_lock, 0);
}

TEST_F(Scene, FindingTheEvidencePopsTheBadgeOverIt) {
    case_level* c = lv();
    tap(c->view().hidden_objects[4]);
    EXPECT_EQ(c->view().new_evidence->position(), (Point{762, 349}));
    h.advance(1.0);
    EXPECT_NEAR(c->view().new_evidence->scale_x(), 1.0f, 1e-3);
    h.advance(1.0);
    EXPECT_NEAR(c->view().new_evidence->scale_x(), 0.0f, 1e-3);
    // While an object flies no other answers.
    tap(c->view().hidden_objects[0]);
    tap(c->view().hidden_objects[1]);
    EXPECT_EQ(c->view().found_state[1], 0);
}

TEST_F(Scene, EveryTouchEndIsLoggedAndAsksForTheAllFoundCheck) {
    h.tap(100.5f, 700.25f);
    EXPECT_TRUE(h.log().contains("x=100.500000,y=700.250000"));
    EXPECT_TRUE(engine::director().scheduler().is_scheduled(lv(), &case_level::transparant));
}

// The Back key leaves at once in any state of the case, without a sound, and
// what was pending dies with the scene.
TEST_F(Scene, BackAtEachPendingMomentRunsNoneOfIt) {
    const struct {
        const char* name;
        std::function<void(Scene&)> reach;
    } moments[] = {
        {"an object in flight", [](Scene& t) { t.tap(t.lv()->view().hidden_objects[0]); t.h.advance(0.3); }},
        {"the case screen pending", [](Scene& t) { t.find_all(); t.h.advance(0.5); }},
        {"the scan", [](Scene& t) { t.bring_suspects(); t.tap(t.lv()->view().suspect_one); t.h.advance(5.0); }},
        {"the match pending",
         [](Scene& t) {
             t.bring_suspects();
             t.tap(t.lv()->view().suspect_one);
             t.h.advance(10.5);
         }},
        {"the failed banner pending",
         [](Scene& t) {
             t.bring_suspects();
             t.tap(t.lv()->view().suspect_two);
             t.h.advance(10.5);
         }},
        {"the solved banner pending",
         [](Scene& t) {
             t.bring_suspects();
             t.tap(t.lv()->view().suspect_one);
             t.h.advance(11.0 + frame);
             t.tap(t.lv()->view().arrest_button);
             t.h.advance(1.0);
         }},
        {"the time-out pending", [](Scene& t) { t.run_until(time_out - 0.1); }},
    };
    for (const auto& m : moments) {
        SCOPED_TRACE(m.name);
        progress::reset();
        h.boot(level_8::scene());
        m.reach(*this);
        const int flag = progress::level_complete(8);
        const std::size_t sounds = h.audio().effects().size();
        h.urls().clear();
        h.log().clear();
        h.back();
        EXPECT_EQ(h.audio().effects().size(), sounds);
        h.frame();
        ASSERT_NE(h.layer<levelselection>(), nullptr);
        h.advance(14.0);
        EXPECT_EQ(h.urls().texts(), std::vector<std::string>{"fullad"});
        EXPECT_FALSE(h.log().contains("game over"));
        EXPECT_EQ(progress::level_complete(8), flag);
        EXPECT_EQ(count_effect("ohono.mp3"), 0u);
    }
}

TEST(SeriesTwoCase10, ThePictureFlickersBetweenItsTwoFramesForTheWholeScene) {
    struct F : Fixture {
        void TestBody() override {}
    } t;
    t.h.boot(level_10::scene());
    case_level* c = t.lv();
    std::string seen;
    for (int i = 0; i < 8; ++i) {
        seen += Fixture::picture(c->view().background) == "Level_10_BG_01.png" ? '1' : '2';
        t.h.advance(0.1);
    }
    EXPECT_EQ(seen, "12121212");
    t.run_until(40.0);  // after the time-out too
    const std::string a = Fixture::picture(c->view().background);
    t.h.advance(0.1);
    EXPECT_NE(Fixture::picture(c->view().background), a);
}

}  // namespace
}  // namespace case_tests::two
