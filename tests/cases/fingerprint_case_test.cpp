// Cases 12 and 17, the fingerprint search: one course over both content
// tables, from the opened scene through the magnifier's search over the print,
// the short scan and suspact2_scan to the solved and the failed banner.

#include "cases/series_two/level_12.h"
#include "cases/series_two/level_17.h"
#include "engine/log.h"
#include "tests/cases/series_two_fixture.h"

namespace case_tests::two {
namespace {

using engine::Point;
using series_two::fingerprint_case;
using series_two::NEAR_PARK_POINT;
using series_two::PARK_POINT;

// Runs one course for each row, which gives what differs between the cases: scene, number,
// completion flag and object positions. The helpers build on each other: open finds all objects
// and waits for the case screen, and pick goes on through the magnifier's search and touches a
// suspect. Times are counted from the touch that starts a step, and checks often stand one frame
// either side of the moment expected.
struct Row {
    const char* name;
    std::unique_ptr<engine::Scene> (*scene)();
    int number;
    int* flag;
    Point objects[5];
};

const Row rows[] = {
    {"case12",
     &level_12::scene,
     12,
     progress::completion_flag(12),
     {{731, 140}, {67, 324}, {861, 330}, {530, 603}, {491, 213}}},
    {"case17",
     &level_17::scene,
     17,
     progress::completion_flag(17),
     {{903, 475}, {843, 298}, {494, 487}, {78, 243}, {286, 268}}},
};

struct Fingerprint : Fixture, ::testing::WithParamInterface<Row> {
    void SetUp() override { h.boot(GetParam().scene()); }
    fingerprint_case* c() const { return h.layer<fingerprint_case>(); }
    // Puts the case number into a file name: for case 12, own("Level_%d_BG.png") gives
    // Level_12_BG.png. The pattern needs exactly one %d, as one number is all that is passed.
    std::string own(const char* pattern) const { return engine::format(pattern, GetParam().number); }

    // The case screen open, 4.0 s after the touch that found the last object.
    void open() {
        const double last = find_all();
        run_until(last + 4.0 + frame);
        // State 2 on the first object serves as the sign that the case screen has opened.
        ASSERT_EQ(c()->view().found_state[0], 2);
    }
    // The magnifier's search done and the suspects out; returns the time of the pick.
    double pick(bool culprit) {
        open();
        tap(c()->view().own_sprite("magnifier"));
        // The suspects come ten seconds after the magnifier is touched; the extra frame makes sure
        // they are in place before the pick.
        h.advance(10.0 + frame);
        const double at = h.time();
        tap(culprit ? c()->view().suspect_two : c()->view().suspect_one);
        return at;
    }
};

TEST_P(Fingerprint, OpensOnTheSearchWithItsCaseScreenParked) {
    ASSERT_NE(c(), nullptr);
    EXPECT_EQ(picture(c()->view().background), own("Level_%d_BG.png"));
    for (int k = 1; k <= 5; ++k) {
        // Objects 1 to 4 share one pattern, as in BG_12_Objects_01.png, while the fifth, the
        // evidence, has a name of its own.
        const std::string object =
            k < 5 ? engine::format("BG_%d_Objects_%02d.png", GetParam().number, k) : own("BG_%d_Objects_05Evidance.png");
        EXPECT_EQ(picture(c()->view().hidden_objects[k - 1]), object);
        EXPECT_EQ(c()->view().hidden_objects[k - 1]->position(), GetParam().objects[k - 1]) << "object " << k;
        EXPECT_EQ(picture(c()->view().panel_icons[k - 1]),
                  engine::format("BG_%d_Panele_Object_%02d.png", GetParam().number, k));
    }
    EXPECT_EQ(c()->view().new_evidence->position(), GetParam().objects[4]);
    // These cases have no evidence board; the found print takes its part and is looked up by name.
    EXPECT_EQ(c()->view().evidence, nullptr);
    struct Place {
        const engine::Sprite* sprite;
        std::string picture;
        Point at;
        int z;
        bool visible;
    };
    // The two stamps wait hidden at the centre and are brought up by visibility, where the other
    // pieces wait parked and are brought up by position.
    const Place places[] = {
        {c()->view().case_board, "Back_Part.png", NEAR_PARK_POINT, 0, true},
        {c()->view().own_sprite("fingerprint_find"), "Finger_Print_Find.png", NEAR_PARK_POINT, 0, true},
        {c()->view().own_sprite("magnifier"), "Megni.png", NEAR_PARK_POINT, 10, true},
        {c()->view().fingerprint_scanner, own("level%dFinger_Print_Scan.png"), NEAR_PARK_POINT, 0, true},
        {c()->view().match_stamp, "Match.png", {512, 384}, 0, false},
        {c()->view().not_match_stamp, "Not_Match.png", {512, 384}, 0, false},
        {c()->view().scan_tool, "Scan_Light.png", NEAR_PARK_POINT, 0, true},
        {c()->view().arrest_button, "Arrest.png", NEAR_PARK_POINT, 10, true},
        {c()->view().police, "Police.png", NEAR_PARK_POINT, 0, true},
        {c()->view().jail, "Jail.png", NEAR_PARK_POINT, 10, true},
        {c()->view().suspect_one, own("level%dSuspects_01.png"), NEAR_PARK_POINT, 10, true},
        {c()->view().suspect_two, own("level%dSuspects_02.png"), NEAR_PARK_POINT, 0, true},
        {c()->view().level_button, "Level_Button.png", NEAR_PARK_POINT, 20, true},
    };
    for (const Place& p : places) {
        EXPECT_EQ(picture(p.sprite), p.picture);
        EXPECT_EQ(p.sprite->position(), p.at) << p.picture;
        EXPECT_EQ(p.sprite->z_order(), p.z) << p.picture;
        EXPECT_EQ(p.sprite->visible(), p.visible) << p.picture;
    }
}

TEST_P(Fingerprint, TheCaseScreenShowsThePrintAndTheMagnifierFourSecondsAfterTheLastTouch) {
    const double last = find_all();
    EXPECT_EQ(count_effect("button_click.mp3"), 5u);
    run_until(last + 4.0 - frame);
    EXPECT_EQ(c()->view().own_sprite("fingerprint_find")->position(), NEAR_PARK_POINT);
    run_until(last + 4.0 + frame);
    // The case counts as complete as soon as its case screen opens, before any suspect is picked.
    EXPECT_EQ(*GetParam().flag, 1);
    EXPECT_EQ(c()->view().case_board->position(), (Point{512, 384}));
    EXPECT_EQ(c()->view().own_sprite("fingerprint_find")->position(), (Point{512, 384}));
    EXPECT_EQ(c()->view().own_sprite("magnifier")->position(), (Point{812, 384}));
    EXPECT_EQ(c()->view().time_label->position(), PARK_POINT);
    EXPECT_EQ(c()->view().time_caption->position(), PARK_POINT);
    EXPECT_EQ(c()->view().hint_caption->position(), NEAR_PARK_POINT);
    EXPECT_EQ(c()->view().hint_count_label->position(), NEAR_PARK_POINT);
}

TEST_P(Fingerprint, TheMagnifierSearchesOnceAndTheSuspectsComeTenSecondsLater) {
    open();
    const std::size_t sounds = h.audio().effects().size();
    tap(c()->view().own_sprite("magnifier"));
    const double at = h.time();
    EXPECT_EQ(c()->view().count("magnifier_used"), 1);
    EXPECT_EQ(h.audio().effects().size(), sounds);  // silent
    run_until(at + 2.0);
    // The frame nearest 2.0 s may fall just beside the turn in the path, so the place is checked
    // within 3 points and not exactly.
    EXPECT_NEAR(c()->view().own_sprite("magnifier")->position().x, 350.0f, 3.0f);
    EXPECT_NEAR(c()->view().own_sprite("magnifier")->position().y, 425.0f, 3.0f);
    run_until(at + 8.0 + frame);
    EXPECT_EQ(c()->view().own_sprite("magnifier")->position(), (Point{630, 250}));
    tap(c()->view().own_sprite("magnifier"));  // reacts once: no second search, no second suspact
    // Still timed from the first touch: the second tap, two seconds earlier, must not push the
    // suspects back.
    run_until(at + 10.0 - frame);
    EXPECT_EQ(c()->view().suspect_one->position(), NEAR_PARK_POINT);
    run_until(at + 10.0 + frame);
    EXPECT_FLOAT_EQ(c()->view().own_sprite("magnifier")->scale_x(), 1.0f);
    EXPECT_EQ(c()->view().own_sprite("magnifier")->position(), PARK_POINT);
    EXPECT_EQ(c()->view().own_sprite("fingerprint_find")->position(), PARK_POINT);
    EXPECT_EQ(c()->view().suspect_one->position(), (Point{250, 384}));
    EXPECT_EQ(c()->view().suspect_two->position(), (Point{772, 384}));
}

TEST_P(Fingerprint, TheCulpritLeadsBackToBothSuspectsAndTheArrest) {
    const double at = pick(true);
    EXPECT_EQ(h.audio().effects().size(), 6u);  // the opening and five finds: the pick is silent
    EXPECT_EQ(c()->view().suspect_chosen, 1);
    EXPECT_EQ(c()->view().suspect_one->position(), NEAR_PARK_POINT);
    EXPECT_EQ(c()->view().fingerprint_scanner->position(), (Point{512, 384}));
    EXPECT_EQ(c()->view().scan_tool->position(), (Point{512, 600}));
    // The stamp appears six seconds after the pick, when the light has gone from y 600 to y 200.
    run_until(at + 6.0 - frame);
    EXPECT_FALSE(c()->view().match_stamp->visible());
    run_until(at + 6.0 + frame);
    EXPECT_TRUE(c()->view().match_stamp->visible());
    EXPECT_EQ(c()->view().scan_tool->position(), (Point{512, 200}));
    // One second after the stamp the scanner is cleared away and both suspects return, now with
    // the arrest button at the culprit's own x, 772.
    run_until(at + 7.0 + frame);
    EXPECT_EQ(c()->view().fingerprint_scanner->position(), NEAR_PARK_POINT);
    EXPECT_EQ(c()->view().scan_tool->position(), PARK_POINT);
    EXPECT_EQ(c()->view().match_stamp->position(), NEAR_PARK_POINT);
    EXPECT_EQ(c()->view().suspect_one->position(), (Point{250, 384}));
    EXPECT_EQ(c()->view().suspect_two->position(), (Point{772, 384}));
    EXPECT_EQ(c()->view().arrest_button->position(), (Point{772, 200}));

    tap(c()->view().suspect_one);  // picked already: nothing
    EXPECT_EQ(c()->view().suspect_one_picked, 0);
    tap(c()->view().arrest_button);
    const double arrest = h.time();
    EXPECT_EQ(count_effect("touch.mp3"), 1u);
    EXPECT_EQ(count_effect("jailsound.mp3"), 1u);
    EXPECT_EQ(count_effect("policeavechhe.mp3"), 1u);
    EXPECT_EQ(c()->view().suspect_one->position(), NEAR_PARK_POINT);
    EXPECT_EQ(c()->view().police->position(), (Point{230, 365}));
    // The jail takes the culprit's own place at x 772, while the police stand about where the
    // other suspect was.
    EXPECT_EQ(c()->view().jail->position(), (Point{772, 384}));
    run_until(arrest + 2.0 + frame);
    EXPECT_EQ(h.urls().texts(), std::vector<std::string>{"charstboost"});
    EXPECT_EQ(c()->view().suspect_two->position(), NEAR_PARK_POINT);
    EXPECT_EQ(c()->view().case_solved_banner->position(), (Point{512, 384}));
    tap(c()->view().level_button);
    // The arrest button played the same effect once already, so leaving makes it two.
    EXPECT_EQ(count_effect("touch.mp3"), 2u);
    h.frame();
    EXPECT_NE(h.layer<levelselection>(), nullptr);
}

TEST_P(Fingerprint, TheInnocentSuspectFailsTheCaseSilently) {
    const double at = pick(false);
    run_until(at + 6.0 + frame);
    EXPECT_TRUE(c()->view().not_match_stamp->visible());
    run_until(at + 7.0 + frame);
    // Failure comes at the same seven seconds that bring the arrest button after a right pick;
    // here that button stays parked.
    EXPECT_EQ(c()->view().case_failed_banner->position(), (Point{512, 384}));
    EXPECT_EQ(c()->view().level_button->position(), (Point{512, 200}));
    EXPECT_EQ(c()->view().fingerprint_scanner->position(), NEAR_PARK_POINT);
    EXPECT_EQ(c()->view().scan_tool->position(), PARK_POINT);
    EXPECT_EQ(c()->view().not_match_stamp->position(), NEAR_PARK_POINT);
    EXPECT_EQ(c()->view().arrest_button->position(), NEAR_PARK_POINT);
    EXPECT_EQ(count_effect("ohono.mp3"), 0u);
    // Still 1, since opening the case screen set it and a failed pick does not take it back.
    EXPECT_EQ(*GetParam().flag, 1);
    EXPECT_TRUE(h.urls().texts().empty());
}

TEST_P(Fingerprint, TheTimeOutLeavesTheHintCountInPlace) {
    // 120 steps of 0.3 s make 36 s, and the time-out comes one step after zero, at 36.3 s; the
    // frame carries the clock past it.
    h.advance(120 * 0.3 + 0.3 + frame);
    EXPECT_EQ(h.log().count("game over"), 1u);
    EXPECT_EQ(c()->view().case_failed_banner->position(), (Point{512, 384}));
    // Opening the case screen parks this label, but a time-out does not.
    EXPECT_EQ(c()->view().hint_count_label->position(), (Point{120, 30}));
    EXPECT_EQ(*GetParam().flag, 0);
}

// The row's name ends the test's name, so it must be unique and hold nothing but letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(FingerprintSearch, Fingerprint, ::testing::ValuesIn(rows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace case_tests::two

namespace case_tests::two {
namespace {

// Defined after the instantiation above, yet still run for both rows, because GoogleTest pairs
// tests with their parameters when it starts.
TEST_P(Fingerprint, ATimeOutOverAFinishedSearchOnlyStopsTheClock) {
    for (int k = 1; k <= 4; ++k) find(k);
    while (c()->view().remaining_time > 1.0f) h.frame();
    tap(c()->view().hidden_objects[4]);
    // The clock has at most a step or two left, well under a second at 0.3 s each, so it runs out
    // inside this four-second wait.
    run_until(h.time() + 4.0 + frame);
    EXPECT_FALSE(c()->timed_out());
    EXPECT_EQ(c()->view().own_sprite("magnifier")->position(), (Point{812, 384}));
    EXPECT_EQ(c()->view().case_failed_banner->position(), NEAR_PARK_POINT);
    EXPECT_EQ(*GetParam().flag, 1);
}

}  // namespace
}  // namespace case_tests::two
