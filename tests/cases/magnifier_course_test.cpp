// Cases 2 and 5, the magnifier cases, from the opened scene to the solved and
// the failed banner: one course, run over both cases' content.

#include "cases/series_one/level2.h"
#include "cases/series_one/level5.h"
#include "tests/cases/case_fixture.h"

namespace case_tests {
namespace {

using engine::Point;
using series_one::FAR_PARK_POINT;
using series_one::magnifier_case;
using series_one::PARK_POINT;

struct MagnifierRow {
    const char* name;
    std::unique_ptr<engine::Scene> (*scene)();
    int* flag;
    int next_card;
    const char* background;
    const char* body;
    Point body_at;
    const char* evidence;
    int evidence_object;
    Point objects[5];
    double sweep;        // the magnifier touch to the suspects coming in
    Point sweep_ends_at; // where the magnifier stands for its closing pulses
};

const MagnifierRow rows[] = {
    {"case2", &level2::scene, progress::completion_flag(2), 3, "level2_bg.png", "Body_02.png", {626, 451}, "Avidence-panel.png", 1,
     {{341.279297f, 552.613037f}, {225.519943f, 309.015839f}, {488.005066f, 324.012665f},
      {798.480042f, 412.858765f}, {905.322327f, 504.704254f}},
     7.6, {502, 437}},
    {"case5", &level5::scene, progress::completion_flag(5), 6, "level5_bg.png", "Body_05.png", {671, 164},
     "Finger_Print_Find.png", 2,
     {{937.423706f, 265.160217f}, {516.053223f, 164.31665f}, {941.314758f, 99.384422f},
      {236.382523f, 481.763153f}, {523.997437f, 82.442055f}},
     9.2, {700, 280}},
};

constexpr double scan = 6.0;  // the six strokes of the scan light

struct MagnifierCourse : CaseFixture, ::testing::WithParamInterface<MagnifierRow> {
    void SetUp() override { h.boot(GetParam().scene()); }
    magnifier_case* mc() const { return h.layer<magnifier_case>(); }

    // The case screen open and the magnifier's sweep run out: both suspects in.
    void bring_suspects_in() {
        open_case_screen();
        tap(mc()->view().own_sprite("magnifier"));
        ASSERT_EQ(mc()->view().stage, 2);
        h.advance(GetParam().sweep + frame);
        ASSERT_EQ(mc()->view().suspect_one->position(), (Point{233, 437}));
    }
    static int draw_index(const engine::Node* n) {
        const engine::Node* p = n->parent();
        for (std::size_t i = 0; i < p->child_count(); ++i)
            if (p->child_at(i) == n) return static_cast<int>(i);
        return -1;
    }
};

TEST_P(MagnifierCourse, OpensOnTheSceneWithFiveObjectsAndEveryCaseSpriteParked) {
    const MagnifierRow& row = GetParam();
    magnifier_case* c = mc();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(h.audio().effects(), std::vector<std::string>{"scary-girl.mp3"});
    EXPECT_EQ(picture(c->view().background), row.background);
    EXPECT_EQ(picture(c->view().body), row.body);
    EXPECT_EQ(c->view().body->position(), row.body_at);
    EXPECT_EQ(picture(c->view().evidence), row.evidence);
    EXPECT_EQ(picture(c->view().police), "level1_Police.png");
    EXPECT_EQ(c->view().time_label->text(), "03:00");
    const Point icons[5] = {{501.137421f, 30}, {619.977173f, 30}, {734.763794f, 30}, {854.576294f, 30},
                            {968.390137f, 30}};
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(c->view().hidden_objects[k]->position(), row.objects[k]) << "object " << k + 1;
        EXPECT_EQ(c->view().panel_icons[k]->position(), icons[k]) << "icon " << k + 1;
    }
    // No sixth object, no water, no scanner bar or verdict panels.
    for (const engine::Node* n : std::initializer_list<const engine::Node*>{
             c->view().hidden_objects[5], c->view().panel_icons[5], c->view().water, c->view().search_panel,
             c->view().right_panel, c->view().wrong_panel})
        EXPECT_EQ(n, nullptr);

    // The scanner and its light wait unseen in the middle; the notice there has no size.
    EXPECT_EQ(c->view().fingerprint_scanner->position(), (Point{512, 384}));
    EXPECT_FALSE(c->view().fingerprint_scanner->visible());
    EXPECT_EQ(c->view().own_sprite("scan_light")->position(), (Point{512, 384}));
    EXPECT_FALSE(c->view().own_sprite("scan_light")->visible());
    EXPECT_EQ(c->view().new_evidence->position(), (Point{512, 384}));
    EXPECT_EQ(c->view().new_evidence->scale_x(), 0.0f);
    for (const engine::Node* n : std::initializer_list<const engine::Node*>{
             c->view().case_board, c->view().suspect_one, c->view().suspect_two, c->view().jail,
             c->view().arrest_button, c->view().match_stamp, c->view().not_match_stamp, c->view().evidence,
             c->view().own_sprite("magnifier"), c->view().police, c->view().case_failed_banner,
             c->view().case_solved_banner, c->view().level_button})
        EXPECT_TRUE(off_frame(n));
    // The stamps draw over everything else; the magnifier over the scanner.
    EXPECT_EQ(c->view().match_stamp->z_order(), 1);
    EXPECT_EQ(c->view().not_match_stamp->z_order(), 1);
    EXPECT_LT(draw_index(c->view().own_sprite("scan_light")), draw_index(c->view().own_sprite("magnifier")));
    EXPECT_LT(draw_index(c->view().panel_icons[4]), draw_index(c->view().case_board));
}

// The notice pops when the evidence object is found, whatever the order of the finds.
TEST_P(MagnifierCourse, EvidencePopsWithItsObjectInAnyOrder) {
    const MagnifierRow& row = GetParam();
    magnifier_case* c = mc();
    const float u = 1.0f;
    for (int k = 5; k >= 1; --k) {
        SCOPED_TRACE("object " + std::to_string(k));
        tap(c->view().hidden_objects[k - 1]);
        if (k != row.evidence_object) {
            EXPECT_EQ(c->view().new_evidence->running_action_count(), 0u);
            h.advance(flight + frame);
            continue;
        }
        EXPECT_EQ(c->view().new_evidence->running_action_count(), 1u);
        h.advance(0.5);
        EXPECT_NEAR(c->view().new_evidence->scale_x(), u * 1.1f, 1e-3);
        h.advance(0.5);
        EXPECT_NEAR(c->view().new_evidence->scale_x(), u, 1e-3);
        EXPECT_EQ(c->view().new_evidence->position(), (Point{512, 384}));
        h.advance(0.5 + frame);
        EXPECT_EQ(c->view().new_evidence->scale_x(), 0.0f);
        EXPECT_EQ(c->view().new_evidence->running_action_count(), 0u);
    }
    h.advance(2.0);
    EXPECT_EQ(c->view().stage, 1);
}

TEST_P(MagnifierCourse, SolvedFromTheSearchBackToLevelSelection) {
    const MagnifierRow& row = GetParam();
    magnifier_case* c = mc();
    open_case_screen();
    EXPECT_EQ(c->view().case_board->position(), (Point{512, 384}));
    EXPECT_EQ(c->view().evidence->position(), (Point{513, 437}));
    EXPECT_EQ(c->view().own_sprite("magnifier")->position(), (Point{917, 437}));
    EXPECT_EQ(c->view().new_evidence->scale_x(), 0.0f);  // the notice does not come back
    for (int s : c->view().found_state) EXPECT_EQ(s, 2);

    tap(c->view().evidence);  // stage 1 answers the magnifier alone
    EXPECT_EQ(c->view().stage, 1);
    tap(c->view().own_sprite("magnifier"));
    EXPECT_EQ(c->view().stage, 2);
    // During the sweep the suspects stay away: a touch on their slots picks nobody.
    h.advance(row.sweep - 0.1);
    EXPECT_TRUE(off_frame(c->view().suspect_one));
    EXPECT_TRUE(off_frame(c->view().suspect_two));
    EXPECT_EQ(c->view().own_sprite("magnifier")->position(), row.sweep_ends_at);
    h.tap(233, 437);
    h.tap(798, 437);
    EXPECT_EQ(c->view().stage, 2);
    EXPECT_EQ(count_effect("button_click.mp3"), 5u + 1u);
    h.advance(0.1 + frame);
    EXPECT_EQ(c->view().own_sprite("magnifier")->position(), PARK_POINT);
    EXPECT_EQ(c->view().evidence->position(), (Point{200000, 20000}));
    EXPECT_EQ(c->view().suspect_one->position(), (Point{233, 437}));
    EXPECT_EQ(c->view().suspect_two->position(), (Point{798, 437}));

    tap(c->view().suspect_one);  // the culprit
    EXPECT_EQ(c->view().stage, 3);
    EXPECT_EQ(c->view().suspect_one->position(), FAR_PARK_POINT);
    EXPECT_EQ(c->view().suspect_two->position(), FAR_PARK_POINT);
    EXPECT_TRUE(c->view().fingerprint_scanner->visible());
    EXPECT_TRUE(c->view().own_sprite("scan_light")->visible());
    h.advance(0.5);
    EXPECT_GT(c->view().own_sprite("scan_light")->position().y, 384.0f);  // on its way up the scanner

    // The match 6.0 s after the touch, the arrest button a second after that.
    h.advance(scan - 0.5 - frame);
    EXPECT_EQ(c->view().stage, 3);
    h.frame();
    EXPECT_EQ(c->view().stage, 4);
    EXPECT_EQ(c->view().match_stamp->position(), (Point{512, 384}));
    EXPECT_EQ(c->view().own_sprite("scan_light")->position(), PARK_POINT);
    EXPECT_TRUE(off_frame(c->view().arrest_button));
    h.tap(248, 147);  // where it will stand: nothing there yet
    EXPECT_EQ(c->view().stage, 4);
    h.advance(1.0 - frame);
    EXPECT_TRUE(off_frame(c->view().arrest_button));
    h.frame();
    EXPECT_EQ(c->view().arrest_button->position(), (Point{248, 147}));
    EXPECT_EQ(c->view().match_stamp->position(), PARK_POINT);
    EXPECT_EQ(c->view().fingerprint_scanner->position(), FAR_PARK_POINT);
    EXPECT_EQ(c->view().suspect_one->position(), (Point{233, 437}));
    EXPECT_EQ(c->view().suspect_two->position(), (Point{798, 437}));

    tap(c->view().arrest_button);
    EXPECT_EQ(c->view().stage, 5);
    EXPECT_EQ(c->view().jail->position(), (Point{233, 437}));
    EXPECT_EQ(c->view().suspect_one->position(), (Point{233, 437}));  // behind bars
    EXPECT_EQ(c->view().police->position(), (Point{797, 360}));
    EXPECT_EQ(c->view().suspect_two->position(), (Point{200000, 20000}));
    EXPECT_EQ(c->view().arrest_button->position(), (Point{200000, 20000}));

    h.advance(2.0 - frame);
    EXPECT_EQ(*row.flag, 0);
    h.frame();
    EXPECT_EQ(h.urls().texts(), std::vector<std::string>{"charstboost"});
    EXPECT_EQ(*row.flag, 1);
    EXPECT_EQ(c->view().case_solved_banner->position(), (Point{512, 437}));
    EXPECT_EQ(c->view().level_button->position(), (Point{512, 300}));
    for (const engine::Node* n : std::initializer_list<const engine::Node*>{
             c->view().suspect_one, c->view().suspect_two, c->view().jail, c->view().police, c->view().match_stamp,
             c->view().evidence, c->view().arrest_button, c->view().own_sprite("magnifier"),
             c->view().fingerprint_scanner})
        EXPECT_TRUE(off_frame(n));
    const std::vector<std::string> sounds = {
        "scary-girl.mp3",   "button_click.mp3", "button_click.mp3", "button_click.mp3",
        "button_click.mp3", "button_click.mp3",                      // five objects
        "button_click.mp3",                                          // magnifier
        "button_click.mp3",                                          // suspect
        "policeavechhe.mp3", "jailsound.mp3",
    };
    EXPECT_EQ(h.audio().effects(), sounds);

    tap(c->view().level_button);
    h.frame();
    auto* ls = h.layer<levelselection>();
    ASSERT_NE(ls, nullptr);
    EXPECT_FALSE(ls->lock_badges[row.next_card - 1]->visible());
}

TEST_P(MagnifierCourse, InnocentSuspectFailsTheCaseAndNothingAnswersAfter) {
    const MagnifierRow& row = GetParam();
    bring_suspects_in();
    magnifier_case* c = mc();
    tap(c->view().suspect_two);
    EXPECT_EQ(c->view().stage, 3);
    h.tap(233, 437);  // where the other stood: gone with him, no second choice
    h.advance(scan);
    EXPECT_EQ(c->view().stage, 3);
    // The scanner stays in view for a second under the not-match stamp.
    EXPECT_EQ(c->view().not_match_stamp->position(), (Point{512, 384}));
    EXPECT_EQ(c->view().fingerprint_scanner->position(), (Point{512, 384}));
    EXPECT_TRUE(c->view().fingerprint_scanner->visible());
    EXPECT_EQ(c->view().own_sprite("scan_light")->position(), PARK_POINT);
    h.advance(1.0 - frame);
    EXPECT_TRUE(off_frame(c->view().case_failed_banner));
    h.frame();
    EXPECT_EQ(c->view().case_failed_banner->position(), (Point{512, 437}));
    EXPECT_EQ(c->view().level_button->position(), (Point{512, 300}));
    for (const engine::Node* n : std::initializer_list<const engine::Node*>{
             c->view().suspect_one, c->view().suspect_two, c->view().not_match_stamp, c->view().evidence,
             c->view().own_sprite("magnifier"), c->view().fingerprint_scanner})
        EXPECT_TRUE(off_frame(n));

    expect_only_the_level_button_answers(*row.flag);
    tap(c->view().level_button);
    h.frame();
    ASSERT_NE(h.layer<levelselection>(), nullptr);
}

// A hint points at the first of the case's own five objects still unfound,
// and costs nothing once all five are found.
TEST_P(MagnifierCourse, HintsOnlyForTheFiveObjects) {
    magnifier_case* c = mc();
    tap(c->view().hidden_objects[0]);
    h.advance(flight);
    tap(c->view().hint_caption);
    EXPECT_EQ(hint, 1);
    EXPECT_EQ(c->view().hint_effect->position(), c->view().hidden_objects[1]->position());
    find_all();
    tap(c->view().hint_caption);  // all five home, the case screen not open yet
    EXPECT_EQ(hint, 1);
    h.advance(2.0);
    ASSERT_EQ(c->view().stage, 1);
    tap(c->view().hint_count_label);  // the case screen open: all states 2
    EXPECT_EQ(hint, 1);
    EXPECT_EQ(count_effect("hintsound.mp3"), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, MagnifierCourse, ::testing::ValuesIn(rows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace case_tests
