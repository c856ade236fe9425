/*
 * Runs a case that starts under a covering picture. build() makes every sprite up front, many of
 * them out of view or at zero scale, and later steps mostly move or pop what is already there.
 * open_method() clears the cover, object_found() reacts to one object, and open_case_screen()
 * brings in the suspects and the evidence together. start_check() then ends in right_check() or
 * wrong_check().
 */
#include "cases/series_one/level3.h"

#include <vector>

#include "engine/actions.h"
#include "engine/director.h"

namespace {
namespace act = engine::actions;

// The evidence picture repeats what object_pattern gives for number 4, so replacing that object's
// art changes both places. object_count must equal the number of positions listed, here 4.
const series_one::case_content case3 = {
    .background = "level3_bg2.png",
    .foreground = "Foreground_03.png",
    .body = "Body_03.png",
    .body_at = {393, 72},
    .object_pattern = "level3_bgobj%d.png",
    .icon_pattern = "level3_panelobj%d.png",
    .object_count = 4,
    .objects = {{223.412292f, 492.706787f},
                {139.592148f, 603.52124f},
                {919.265381f, 571.582031f},
                {995.303345f, 313.069031f}},
    .suspect_one = "level3_Suspects_01.png",
    .suspect_two = "level3_Suspects_02.png",
    .evidence = "level3_bgobj4.png",  // the fourth object, found again on the case screen
    .police = "level1_Police.png",
    .right_panel_at = {},
    .wrong_panel_at = {},
    .culprit = series_one::suspect::one,
    .case_number = 3,
    .board_notes = "level3_Board_Notes.png",
};

// Where the intro's pieces go once the body is found (window points): out of reach for good.
constexpr engine::Point intro_gone{200000, 2000000};

}  // namespace

level3::level3() : case_level(case3) {}

std::unique_ptr<engine::Scene> level3::scene() { return engine::scene_of<level3>(); }

std::unique_ptr<level3> level3::create() { return engine::create_layer<level3>(); }

void level3::build() {
    // The body lies under the bottom panel.
    add_background();
    add_body();
    add_bottom_panel();
    build_labels();
    build_objects();
    add_case_board();
    add_suspects();
    id_card = add_sprite("ID_Card_New_Avidence.png", {512, 437});
    id_card->set_scale(0, 0);  // of no size until it flashes
    add_jail_and_arrest_button();
    // At x 51300 the evidence is far outside the window; open_case_screen() brings it to x 513.
    add_evidence({51300, 437});
    police = add_sprite(content().police, {2330, 437});
    new_evidence = add_sprite("New_Avidence.png", {505, 200});
    new_evidence->set_scale(0, 0);
    add_endings();
    add_stamps(1);

    // The intro over everything made so far; only its button, the prompt and
    // the particle bursts draw over it.
    intro_picture = add_image_button("level3_bg1.png", "level3_bg1.png", {win_size.width * 0.5f, win_size.height * 0.5f},
                                     [this] { temp_bg_method(); });
    // This is the picture object_pattern yields for object 1, used here as a button at a place of
    // its own. The callback captures this, so it must not run once the layer is gone.
    body_button = add_image_button("level3_bgobj1.png", "level3_bgobj1.png", to_screen(120, 200),
                                   [this] { open_method(); });
    body_prompt = add_label("Find The Body", {512, 600}, 60, {255, 0, 0});
    body_prompt->run_action(act::repeat_forever(
        act::sequence(act::scale_to(0.3f, uniform_scale(1.1)), act::scale_to(0.3f, uniform_scale()))));
}

// The prompt is moved by itself, but for the two buttons it is the parent that moves, and the item
// goes along with it.
void level3::open_method() {
    park(body_prompt, intro_gone);
    park(intro_picture->parent(), intro_gone);
    park(body_button->parent(), series_one::FAR_PARK_POINT);
}

void level3::object_found(int k) {
    // Objects are numbered from 1, so 4 is the last of the four and the one whose picture serves
    // as the evidence. The other three get no extra effect here.
    if (k != 4) return;
    pop(id_card);
    pop(new_evidence);
}

void level3::open_case_screen() {
    case_board->set_position(win_size.width * 0.5f, win_size.height * 0.5f);
    show_suspects();
    evidence->set_position(to_screen(513, 437));
}

void level3::start_check(series_one::suspect chosen) {
    // Three pulses of the chosen suspect; the verdict comes 2.4 s after the touch.
    const float u = uniform_scale(), big = uniform_scale(1.1);
    std::vector<engine::ActionPtr> pulse;
    for (int i = 0; i < 3; ++i) {
        pulse.push_back(act::scale_to(0.4f, big));
        pulse.push_back(act::scale_to(0.4f, u));
    }
    // The verdict is the last action of the sequence, so it cannot come before the pulses end.
    // Touching suspect one, the culprit in case3, leads to right_check(); suspect two leads to
    // wrong_check().
    pulse.push_back(chosen == content().culprit ? act::call(this, &level3::right_check)
                                                : act::call(this, &level3::wrong_check));
    suspect_sprite(chosen)->run_action(act::sequence(std::move(pulse)));
}

void level3::right_check() {
    stage = 4;
    // The stamp and the arrest button share x 248, the side of suspect one. Both positions are
    // fixed, so they must be moved if the culprit in case3 changes.
    match_stamp->set_position(to_screen(248, 300));
    arrest_button->set_position(to_screen(248, 147));
}

void level3::wrong_check() {
    not_match_stamp->set_position(to_screen(797, 300));
    // case_failed() belongs to the base class, hence the explicit case_level argument. With the
    // pulses, failure comes 2.4 + 1.0 = 3.4 s after the touch.
    engine::director().scheduler().schedule_once<case_level>(this, &case_level::case_failed, 1.0f);
}

// The ID card is this level's own sprite, so each of the three ways on from the case screen has to
// park it here.
void level3::park_extras_on_arrest() { park(id_card); }
void level3::park_extras_on_solve() { park(id_card); }
void level3::park_extras_on_failure() { park(id_card); }

cases::case_view level3::view() const {
    cases::case_view v = series_one::case_level::view();
    v.add_own("intro_picture", intro_picture);
    v.add_own("body_button", body_button);
    v.add_own("body_prompt", body_prompt);
    v.add_own("id_card", id_card);
    return v;
}
