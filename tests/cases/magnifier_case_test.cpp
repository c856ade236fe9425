// Case 11, the magnifier scan: the case screen that slides, the sweep over the
// ID card, the stamp and the arrest button that come in by themselves, and the
// two mends: one pick closes both suspects, and the arrest button touched on
// its way in stays parked.

#include "cases/series_two/level_11.h"
#include "tests/cases/series_two_fixture.h"

namespace case_tests::two {
namespace {

using engine::Point;
using series_two::NEAR_PARK_POINT;
using series_two::PARK_POINT;

// Plays case 11 from its opening to each of its endings: arrest, wrong suspect, time-out. The pick
// helper takes a test as far as the touched suspect and returns that time, from which the tests
// count: the suspect and card slide in, the scan runs, the stamp arrives, then the arrest button
// or the failed banner. Pieces are brought in and cleared by position, so the checks mostly
// compare places, and checks just before and after a moment fix when it happens.
struct Case11 : Fixture {
    void SetUp() override { h.boot(level_11::scene()); }
    level_11* c() const { return h.layer<level_11>(); }
    // The suspects in place after the board was touched; returns the time of the pick.
    double pick(bool culprit) {
        find_all();
        h.advance(4.0);  // not 2.0: this case screen opens later
        tap(c()->view().evidence);
        // The suspects slide in over half a second; a tap aims at where a sprite stands, so it
        // must wait until they have arrived.
        h.advance(0.5 + frame);
        const double at = h.time();
        tap(culprit ? c()->view().suspect_two : c()->view().suspect_one);
        return at;
    }
};

TEST_F(Case11, OpensWithItsCaseScreenWaitingOutsideTheFrame) {
    ASSERT_NE(c(), nullptr);
    EXPECT_EQ(picture(c()->view().background), "Level_11_BG.png");
    EXPECT_EQ(picture(c()->view().panel_icons[4]), "BG_11_Objects_05_Evidence.png");
    EXPECT_EQ(c()->view().new_evidence->position(), (Point{479, 130}));
    struct Place {
        const engine::Sprite* sprite;
        const char* picture;
        Point at;
        int z;
    };
    // Pieces that slide wait on the side they come from: suspect two at x -2500, suspect one at
    // 2500. The jail waits at x 250 and y 1500, so just its y changes on the way to (250, 384).
    const Place places[] = {
        {c()->view().case_board, "Back_Part.png", NEAR_PARK_POINT, 0},
        {c()->view().evidence, "level11Evidance_Panle.png", NEAR_PARK_POINT, 0},
        {c()->view().suspect_two, "level11Suspects_02.png", {-2500, 384}, 10},
        {c()->view().suspect_one, "level11Suspects_01.png", {2500, 384}, 0},
        {c()->view().own_sprite("suspect_two_card"), "Suspects_02_Icard.png", {-2500, 384}, 0},
        {c()->view().own_sprite("suspect_one_card"), "Suspects_01_Icard.png", {2500, 384}, 0},
        {c()->view().scan_tool, "Megni.png", {2500, 384}, 10},
        {c()->view().match_stamp, "Match.png", {2500, 120}, 0},
        {c()->view().not_match_stamp, "Not_Match.png", {2500, 120}, 0},
        {c()->view().arrest_button, "Arrest.png", {-2500, 120}, 10},
        {c()->view().police, "Police.png", {-2500, 384}, 0},
        {c()->view().jail, "Jail.png", {250, 1500}, 10},
        {c()->view().level_button, "Level_Button.png", NEAR_PARK_POINT, 20},
    };
    for (const Place& p : places) {
        EXPECT_EQ(picture(p.sprite), p.picture);
        EXPECT_EQ(p.sprite->position(), p.at) << p.picture;
        EXPECT_EQ(p.sprite->z_order(), p.z) << p.picture;
        // Even the stamps are visible from the start; distance alone keeps them out of the
        // picture.
        EXPECT_TRUE(p.sprite->visible()) << p.picture;
    }
    EXPECT_EQ(c()->view().fingerprint_scanner, nullptr);
}

TEST_F(Case11, ItsOwnSoundsAndTheCaseScreenFourSecondsAfterTheLastTouch) {
    // Hint and finds share one effect here: this tap makes one, and the five finds bring it to
    // six.
    tap(c()->view().hint_caption);
    EXPECT_EQ(count_effect("Change_Sound.mp3"), 1u);
    EXPECT_EQ(c()->view().hints_left, 1);
    const double last = find_all();
    EXPECT_EQ(count_effect("Change_Sound.mp3"), 6u);
    EXPECT_EQ(count_effect("button_click.mp3") + count_effect("hintsound.mp3"), 0u);
    run_until(last + 4.0 - frame);
    EXPECT_NE(c()->view().found_state[0], 2);
    run_until(last + 4.0 + frame);
    EXPECT_EQ(c()->view().found_state[0], 2);
    // Completion is granted here, on opening the case screen; the arrest later is not needed for
    // it.
    EXPECT_EQ(progress::level_complete(11), 1);
    EXPECT_EQ(c()->view().evidence->position(), (Point{512, 384}));
    EXPECT_EQ(c()->view().time_label->position(), PARK_POINT);
    EXPECT_EQ(c()->view().hint_count_label->position(), NEAR_PARK_POINT);
    // The captions stay where they were, under the case board.
    EXPECT_EQ(c()->view().hint_caption->position(), (Point{50, 30}));
    EXPECT_EQ(c()->view().time_caption->position(), (Point{200, 30}));
}

TEST_F(Case11, TheCulpritsScanSlidesInAndTheArrestBringsPoliceAndJail) {
    const double at = pick(true);
    EXPECT_EQ(count_effect("touch.mp3"), 2u);  // the board, the pick
    EXPECT_EQ(c()->view().suspect_two_picked, 1);
    // By 0.6 s the pieces are in place but the scan has not begun; it starts at 1.0 s.
    run_until(at + 0.6 + frame);
    EXPECT_EQ(c()->view().suspect_two->position(), (Point{250, 384}));
    EXPECT_EQ(c()->view().own_sprite("suspect_two_card")->position(), (Point{772, 384}));
    EXPECT_EQ(c()->view().suspect_one->position(), (Point{2500, 384}));
    EXPECT_EQ(c()->view().scan_tool->position(), (Point{730, 384}));
    EXPECT_EQ(c()->view().count("scan_started"), 0);
    run_until(at + 1.0 + frame);
    EXPECT_EQ(c()->view().count("scan_started"), 1);
    run_until(at + 3.0);
    EXPECT_EQ(c()->view().scan_tool->position().x, 720.0f);  // sweeping up and down over the card
    run_until(at + 9.4 + 3 * frame);
    EXPECT_EQ(c()->view().scan_tool->position(), (Point{720, 300}));
    EXPECT_FLOAT_EQ(c()->view().scan_tool->scale_x(), 1.0f);
    EXPECT_EQ(c()->view().match_stamp->position(), (Point{650, 120}));
    // The stamp is in while the arrest button is still to come; it settles at 10.3 s, nearly a
    // second later.
    EXPECT_NE(c()->view().arrest_button->position(), (Point{240, 120}));
    run_until(at + 10.3 + frame);
    EXPECT_EQ(c()->view().arrest_button->position(), (Point{240, 120}));

    tap(c()->view().arrest_button);
    const double arrest = h.time();
    EXPECT_EQ(c()->view().count("arrested"), 1);
    EXPECT_EQ(count_effect("jailsound.mp3"), 1u);
    EXPECT_EQ(count_effect("policeavechhe.mp3"), 1u);
    // The arrest clears the scan's pieces at once, without a slide, before police and jail come
    // in.
    for (const engine::Sprite* n : {c()->view().arrest_button, c()->view().match_stamp, c()->view().scan_tool,
                                    c()->view().own_sprite("suspect_two_card")})
        EXPECT_EQ(n->position(), NEAR_PARK_POINT);
    run_until(arrest + 0.3 + frame);
    EXPECT_EQ(c()->view().police->position(), (Point{772, 384}));
    // The jail lands on (250, 384), where suspect two has stood since the scan.
    EXPECT_EQ(c()->view().jail->position(), (Point{250, 384}));
    run_until(arrest + 3.0 - frame);
    EXPECT_TRUE(h.urls().texts().empty());
    run_until(arrest + 3.0 + frame);
    EXPECT_EQ(h.urls().texts(), std::vector<std::string>{"charstboost"});
    EXPECT_EQ(c()->view().case_solved_banner->position(), (Point{512, 384}));
    EXPECT_EQ(c()->view().suspect_two->position(), NEAR_PARK_POINT);
    EXPECT_EQ(c()->view().level_button->position(), (Point{512, 200}));

    tap(c()->view().level_button);
    EXPECT_EQ(count_effect("button_tap.mp3"), 1u);
    h.frame();
    EXPECT_NE(h.layer<levelselection>(), nullptr);
}

TEST_F(Case11, TheInnocentSuspectFailsTheCaseSilentlyAndItStaysCompleted) {
    const double at = pick(false);
    // By 10.3 s, when a right pick has its arrest button in place, this one has its stamp alone;
    // the failed banner stands by 12.0 s.
    run_until(at + 10.3 + frame);
    EXPECT_EQ(c()->view().not_match_stamp->position(), (Point{512, 120}));
    EXPECT_EQ(c()->view().own_sprite("suspect_one_card")->position(), (Point{772, 384}));
    EXPECT_EQ(c()->view().suspect_two->position(), (Point{-2500, 384}));
    run_until(at + 12.0 + frame);
    EXPECT_EQ(c()->view().case_failed_banner->position(), (Point{512, 384}));
    EXPECT_EQ(c()->view().scan_tool->position(), PARK_POINT);
    EXPECT_EQ(c()->view().own_sprite("suspect_one_card")->position(), NEAR_PARK_POINT);
    EXPECT_EQ(c()->view().not_match_stamp->position(), NEAR_PARK_POINT);
    EXPECT_EQ(count_effect("ohono.mp3"), 0u);
    // Set when the case screen opened, and not taken back by the failure.
    EXPECT_EQ(progress::level_complete(11), 1);
    EXPECT_TRUE(h.urls().texts().empty());
}

// Picking the culprit leaves the other suspect on screen for half a second as
// it slides out: touching it then picks nothing, so the case cannot also fail.
TEST_F(Case11, OnePickClosesTheOtherSuspectsTest) {
    const double at = pick(true);
    h.advance(0.1);
    // Makes sure the tap below falls inside the suspect; a touch that missed would leave the pick
    // count at 0 and prove nothing.
    ASSERT_TRUE(c()->view().suspect_one->bounding_box().contains(c()->view().suspect_one->position()));
    tap(c()->view().suspect_one);
    EXPECT_EQ(c()->view().suspect_one_picked, 0);
    // Past the 12.0 s by which a wrong pick shows its banner, so a second pick would have shown
    // itself by now.
    run_until(at + 13.0);
    EXPECT_NE(c()->view().case_failed_banner->position(), (Point{512, 384}));
    EXPECT_EQ(c()->view().arrest_button->position(), (Point{240, 120}));
    EXPECT_EQ(count_effect("touch.mp3"), 2u);
}

TEST_F(Case11, TheArrestButtonTouchedOnItsWayInStaysParked) {
    const double at = pick(true);
    // Between the stamp's arrival near 9.4 s and the button's at 10.3 s, so the tap catches it on
    // the move.
    run_until(at + 10.15);
    ASSERT_GT(c()->view().arrest_button->position().x, -2500.0f);  // under way
    tap(c()->view().arrest_button);
    EXPECT_EQ(c()->view().count("arrested"), 1);
    // The slide would have ended by now at (240, 120); finding the button parked shows that the
    // arrest stopped it.
    h.advance(1.0);
    EXPECT_EQ(c()->view().arrest_button->position(), NEAR_PARK_POINT);
    EXPECT_EQ(count_effect("jailsound.mp3"), 1u);
    h.advance(3.0);
    EXPECT_EQ(c()->view().case_solved_banner->position(), (Point{512, 384}));
}

TEST_F(Case11, TheTimeOutLeavesTheHintCountAndOnlyTheLevelButtonAnswers) {
    // The clock takes 120 steps of 0.3 s, 36 s in all, and gives up one step later, at 36.3 s.
    h.advance(120 * 0.3 + 0.3 + frame);
    EXPECT_EQ(h.log().count("game over"), 1u);
    EXPECT_EQ(c()->view().case_failed_banner->position(), (Point{512, 384}));
    EXPECT_EQ(c()->view().hint_count_label->position(), (Point{120, 30}));
    // A hint would lower the count from 2 to 1, so an unchanged 2 shows the touch was ignored.
    tap(c()->view().hint_caption);
    EXPECT_EQ(c()->view().hints_left, 2);
    tap(c()->view().level_button);
    EXPECT_EQ(count_effect("button_tap.mp3"), 1u);
    h.frame();
    EXPECT_NE(h.layer<levelselection>(), nullptr);
}

}  // namespace
}  // namespace case_tests::two

namespace case_tests::two {
namespace {

// The last object found in the clock's last second: the time-out that comes
// while the case screen is pending only stops the clock.
TEST_F(Case11, ATimeOutOverAFinishedSearchOnlyStopsTheClock) {
    // Object 5 is held back until the clock is almost down.
    for (int k = 1; k <= 4; ++k) find(k);
    while (c()->view().remaining_time > 1.0f) h.frame();
    tap(c()->view().hidden_objects[4]);
    const double last = h.time();
    run_until(last + 4.0 + frame);
    // The clock's end is still logged, but timed_out stays false, because the search was already
    // complete.
    EXPECT_EQ(h.log().count("game over"), 1u);
    EXPECT_FALSE(c()->timed_out());
    EXPECT_EQ(c()->view().found_state[0], 2);
    EXPECT_EQ(c()->view().evidence->position(), (Point{512, 384}));
    EXPECT_EQ(c()->view().case_failed_banner->position(), NEAR_PARK_POINT);
    EXPECT_EQ(progress::level_complete(11), 1);
}

}  // namespace
}  // namespace case_tests::two
