// Cases 1 and 4 from the opened scene to the solved and the failed banner:
// one course, run over both cases' content.

#include "tests/cases/case_fixture.h"

namespace case_tests {
namespace {

using engine::Point;
using series_one::PARK_POINT;

// Holds what differs between the two cases, while everything they share is written into the tests.
// The scene is kept as a function so that it is built in SetUp, after the fixture has reset the
// progress.
struct CaseRow {
    const char* name;
    std::unique_ptr<engine::Scene> (*scene)();
    // Points at the live completion flag, so a test sees it change from 0 to 1 when the case is
    // solved.
    int* flag;
    int next_card;  // the card its solution opens
    const char* background;
    const char* evidence;
    Point right_panel;
    Point wrong_panel;
    Point objects[6];
    bool water;
};

// GoogleTest finds this function by its name and prints the case's name in a failure instead of
// the bytes of the struct.
void PrintTo(const CaseRow& r, std::ostream* os) { *os << r.name; }

// The flag pointers are taken when the table is initialised, before a fixture runs, so the flags
// must keep their addresses across progress::reset(). The names become part of the test names and
// must be unique, with letters, digits and underscores only.
const CaseRow rows[] = {
    {"case1",
     &level1::scene,
     progress::completion_flag(1),
     2,
     "lavel1_bg.png",
     "Avidence.png",
     {796, 256},
     {248, 259},
     {{619.815063f, 549.613708f},
      {546.857483f, 628.488892f},
      {996.276123f, 572.55481f},
      {802.533264f, 546.614319f},
      {840.471191f, 496.759979f},
      {710.606689f, 548.64093f}},
     true},
    {"case4",
     &level4::scene,
     progress::completion_flag(4),
     5,
     "level4_bg.png",
     "Avidence_Hint.png",
     {796, 465},
     {248, 465},
     {{733.628906f, 270.105133f},
      {37.775806f, 203.227356f},
      {975.361633f, 141.375549f},
      {114.624443f, 368.922089f},
      {598.900574f, 324.985443f},
      {287.29068f, 528.699158f}},
     false},
};

// GetParam() gives the row of the current run, so each test below runs once for case 1 and once
// for case 4.
struct CaseCourse : CaseFixture, ::testing::WithParamInterface<CaseRow> {
    void SetUp() override { h.boot(GetParam().scene()); }
};

TEST_P(CaseCourse, OpensOnTheSceneWithEveryCaseSpriteParked) {
    const CaseRow& row = GetParam();
    case_level* c = lv();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(h.audio().effects(), std::vector<std::string>{"scary-girl.mp3"});
    EXPECT_EQ(picture(c->view().background), row.background);
    EXPECT_EQ(c->view().background->position(), (Point{512, 384}));
    EXPECT_EQ(picture(c->view().evidence), row.evidence);
    EXPECT_EQ(picture(c->view().police), "level1_Police.png");
    EXPECT_EQ(c->view().time_label->text(), "03:00");
    EXPECT_EQ(c->view().hint_count_label->text(), "2");
    EXPECT_EQ(c->view().remaining_time, 180.0f);
    // Both cases use the same icon places. The sixth icon does not continue the row to the right
    // but stands at 419, left of the first.
    const Point icons[6] = {{501.137421f, 30}, {619.977173f, 30}, {734.763794f, 30},
                            {854.576294f, 30}, {968.390137f, 30}, {419, 30}};
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(c->view().hidden_objects[k]->position(), row.objects[k]) << "object " << k + 1;
        // The tag is the object's number counted from 1, while the arrays count from 0.
        EXPECT_EQ(c->view().hidden_objects[k]->tag(), k + 1);
        EXPECT_EQ(c->view().panel_icons[k]->position(), icons[k]) << "icon " << k + 1;
        EXPECT_EQ(c->view().panel_icons[k]->opacity(), 255);
    }
    EXPECT_EQ(c->view().right_panel->position(), row.right_panel);
    EXPECT_EQ(c->view().wrong_panel->position(), row.wrong_panel);
    EXPECT_FALSE(c->view().right_panel->visible());
    EXPECT_FALSE(c->view().wrong_panel->visible());
    EXPECT_GT(c->view().right_panel->running_action_count(), 0u);  // pulsing unseen
    for (const engine::Node* n : std::initializer_list<const engine::Node*>{
             c->view().case_board, c->view().suspect_one, c->view().suspect_two, c->view().jail,
             c->view().arrest_button, c->view().match_stamp, c->view().not_match_stamp, c->view().evidence,
             c->view().search_panel, c->view().police, c->view().new_evidence, c->view().case_failed_banner,
             c->view().case_solved_banner, c->view().level_button})
        EXPECT_TRUE(off_frame(n));
    // Only case 1 has water. For case 4 the pointer must be null, so code that uses it has to test
    // it first.
    if (row.water) {
        ASSERT_NE(c->view().water, nullptr);
        EXPECT_EQ(c->view().water->position(), (Point{418, 373}));
        ASSERT_NE(c->view().water->grid(), nullptr);  // the waves run from the first frame
        EXPECT_TRUE(c->view().water->grid()->vertical);
        EXPECT_FALSE(c->view().water->grid()->horizontal);
    } else {
        EXPECT_EQ(c->view().water, nullptr);
    }
}

TEST_P(CaseCourse, SolvedFromTheSearchBackToLevelSelection) {
    const CaseRow& row = GetParam();
    case_level* c = lv();

    // Each object flies to its icon, is parked and dims its icon.
    for (int k = 1; k <= 6; ++k) {
        // The touch sets found_state at once and puts the object's number, counted from 1, into
        // found_index. Landing sets found_index back to 0, so a value other than 0 means that an
        // object is in flight.
        tap(c->view().hidden_objects[k - 1]);
        EXPECT_EQ(c->view().found_state[k - 1], 1);
        EXPECT_EQ(c->view().found_index, k);
        h.advance(flight);
        EXPECT_EQ(c->view().found_index, 0);
        EXPECT_EQ(c->view().hidden_objects[k - 1]->position(), series_one::FAR_PARK_POINT);
        EXPECT_EQ(c->view().panel_icons[k - 1]->opacity(), 100);
    }
    EXPECT_EQ(c->view().stage, 0);
    h.advance(2.0);  // the all-found check, 2.0 s after the last landing
    EXPECT_EQ(c->view().stage, 1);
    // Six objects have landed, yet the completion must be logged a single time.
    EXPECT_EQ(h.log().count("level complete"), 1u);
    EXPECT_EQ(c->view().case_board->position(), (Point{512, 384}));
    EXPECT_EQ(c->view().evidence->position(), (Point{513, 437}));
    EXPECT_EQ(c->view().new_evidence->position(), (Point{512, 300}));
    // The check moves each state on from 1, found, to 2. An object still in the picture has 0.
    for (int s : c->view().found_state) EXPECT_EQ(s, 2);

    // The evidence opens the way to the suspects: its touch parks the notice and brings both into
    // their slots.
    tap(c->view().evidence);
    EXPECT_EQ(c->view().stage, 2);
    EXPECT_EQ(c->view().new_evidence->position(), PARK_POINT);
    EXPECT_EQ(c->view().suspect_one->position(), (Point{233, 437}));
    EXPECT_EQ(c->view().suspect_two->position(), (Point{798, 437}));

    // The culprit stands on the right in both cases. The search panel starts above the chosen
    // suspect, here at x = 800.
    tap(c->view().suspect_two);
    EXPECT_EQ(c->view().stage, 3);
    EXPECT_EQ(c->view().search_panel->position(), (Point{800, 620}));
    tap(c->view().suspect_one);  // a second choice during the sweep does nothing
    EXPECT_EQ(c->view().search_panel->position(), (Point{800, 620}));

    // The sweep calls back 4.8 s after the touch, not a frame later per step.
    h.advance(4.8 - frame);
    EXPECT_EQ(c->view().stage, 3);
    h.frame();
    EXPECT_EQ(c->view().stage, 4);
    EXPECT_EQ(c->view().search_panel->position(), PARK_POINT);
    EXPECT_EQ(c->view().match_stamp->position(), (Point{818, 278}));
    EXPECT_EQ(c->view().arrest_button->position(), (Point{806, 147}));
    EXPECT_TRUE(c->view().right_panel->visible());
    EXPECT_FALSE(c->view().wrong_panel->visible());

    // The bars go to the culprit's slot and the police to the other side, while the innocent
    // suspect and the result panel leave the frame.
    tap(c->view().arrest_button);
    EXPECT_EQ(c->view().stage, 5);
    EXPECT_EQ(c->view().jail->position(), (Point{798, 437}));
    EXPECT_EQ(c->view().suspect_two->position(), (Point{798, 437}));  // the culprit stays, behind bars
    EXPECT_EQ(c->view().police->position(), (Point{233, 360}));
    EXPECT_EQ(c->view().suspect_one->position(), (Point{200000, 20000}));
    EXPECT_EQ(c->view().right_panel->position(), PARK_POINT);

    // One frame before the 2.0 s are over, nothing may be sent and the flag must still be 0. The
    // next frame brings the command, the flag and the banner together.
    h.advance(2.0 - frame);
    EXPECT_TRUE(h.urls().texts().empty());
    EXPECT_EQ(*row.flag, 0);
    h.frame();
    EXPECT_EQ(h.urls().texts(), std::vector<std::string>{"charstboost"});
    EXPECT_EQ(*row.flag, 1);
    EXPECT_EQ(c->view().case_solved_banner->position(), (Point{512, 437}));
    EXPECT_EQ(c->view().level_button->position(), (Point{512, 300}));
    for (const engine::Node* n : std::initializer_list<const engine::Node*>{
             c->view().suspect_one, c->view().suspect_two, c->view().jail, c->view().police, c->view().match_stamp,
             c->view().evidence, c->view().arrest_button, c->view().right_panel})
        EXPECT_TRUE(off_frame(n));

    // The list is exact, so it also shows what makes no sound: the second choice during the sweep
    // adds no click, and the arrest button gives the police and jail sounds without a click of its
    // own.
    const std::vector<std::string> sounds = {
        "scary-girl.mp3",    "button_click.mp3", "button_click.mp3", "button_click.mp3",
        "button_click.mp3",  "button_click.mp3", "button_click.mp3",  // six objects
        "button_click.mp3",                                           // evidence
        "button_click.mp3",                                           // suspect
        "policeavechhe.mp3", "jailsound.mp3",
    };
    EXPECT_EQ(h.audio().effects(), sounds);

    // The level button: back to a fresh level selection, the next card open.
    tap(c->view().level_button);
    EXPECT_EQ(h.audio().effects().back(), "button_click.mp3");
    h.frame();
    auto* ls = h.layer<levelselection>();
    ASSERT_NE(ls, nullptr);
    // The badges count from 0 and the cards from 1. After case 1, next_card is 2: badge 1 must be
    // hidden, while badge 2, for card 3, still shows, so one card opens and no more.
    EXPECT_FALSE(ls->lock_badges[row.next_card - 1]->visible());
    EXPECT_TRUE(ls->lock_badges[row.next_card]->visible());
}

TEST_P(CaseCourse, InnocentSuspectFailsTheCase) {
    const CaseRow& row = GetParam();
    *row.flag = 0;
    bring_suspects();
    case_level* c = lv();

    // The innocent suspect stands on the left in both cases, so the search panel starts above x =
    // 233.
    tap(c->view().suspect_one);
    EXPECT_EQ(c->view().stage, 3);
    EXPECT_EQ(c->view().search_panel->position(), (Point{233, 620}));
    h.advance(4.8);
    EXPECT_TRUE(c->view().wrong_panel->visible());
    EXPECT_FALSE(c->view().right_panel->visible());
    EXPECT_EQ(c->view().not_match_stamp->position(), (Point{243, 255}));
    EXPECT_EQ(c->view().search_panel->position(), PARK_POINT);
    // A failed choice never reaches stage 4, which the culprit's sweep sets at this same moment.
    EXPECT_EQ(c->view().stage, 3);

    // The banner comes 1.0 s after the stamp, again checked on the last frame before and on the
    // frame itself.
    h.advance(1.0 - frame);
    EXPECT_TRUE(off_frame(c->view().case_failed_banner));
    h.frame();
    EXPECT_EQ(c->view().case_failed_banner->position(), (Point{512, 437}));
    EXPECT_EQ(c->view().level_button->position(), (Point{512, 300}));
    for (const engine::Node* n : std::initializer_list<const engine::Node*>{
             c->view().suspect_one, c->view().suspect_two, c->view().not_match_stamp, c->view().wrong_panel,
             c->view().evidence})
        EXPECT_TRUE(off_frame(n));
    EXPECT_EQ(c->view().stage, 3);  // for good: no suspect, arrest or evidence answers any more
    // Longer than the 2.0 s that pass between an arrest and its command in a solved case, so a
    // command sent late would be caught here as well.
    h.advance(3.0);
    EXPECT_TRUE(h.urls().texts().empty());
    EXPECT_EQ(*row.flag, 0);
    EXPECT_EQ(count_effect("policeavechhe.mp3"), 0u);

    // The level button still leads out of a failed case, and the scene changes on the frame after
    // the touch.
    tap(c->view().level_button);
    h.frame();
    ASSERT_NE(h.layer<levelselection>(), nullptr);
}

// The last argument ends each test's name with the row's name, as in
// "Cases/CaseCourse.InnocentSuspectFailsTheCase/case4", instead of a bare index.
INSTANTIATE_TEST_SUITE_P(Cases, CaseCourse, ::testing::ValuesIn(rows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace case_tests
