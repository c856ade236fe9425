/*
 * Plays a case's evidence check and fingerprint scan by handing control from one finished step to
 * the next. A touch starts an action sequence whose final step calls the following method, or a
 * method asks the scheduler for it a second later: evidence_test leads to findavidance_method,
 * start_check to right_check or wrong_check, and right_check to arrest_method. The sprites these
 * steps use are made in build and reused from then on, so build must have run before them.
 */
#include "cases/series_one/magnifier_case.h"

#include <algorithm>
#include <vector>

#include "engine/actions.h"
#include "engine/director.h"

namespace series_one {
namespace act = engine::actions;

namespace {

constexpr float magnifier_step = 0.8f;  // each leg of the magnifier's path
constexpr float scan_stroke = 1.0f;     // each stroke of the scan light
constexpr float centre_x = 512, centre_y = 384;

}  // namespace

void magnifier_case::build() {
    build_scene();
    build_labels();
    build_objects();
    add_case_board();
    add_suspects();
    add_evidence();
    add_jail_and_arrest_button();
    fingerprint_scanner = add_sprite("Finger_Print_Scaner.png", {centre_x, centre_y});
    fingerprint_scanner->set_visible(false);
    scan_light = add_sprite("Scan_Light.png", {centre_x, centre_y});
    scan_light->set_visible(false);
    // Starts far outside the frame; open_case_screen is what brings it within reach of a touch.
    magnifier = add_sprite("Magenifire.png", {51300, 437});
    police = add_sprite(content().police, {2330, 437});
    new_evidence = add_sprite("New_Avidence.png", {centre_x, centre_y});
    new_evidence->set_scale(0, 0);  // there, but of no size until it pops
    add_endings();
    add_stamps(1);  // over every sprite of z-order 0
}

void magnifier_case::object_found(int k) {
    if (k == own_.evidence_object) pop(new_evidence);
}

void magnifier_case::open_case_screen() {
    // The board takes the middle of the real window, while the evidence and the magnifier are
    // design points mapped by to_screen.
    case_board->set_position(win_size.width * 0.5f, win_size.height * 0.5f);
    evidence->set_position(to_screen(513, 437));
    magnifier->set_position(to_screen(917, 437));
}

// Uses the same clamp and step times as evidence_test, so the two must change together. Five legs
// with a pulse_step of 0.5 give 5 * 0.8 + 4 * 0.5 = 6.0 seconds.
float magnifier_case::magnifier_sweep_seconds() const {
    const int legs = std::clamp(own_.magnifier_path_length, 0, max_magnifier_path);
    return legs * magnifier_step + 4 * own_.pulse_step;
}

void magnifier_case::evidence_test() {
    if (!touched(magnifier)) return;
    play("button_click.mp3");
    stage = 2;
    // Over the evidence along the case's path, four pulses, then the suspects.
    std::vector<engine::ActionPtr> sweep;
    // The clamp keeps the loop inside the twelve-point array whatever length the content gives; at
    // zero or below the magnifier only pulses.
    const int legs = std::clamp(own_.magnifier_path_length, 0, max_magnifier_path);
    for (int i = 0; i < legs; ++i) sweep.push_back(act::move_to(magnifier_step, to_screen(own_.magnifier_path[i])));
    const float u = uniform_scale(), big = uniform_scale(1.1);
    for (float to : {big, u, big, u}) sweep.push_back(act::scale_to(own_.pulse_step, to));
    sweep.push_back(act::call(this, &magnifier_case::findavidance_method));
    magnifier->run_action(act::sequence(std::move(sweep)));
}

void magnifier_case::findavidance_method() {
    park(magnifier);
    park(evidence, GONE_POINT);
    show_suspects();
}

void magnifier_case::start_check(suspect chosen) {
    park(suspect_one, FAR_PARK_POINT);
    park(suspect_two, FAR_PARK_POINT);
    fingerprint_scanner->set_visible(true);
    scan_light->set_visible(true);
    // The light strokes up and down the scanner three times; the verdict comes 6.0 s after the touch.
    const engine::Point top = to_screen(centre_x, 669), bottom = to_screen(centre_x, 93);
    // The light starts from the centre, where build put it, so its first stroke covers 669 - 384 =
    // 285 design units and each later one 576 in the same second.
    std::vector<engine::ActionPtr> scan;
    for (int i = 0; i < 3; ++i) {
        scan.push_back(act::move_to(scan_stroke, top));
        scan.push_back(act::move_to(scan_stroke, bottom));
    }
    // The verdict is settled here, before the light moves; the strokes only put off the call.
    scan.push_back(chosen == content().culprit ? act::call(this, &magnifier_case::right_check)
                                               : act::call(this, &magnifier_case::wrong_check));
    scan_light->run_action(act::sequence(std::move(scan)));
}

void magnifier_case::right_check() {
    stage = 4;
    match_stamp->set_position(to_screen(centre_x, centre_y));
    park(scan_light);
    engine::director().scheduler().schedule_once(this, &magnifier_case::arrest_method, 1.0f);
}

void magnifier_case::arrest_method() {
    park(match_stamp);
    park(fingerprint_scanner, FAR_PARK_POINT);
    show_suspects();
    arrest_button->set_position(to_screen(248, 147));
}

void magnifier_case::wrong_check() {
    park(scan_light);
    not_match_stamp->set_position(to_screen(centre_x, centre_y));  // over the scanner, which stays in view
    engine::director().scheduler().schedule_once<case_level>(this, &case_level::case_failed, 1.0f);
}

void magnifier_case::park_extras_on_arrest() { park(magnifier); }

// scan_light is left out because right_check and wrong_check park it themselves as soon as the
// scan ends.
void magnifier_case::park_check_pictures() {
    park(magnifier);
    park(fingerprint_scanner, FAR_PARK_POINT);
}

void magnifier_case::park_extras_on_solve() { park_check_pictures(); }

void magnifier_case::park_extras_on_failure() { park_check_pictures(); }

cases::case_view magnifier_case::view() const {
    cases::case_view v = case_level::view();
    v.fingerprint_scanner = fingerprint_scanner;
    v.add_own("magnifier", magnifier);
    v.add_own("fingerprint_scanner", fingerprint_scanner);
    v.add_own("scan_light", scan_light);
    return v;
}

}  // namespace series_one
