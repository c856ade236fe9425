/*
 * Plays a case that is decided by a telephone call. The stage counter steers the touches: 1 waits
 * for the evidence, 2 for a suspect, 3 for the call button and 4 for the arrest. Choosing a
 * suspect brings up a call button, ring() hides the suspects while the phone sounds, and a timer
 * then runs right_check() or wrong_check(). Sprites are made once in build() and afterwards only
 * moved in and out of view.
 */
#include "cases/series_one/level7.h"

#include "engine/director.h"
#include "engine/services.h"

namespace {

using series_one::FAR_PARK_POINT;
using series_one::GONE_POINT;
using series_one::slot_one_x;
using series_one::slot_two_x;

// There is no body picture, and build() accordingly adds no body. Since the icons reuse the object
// pictures, icon_scale brings them down to half size.
const series_one::case_content case7 = {
    .background = "level7_BG.png",
    .foreground = "Foreground_07.png",
    .body = nullptr,
    .body_at = {},
    .object_pattern = "level7_bgobj%d.png",
    .icon_pattern = "level7_bgobj%d.png",  // the icons are the objects' own pictures
    .object_count = 6,
    .objects = {{611, 115.354019f},
                {818.421814f, 461.821411f},
                {211, 511},
                {758.758728f, 66.47245f},
                {920.400269f, 421.856873f},
                {630.839783f, 599.549072f}},
    .suspect_one = "level7_suspects1.png",
    .suspect_two = "level7_suspects2.png",
    .evidence = "Find_Number_Call.png",
    .police = "level1_Police.png",
    .right_panel_at = {},
    .wrong_panel_at = {},
    .culprit = series_one::suspect::two,
    .case_number = 7,
    .icon_scale = 0.5f,
    .board_notes = "level7_Board_Notes.png",
};

}  // namespace

level7::level7() : case_level(case7) {}

std::unique_ptr<engine::Scene> level7::scene() { return engine::scene_of<level7>(); }

std::unique_ptr<level7> level7::create() { return engine::create_layer<level7>(); }

// ------------------------------------------------------------ set-up

void level7::build() {
    add_background();
    // The objects come before the bottom panel, so the panel and the labels
    // draw over any part of one that reaches into the bottom bar.
    build_hidden_objects();
    add_bottom_panel();
    build_labels();
    // The icons are added after the bottom panel, or it would cover them.
    build_panel_icons();
    add_case_board();
    // From here on most sprites start far outside the window, at x 2330 or beyond, and wait for a
    // later step to place them.
    suspect_one = add_sprite(content().suspect_one, {2330, 437});
    suspect_two = add_sprite(content().suspect_two, {7980, 437});
    add_evidence();
    innocent_call = add_sprite("Danny_Call.png", {8180, 278});
    culprit_call = add_sprite("Lisa_Call.png", {2430, 255});
    jail = add_sprite("Jail.png", {7980, 437});
    arrest_button = add_sprite("Arrest.png", {8060, 147});
    call_button_two = add_sprite("Call_Button.png", {79600, 150});
    call_button_one = add_sprite("Call_Button.png", {24800, 150});
    police = add_sprite(content().police, {2330, 437});
    new_evidence = add_sprite("New_Avidence.png", {2330, 437});
    case_failed_banner = add_sprite("Case_Failed.png", {2330, 437});
    case_solved_banner = add_sprite("congratulations_Case_Solved.png", {2330, 437});
    wrong_number = add_sprite("Wrong_Number.png", {2330, 437});
    level_button = add_sprite("Level_Button.png", {2330, 437});
}

// ------------------------------------------------------------ the case screen

void level7::open_case_screen() {
    // The base opens the screen first; this level then adds only its new-evidence picture.
    case_level::open_case_screen();
    new_evidence->set_position(to_screen(512, 200));
}

void level7::case_screen_tests() {
    if (stage == 1) evidence_test();
    if (stage == 2) suspect_tests();
    // Read again: the choice shows the call button, and the same touch may land on it.
    if (stage == 3) call_tests();
    if (stage == 4) arrest_test();
}

void level7::evidence_test() {
    if (!touched(evidence)) return;
    play("button_click.mp3");
    // Parking the evidence at once keeps a second touch during the pause from starting another
    // timer.
    park(evidence);
    park(new_evidence);
    suspects_back();
    // The suspects answer only after a pause; until then the stage stays 1.
    engine::director().scheduler().schedule_once(this, &level7::value_change, 2.0f);
}

void level7::value_change() { stage = 2; }

void level7::start_check(series_one::suspect chosen) {
    // A call button under the chosen one; the choice cannot be taken back.
    if (chosen == series_one::suspect::two) call_button_two->set_position(to_screen(796, 150));
    else call_button_one->set_position(to_screen(248, 150));
}

// The outcome is fixed by the button: two rings the culprit's call and leads to right_check(), one
// leads to wrong_check(). This pairing must agree with the culprit set in case7.
void level7::call_tests() {
    // The first call parks both buttons, so the second test finds nothing.
    if (touched(call_button_two)) ring(culprit_call, &level7::right_check);
    if (touched(call_button_one)) ring(innocent_call, &level7::wrong_check);
}

// The ending is passed as a member pointer and runs 2.0 s after the touch. The ring tone loops and
// both suspects are parked, so whatever is passed as ends must stop the effects and call
// suspects_back(), as both checks do.
void level7::ring(engine::Sprite* answering, void (level7::*ends)()) {
    play_loop("Telephone_Theme_Sound.wav");
    answering->set_position(to_screen(512, 384));
    for (engine::Sprite* s : {suspect_one, suspect_two, call_button_two, call_button_one}) park(s, GONE_POINT);
    engine::director().scheduler().schedule_once(this, ends, 2.0f);
}

void level7::suspects_back() {
    suspect_one->set_position(to_screen(slot_one_x, 437));
    suspect_two->set_position(to_screen(slot_two_x, 437));
}

void level7::right_check() {
    engine::audio().stop_all_effects();  // the ringing ends
    // Stage 4 makes the arrest button answer. It is set here and not at the touch, so no arrest
    // can be made while the phone rings.
    stage = 4;
    suspects_back();
    park(culprit_call, FAR_PARK_POINT);
    arrest_button->set_position(to_screen(806, 147));
}

void level7::wrong_check() {
    engine::audio().stop_all_effects();
    wrong_number->set_position(to_screen(248, 150));  // where the call button stood
    suspects_back();
    park(innocent_call, FAR_PARK_POINT);
    // Together with the ringing, failure comes 2.0 + 2.0 = 4.0 s after the call button is touched,
    // which leaves the wrong-number picture in view for the second half.
    engine::director().scheduler().schedule_once<case_level>(this, &case_level::case_failed, 2.0f);
}

// The culprit's call needs no parking here, as right_check() has already sent it away.
void level7::park_extras_on_arrest() {
    park(innocent_call, GONE_POINT);
    park(call_button_two);
}

void level7::park_extras_on_solve() {
    for (engine::Sprite* s : {culprit_call, innocent_call, call_button_two, call_button_one}) park(s);
}

// Unlike the solved case, this one must also clear wrong_number, which only wrong_check() puts on
// screen.
void level7::park_extras_on_failure() {
    for (engine::Sprite* s : {culprit_call, innocent_call, call_button_two, call_button_one, wrong_number}) park(s);
}

cases::case_view level7::view() const {
    // The base view comes first and this level's own sprites are added to it, so a new sprite
    // member needs its own line here to show up.
    cases::case_view v = series_one::case_level::view();
    v.add_own("call_button_two", call_button_two);
    v.add_own("call_button_one", call_button_one);
    v.add_own("culprit_call", culprit_call);
    v.add_own("innocent_call", innocent_call);
    v.add_own("wrong_number", wrong_number);
    return v;
}
