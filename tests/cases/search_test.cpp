// The search and the hints of a series-one case.

#include "tests/cases/case_fixture.h"
#include "tests/cases/scene_node.h"

namespace case_tests {
namespace {

using engine::Point;
using series_one::FAR_PARK_POINT;

struct Search : CaseFixture {
    void SetUp() override { h.boot(level1::scene()); }
    void tap_hint() { tap(lv()->view().hint_caption); }
};

TEST_F(Search, TouchDuringAFlightFindsNothing) {
    case_level* c = lv();
    tap(c->view().hidden_objects[0]);
    h.advance(0.5);
    tap(c->view().hidden_objects[1]);
    EXPECT_EQ(c->view().found_state[1], 0);
    EXPECT_EQ(c->view().found_index, 1);
    EXPECT_EQ(count_effect("button_click.mp3"), 1u);
    h.advance(flight);
    EXPECT_EQ(c->view().found_index, 0);
    tap(c->view().hidden_objects[1]);  // once home, the next object answers
    EXPECT_EQ(c->view().found_state[1], 1);
}

TEST_F(Search, OverlappingObjectsFoundByOneTouchBothGoHome) {
    case_level* c = lv();
    in_tree(*c, c->view().hidden_objects[1])
        ->set_position(c->view().hidden_objects[0]->position());  // two objects on one spot
    tap(c->view().hidden_objects[0]);
    EXPECT_EQ(c->view().found_state[0], 1);
    EXPECT_EQ(c->view().found_state[1], 1);
    EXPECT_EQ(count_effect("button_click.mp3"), 2u);

    h.advance(0.6);
    tap(c->view().hidden_objects[2]);  // blocked while either flight runs
    EXPECT_EQ(c->view().found_state[2], 0);

    h.advance(flight - 0.6);
    for (int k : {0, 1}) {
        EXPECT_EQ(c->view().hidden_objects[k]->position(), FAR_PARK_POINT) << "object " << k + 1;
        EXPECT_EQ(c->view().panel_icons[k]->opacity(), 100) << "icon " << k + 1;
    }
    EXPECT_EQ(c->view().found_index, 0);
    EXPECT_EQ(c->view().panel_icons[2]->opacity(), 255);

    // The rest of the search and the case screen run as usual.
    find_all();
    h.advance(2.0);
    EXPECT_EQ(c->view().stage, 1);
}

TEST_F(Search, PendingAllFoundCheckIsNotDoubled) {
    case_level* c = lv();
    for (int k = 0; k < 5; ++k) {
        tap(c->view().hidden_objects[k]);
        h.advance(flight);
    }
    // Object 5 is home: its check is due 2.0 s from now. The sixth takes off
    // 1.5 s in, so the check comes while it flies and its found state counts.
    h.advance(1.5);
    tap(c->view().hidden_objects[5]);
    h.advance(0.5);
    EXPECT_EQ(c->view().stage, 1);
    EXPECT_EQ(h.log().count("level complete"), 1u);
    EXPECT_NE(c->view().hidden_objects[5]->position(), FAR_PARK_POINT);  // still on its way

    h.advance(flight);  // it lands as usual; the check it asks for finds the case counted
    EXPECT_EQ(c->view().hidden_objects[5]->position(), FAR_PARK_POINT);
    EXPECT_EQ(c->view().panel_icons[5]->opacity(), 100);
    h.advance(3.0);
    EXPECT_EQ(h.log().count("level complete"), 1u);
    EXPECT_EQ(c->view().stage, 1);
}

TEST_F(Search, HintPointsAtTheFirstUnfoundObject) {
    case_level* c = lv();
    tap(c->view().hidden_objects[0]);
    h.advance(flight);
    tap_hint();
    EXPECT_EQ(hint, 1);
    EXPECT_EQ(c->view().hint_count_label->text(), "1");
    EXPECT_EQ(h.audio().effects().back(), "hintsound.mp3");
    EXPECT_GT(c->view().hidden_objects[1]->running_action_count(), 0u);  // the pulse
    ASSERT_NE(c->view().hint_effect, nullptr);
    EXPECT_EQ(c->view().hint_effect->position(), c->view().hidden_objects[1]->position());
    EXPECT_EQ(c->view().hint_effect->z_order(), 9);
    h.advance(0.6);
    EXPECT_FLOAT_EQ(c->view().hidden_objects[1]->scale_x(), 1.0f);  // back to the layout scale

    tap(c->view().time_caption);  // only the hint labels answer
    EXPECT_EQ(hint, 1);
    tap(c->view().hint_count_label);
    EXPECT_EQ(hint, 0);
    EXPECT_EQ(c->view().hint_count_label->text(), "0");
    tap_hint();  // none left: nothing at all
    EXPECT_EQ(hint, 0);
    EXPECT_EQ(count_effect("hintsound.mp3"), 2u);
}

// With no object left to point at, a hint touch costs nothing.
TEST_F(Search, HintWithNothingLeftToFindIsNotSpent) {
    case_level* c = lv();
    find_all();
    tap_hint();  // all home, the case screen not open yet
    EXPECT_EQ(hint, 2);
    h.advance(2.0);
    ASSERT_EQ(c->view().stage, 1);
    tap_hint();  // the labels still answer under the case board, and cost nothing
    EXPECT_EQ(hint, 2);
    EXPECT_EQ(c->view().hint_count_label->text(), "2");
    EXPECT_EQ(count_effect("hintsound.mp3"), 0u);
}

// The stock is one for all series-one cases: what case 1 spends, case 4 lacks.
TEST_F(Search, HintStockIsSharedAcrossCases) {
    tap_hint();
    ASSERT_EQ(hint, 1);
    h.back();
    h.frame();
    ASSERT_NE(h.layer<levelselection>(), nullptr);

    progress::level_complete(3) = 1;
    for (int i = 0; i < 3; ++i) h.tap(872, 508);  // the next arrow, to card 4
    h.frame();
    h.tap(509, 530);
    h.frame();
    case_level* c = h.layer<level4>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->view().hint_count_label->text(), "1");
    tap(c->view().hint_caption);
    EXPECT_EQ(hint, 0);
    EXPECT_EQ(c->view().hint_count_label->text(), "0");
    tap(c->view().hint_caption);
    EXPECT_EQ(count_effect("hintsound.mp3"), 2u);
}

}  // namespace
}  // namespace case_tests
