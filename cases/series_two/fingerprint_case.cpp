/*
 * Plays a case screen in which a magnifier searches a print before two suspects can be picked. A
 * touch in board_test starts the search, suspact swaps print and glass for the suspects, and a
 * pick is followed by the scanner, the sweep and a verdict. The steps are chained by one-shot
 * timers, not by animations ending, so delays and animation lengths have to agree.
 */
#include "cases/series_two/fingerprint_case.h"

#include "engine/actions.h"
#include "engine/director.h"

namespace series_two {
namespace act = engine::actions;

namespace {

// Length of one straight stroke, used by both the search and the scan; changing it shifts the sums
// behind the 10 s timer and the delays in the case tables.
constexpr float stroke_seconds = 2.0f;

engine::Scheduler& timers() { return engine::director().scheduler(); }

}  // namespace

void fingerprint_case::build_case_screen() {
    add_case_board("Back_Part.png");
    // The print found is the case's own, over the shared card.
    fingerprint_find = add_sprite_at_window("Finger_Print_Find.png", NEAR_PARK_POINT);
    add_marks(fingerprint_find, content().evidence_marks);
    magnifier = add_sprite_at_window("Megni.png", NEAR_PARK_POINT, 10);
    // fingerprint_ is a reference, so the table given to the constructor must outlive this object;
    // the case files keep theirs as file-level constants.
    fingerprint_scanner = add_sprite_at_window(fingerprint_.fingerprint_scan, NEAR_PARK_POINT);
    match_stamp = add_sprite("Match.png", {512, 384});
    match_stamp->set_visible(false);
    not_match_stamp = add_sprite("Not_Match.png", {512, 384});
    not_match_stamp->set_visible(false);
    scan_tool = add_sprite_at_window(content().scan_tool, NEAR_PARK_POINT);
    arrest_button = add_sprite_at_window("Arrest.png", NEAR_PARK_POINT, 10);
    police = add_sprite_at_window("Police.png", NEAR_PARK_POINT);
    jail = add_sprite_at_window("Jail.png", NEAR_PARK_POINT, 10);
    suspect_one = add_sprite_at_window(content().suspect_one, NEAR_PARK_POINT, 10);
    suspect_two = add_sprite_at_window(content().suspect_two, NEAR_PARK_POINT);
    build_endings();
}

void fingerprint_case::open_case_screen() {
    case_board->set_position(to_screen(512, 384));
    fingerprint_find->set_position(to_screen(512, 384));
    magnifier->set_position(to_screen(812, 384));
    clear_hud();
}

void fingerprint_case::board_test() {
    if (magnifier_used != 0 || !touched(magnifier)) return;
    // Four 2 s moves and two 1 s scalings make 10 s, so suspact falls due as the search ends.
    timers().schedule_once(this, &fingerprint_case::suspact, 10.0f);
    std::vector<engine::ActionPtr> steps;
    for (const engine::Point p : {engine::Point{350, 425}, {600, 425}, {650, 222}, {630, 250}})
        steps.push_back(act::move_to(stroke_seconds, to_screen(p)));
    steps.push_back(act::scale_to(1.0f, 1.2f));
    steps.push_back(act::scale_to(1.0f, 1.0f));
    magnifier->run_action(act::sequence(std::move(steps)));
    // Closes the test at the top, so a second touch cannot start another search or timer.
    magnifier_used = 1;
}

void fingerprint_case::suspact() {
    if (magnifier_used != 1) return;
    park(fingerprint_find, PARK_POINT);
    park(magnifier, PARK_POINT);
    suspect_one->set_position(to_screen(250, 384));
    suspect_two->set_position(to_screen(772, 384));
}

// A culprit's verdict goes to suspact2_scan, which offers the arrest; a wrong pick keeps the base
// class's path.
void fingerprint_case::schedule_verdict(suspect who) {
    if (who == content().culprit) timers().schedule_once(this, &fingerprint_case::suspact2_scan, content().verdict_delay);
    else case_level::schedule_verdict(who);
}

void fingerprint_case::clear_for_scan(suspect) {
    park(suspect_one);
    park(suspect_two);
    fingerprint_scanner->set_position(to_screen(512, 384));
}

// Three strokes of 2 s take 6 s, one second less than the 7 s verdict_delay of cases 12 and 17.
void fingerprint_case::run_sweep(suspect) {
    scan_tool->set_position(to_screen(512, 600));
    std::vector<engine::ActionPtr> steps;
    for (const engine::Point p : {engine::Point{512, 200}, {512, 600}, {512, 200}})
        steps.push_back(act::move_to(stroke_seconds, to_screen(p)));
    scan_tool->run_action(act::sequence(std::move(steps)));
}

void fingerprint_case::suspact2_scan() {
    if (!picked(content().culprit)) return;
    park(fingerprint_scanner);
    park(scan_tool, PARK_POINT);
    park(match_stamp);
    suspect_one->set_position(to_screen(250, 384));
    // The arrest button below shares x 772 with suspect_two, so this layout only fits tables whose
    // culprit is suspect::two.
    suspect_two->set_position(to_screen(772, 384));
    arrest_button->set_position(to_screen(772, 200));  // under the culprit
}

// The scanner is this design's own sprite here, so it is parked before the base class goes on with
// the failed ending.
void fingerprint_case::level_casefailed() {
    park(fingerprint_scanner);
    case_level::level_casefailed();
}

cases::case_view fingerprint_case::view() const {
    cases::case_view v = case_level::view();
    v.add_own("fingerprint_find", fingerprint_find);
    v.add_own("magnifier", magnifier);
    v.add_count("magnifier_used", magnifier_used);
    return v;
}

}  // namespace series_two
