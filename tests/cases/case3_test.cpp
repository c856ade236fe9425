// Case 3: the intro over the crime scene, the four objects with the ID-card
// flash, the suspects that answer at once, the choice pulse and both endings.

#include "cases/series_one/level3.h"
#include "tests/cases/case_fixture.h"

namespace case_tests {
namespace {

using engine::Point;
using series_one::FAR_PARK_POINT;
using series_one::PARK_POINT;

// The boundary is checked to the frame: 0.4 s, then choice_pulse - 0.4 - frame, then one single
// frame add up to exactly 2.4 s. One pulse takes 2.4 / 3 = 0.8 s, so 0.4 s after the touch the
// suspect is at its largest, 1.1.
constexpr double choice_pulse = 2.4;  // three pulses of the chosen suspect

// The base constructor has already reset the progress and set the content root when SetUp boots
// the scene. c3() asks the harness for the layer on each call, so it follows whatever scene is
// running.
struct Case3 : CaseFixture {
    void SetUp() override { h.boot(level3::scene()); }
    level3* c3() const { return h.layer<level3>(); }

    // The picture and the button are menu items, each inside a menu. It is the menu that is placed
    // and parked, so both helpers return the item's parent.
    const engine::Node* intro() const { return c3()->view().own("intro_picture")->parent(); }
    const engine::Node* body_menu() const { return c3()->view().own("body_button")->parent(); }
    // Works only while the intro is up, since the tap goes where the button's menu stands at that
    // moment. The prompt's jump far off the frame is the proof that the tap was taken.
    void open_intro() {
        const Point at = body_menu()->position();
        h.tap(at.x, at.y);
        ASSERT_EQ(c3()->view().own_label("body_prompt")->position(), (Point{200000, 2000000}));
    }
    // What the player can change: the case's fields, the hints, the sounds.
    std::string fields() {
        // One string lets a test compare everything before and after a touch in a single check.
        // Right after the boot it ends in "hint 2 sounds 1", the one sound being the opening
        // effect.
        std::string out = "stage " + std::to_string(c3()->view().stage) + " found";
        for (int s : c3()->view().found_state) out += " " + std::to_string(s);
        out += " hint " + std::to_string(hint) + " sounds " + std::to_string(h.audio().effects().size());
        return out;
    }
    // The index among the parent's children is the draw order, a higher one being drawn later and
    // so on top. Two results can be compared only when both nodes have the same parent.
    static int draw_index(const engine::Node* n) {
        const engine::Node* p = n->parent();
        for (std::size_t i = 0; i < p->child_count(); ++i)
            if (p->child_at(i) == n) return static_cast<int>(i);
        return -1;
    }
    // Stops at stage 1, where both suspects already stand in their slots. The fixture's
    // bring_suspects() does not fit this case, because it touches the evidence and expects stage
    // 2.
    void suspects_in() {
        open_intro();
        open_case_screen();
    }
};

TEST_F(Case3, OpensOnTheIntroOverTheCrimeScene) {
    level3* c = c3();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(h.audio().effects(), std::vector<std::string>{"scary-girl.mp3"});
    EXPECT_EQ(picture(c->view().background), "level3_bg2.png");
    EXPECT_EQ(c->view().body->position(), (Point{393, 72}));
    EXPECT_LT(draw_index(c->view().body), draw_index(c->view().bottom_panel));  // the panel draws over the body
    EXPECT_EQ(picture(c->view().evidence), "level3_bgobj4.png");
    const Point objects[4] = {{223.412292f, 492.706787f}, {139.592148f, 603.52124f}, {919.265381f, 571.582031f},
                              {995.303345f, 313.069031f}};
    // The arrays count from 0 and the picture names from 1, so icon slot 2 must show
    // "level3_panelobj3.png".
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(c->view().hidden_objects[k]->position(), objects[k]) << "object " << k + 1;
        EXPECT_EQ(picture(c->view().panel_icons[k]), "level3_panelobj" + std::to_string(k + 1) + ".png");
    }
    // Case 3 fills four of the object slots and leaves the next one null, so code that walks the
    // slots must test each pointer before using it.
    EXPECT_EQ(c->view().hidden_objects[4], nullptr);
    EXPECT_EQ(c->view().search_panel, nullptr);
    EXPECT_EQ(c->view().right_panel, nullptr);
    EXPECT_EQ(c->view().own_sprite("id_card")->position(), (Point{512, 437}));
    // The card and the notice stand inside the frame from the start and are hidden by a scale of
    // 0, not by parking. That is why neither is in the list of sprites expected off the frame
    // below.
    EXPECT_EQ(c->view().own_sprite("id_card")->scale_x(), 0.0f);
    EXPECT_EQ(c->view().new_evidence->position(), (Point{505, 200}));
    EXPECT_EQ(c->view().new_evidence->scale_x(), 0.0f);
    // Spelling out the list's type lets pointers to different node classes stand in one list.
    for (const engine::Node* n : std::initializer_list<const engine::Node*>{
             c->view().case_board, c->view().suspect_one, c->view().suspect_two, c->view().jail,
             c->view().arrest_button, c->view().match_stamp, c->view().not_match_stamp, c->view().evidence,
             c->view().police, c->view().case_failed_banner, c->view().case_solved_banner, c->view().level_button})
        EXPECT_TRUE(off_frame(n));

    // The intro over all the case's sprites; its button and the prompt over it.
    EXPECT_EQ(intro()->position(), (Point{512, 384}));
    EXPECT_EQ(c->view().own_as<engine::MenuItemImage>("intro_picture")->normal_texture()->name, "level3_bg1.png");
    EXPECT_EQ(c->view().own_as<engine::MenuItemImage>("body_button")->normal_texture()->name, "level3_bgobj1.png");
    EXPECT_EQ(body_menu()->position(), (Point{120, 200}));
    // These three checks form a chain: level button, intro, button menu, prompt, each drawn over
    // the one before.
    EXPECT_GT(draw_index(intro()), draw_index(c->view().level_button));
    EXPECT_GT(draw_index(body_menu()), draw_index(intro()));
    EXPECT_GT(draw_index(c->view().own_label("body_prompt")), draw_index(body_menu()));
    EXPECT_EQ(c->view().own_label("body_prompt")->text(), "Find The Body");
    EXPECT_EQ(c->view().own_label("body_prompt")->position(), (Point{512, 600}));
    EXPECT_EQ(c->view().own_label("body_prompt")->color(), (engine::Color3B{255, 0, 0}));
    // It pulses, 0.3 s up to U x 1.1 and 0.3 s back, for as long as the intro is up.
    float high = 0, low = 2;
    // The extremes are sampled frame by frame, starting from 0 and 2 so that the first frame
    // replaces both. The frames must span a whole 0.6 s pulse, and the tolerance allows for a
    // frame that falls beside the peak.
    for (int i = 0; i < 72; ++i) {
        h.frame();
        high = std::max(high, c->view().own_label("body_prompt")->scale_x());
        low = std::min(low, c->view().own_label("body_prompt")->scale_x());
    }
    EXPECT_NEAR(high, 1.1f, 0.01);
    EXPECT_NEAR(low, 1.0f, 0.01);
}

TEST_F(Case3, TheBodyButtonOpensTheSceneThoughTheIntroHoldsTheTouchToo) {
    level3* c = c3();
    // Stops in the middle of a second, away from the moment the clock label changes. Five whole
    // seconds are then gone, and 180 - 5 = 175 s reads "02:55" at the end of the test.
    run_until(5.5);
    const std::string before = fields();
    h.tap(700, 300);  // the intro away from the button, the objects and the hint labels
    EXPECT_EQ(fields(), before);
    EXPECT_EQ(intro()->position(), (Point{512, 384}));

    open_intro();
    EXPECT_EQ(intro()->position(), (Point{200000, 2000000}));
    EXPECT_EQ(body_menu()->position(), FAR_PARK_POINT);
    // The pulse repeats without end, so moving the label away is not enough: its action has to be
    // stopped as well.
    EXPECT_EQ(c->view().own_label("body_prompt")->running_action_count(), 0u);
    EXPECT_EQ(fields(), before);  // opening the scene finds nothing and plays nothing
    // The time spent on the intro is gone from the three minutes.
    EXPECT_EQ(c->view().time_label->text(), "02:55");
}

TEST_F(Case3, UnderTheIntroObjectsAreFoundAndHintsSpent) {
    level3* c = c3();
    tap(c->view().hint_caption);  // the hint labels answer under the intro picture
    EXPECT_EQ(hint, 1);
    EXPECT_EQ(c->view().hint_effect->position(), c->view().hidden_objects[0]->position());
    EXPECT_EQ(c->view().hint_effect->z_order(), 9);  // the sparkle over the intro
    // The touch marks the object as found at once. Parking it and dimming its icon to 100 wait for
    // the end of the flight, 0.3 + 0.3 + 0.5 = 1.1 s later.
    tap(c->view().hidden_objects[2]);
    EXPECT_EQ(c->view().found_state[2], 1);
    EXPECT_EQ(c->view().found_effect->z_order(), 9);
    h.advance(flight);
    EXPECT_EQ(c->view().hidden_objects[2]->position(), FAR_PARK_POINT);
    EXPECT_EQ(c->view().panel_icons[2]->opacity(), 100);
    EXPECT_EQ(intro()->position(), (Point{512, 384}));  // still up
}

TEST_F(Case3, FourthObjectFlashesTheIdCardWithTheNotice) {
    level3* c = c3();
    open_intro();
    // Each object is given its flight and one more frame to land before the next is touched. The
    // card must stay still after each of the first three.
    for (int k = 1; k <= 3; ++k) {
        tap(c->view().hidden_objects[k - 1]);
        EXPECT_EQ(c->view().own_sprite("id_card")->running_action_count(), 0u);
        h.advance(flight + frame);
    }
    tap(c->view().hidden_objects[3]);
    // The flash starts with the touch of the fourth object, not with its landing, and the card and
    // the notice start together.
    for (const engine::Sprite* s : {c->view().own_sprite("id_card"), c->view().new_evidence})
        EXPECT_EQ(s->running_action_count(), 1u);
    h.advance(0.5);
    EXPECT_NEAR(c->view().own_sprite("id_card")->scale_x(), 1.1f, 1e-3);
    EXPECT_NEAR(c->view().new_evidence->scale_x(), 1.1f, 1e-3);
    // The flash is at 1.1 after 0.5 s and has to be back at 0 by 1.5 s, with one frame to spare.
    h.advance(1.0 + frame);
    EXPECT_EQ(c->view().own_sprite("id_card")->scale_x(), 0.0f);
    EXPECT_EQ(c->view().new_evidence->scale_x(), 0.0f);
}

TEST_F(Case3, SolvedWithTheCulpritOnTheLeft) {
    suspects_in();
    level3* c = c3();
    EXPECT_EQ(c->view().stage, 1);
    EXPECT_EQ(c->view().case_board->position(), (Point{512, 384}));
    EXPECT_EQ(c->view().suspect_one->position(), (Point{233, 437}));
    EXPECT_EQ(c->view().suspect_two->position(), (Point{798, 437}));
    EXPECT_EQ(c->view().evidence->position(), (Point{513, 437}));
    tap(c->view().hint_caption);  // all four found: no hint spent
    EXPECT_EQ(hint, 2);
    tap(c->view().evidence);  // nothing to do with the evidence here
    EXPECT_EQ(c->view().stage, 1);

    // The choice leads from stage 1 straight to 3, as this case has no evidence step in between.
    tap(c->view().suspect_one);
    EXPECT_EQ(c->view().stage, 3);
    tap(c->view().suspect_two);  // during the pulse: nothing
    EXPECT_EQ(c->view().suspect_two->running_action_count(), 0u);
    h.advance(0.4);
    EXPECT_NEAR(c->view().suspect_one->scale_x(), 1.1f, 1e-3);
    // Runs to one frame before the end of the pulses, where the stage must still be 3. The next
    // frame alone brings stage 4, the stamp and the arrest button.
    h.advance(choice_pulse - 0.4 - frame);
    EXPECT_EQ(c->view().stage, 3);
    h.frame();
    EXPECT_EQ(c->view().stage, 4);
    EXPECT_EQ(c->view().match_stamp->position(), (Point{248, 300}));
    EXPECT_EQ(c->view().arrest_button->position(), (Point{248, 147}));

    // The bars take the culprit's slot on the left and the police the right side, from which the
    // innocent suspect is removed.
    tap(c->view().arrest_button);
    EXPECT_EQ(c->view().stage, 5);
    EXPECT_EQ(c->view().jail->position(), (Point{233, 437}));
    EXPECT_EQ(c->view().police->position(), (Point{797, 360}));
    EXPECT_EQ(c->view().suspect_two->position(), (Point{200000, 20000}));
    EXPECT_EQ(c->view().own_sprite("id_card")->position(), PARK_POINT);
    EXPECT_EQ(c->view().evidence->position(), PARK_POINT);
    h.advance(2.0);
    EXPECT_EQ(h.urls().texts(), std::vector<std::string>{"charstboost"});
    EXPECT_EQ(progress::level_complete(3), 1);
    EXPECT_EQ(c->view().case_solved_banner->position(), (Point{512, 437}));
    EXPECT_EQ(c->view().level_button->position(), (Point{512, 300}));
    for (const engine::Node* n : std::initializer_list<const engine::Node*>{
             c->view().suspect_one, c->view().suspect_two, c->view().jail, c->view().police, c->view().match_stamp,
             c->view().arrest_button, c->view().own_sprite("id_card")})
        EXPECT_TRUE(off_frame(n));
    EXPECT_EQ(count_effect("policeavechhe.mp3"), 1u);

    // The scene changes on the next frame, so the new layer is asked for after h.frame() and c is
    // not used again.
    tap(c->view().level_button);
    h.frame();
    auto* ls = h.layer<levelselection>();
    ASSERT_NE(ls, nullptr);
    EXPECT_FALSE(ls->lock_badges[3]->visible());  // card 4 opens
}

TEST_F(Case3, InnocentSuspectFailsTheCase) {
    suspects_in();
    level3* c = c3();
    tap(c->view().suspect_two);
    EXPECT_EQ(c->view().stage, 3);
    tap(c->view().suspect_one);
    EXPECT_EQ(c->view().suspect_one->running_action_count(), 0u);
    // After a wrong choice the stage stays 3, the same value as during the pulse, so the stage
    // alone does not tell the two apart. The stamp comes first and the banner 1.0 s later.
    h.advance(choice_pulse + frame);
    EXPECT_EQ(c->view().not_match_stamp->position(), (Point{797, 300}));
    EXPECT_EQ(c->view().stage, 3);
    h.advance(1.0);
    EXPECT_EQ(c->view().case_failed_banner->position(), (Point{512, 437}));
    EXPECT_EQ(c->view().level_button->position(), (Point{512, 300}));
    for (const engine::Node* n : std::initializer_list<const engine::Node*>{
             c->view().suspect_one, c->view().suspect_two, c->view().not_match_stamp, c->view().evidence,
             c->view().own_sprite("id_card")})
        EXPECT_TRUE(off_frame(n));
    expect_only_the_level_button_answers(progress::level_complete(3));
}

}  // namespace
}  // namespace case_tests
