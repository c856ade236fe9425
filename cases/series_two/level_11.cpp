/*
 * Plays a case whose suspects, ID cards, stamps and arrest button wait outside the frame and slide
 * in. A touch passes through route_touch to the case screen tests; pick then starts the whole
 * timeline at once, with delayed actions for the stamps and one-shot timers for the scan and the
 * failed ending. The culprit's branch ends in arrest, which schedules the solved ending. The flags
 * suspect_chosen, scan_started and arrested let each of these steps happen once.
 */
#include "cases/series_two/level_11.h"

#include <vector>

#include "engine/actions.h"
#include "engine/director.h"

namespace {

namespace act = engine::actions;
using series_two::suspect;

// The culprit has to stay suspect::two: pick and arrest choose cards and sides on that basis. No
// sweep is given, since magnifire_scan holds its own path.
const series_two::case_content case11 = {
    .picture_number = 11,
    .background = "Level_11_BG.png",
    .foreground = "Foreground_11.png",
    .evidence = "level11Evidance_Panle.png",
    .suspect_one = "level11Suspects_01.png",
    .suspect_two = "level11Suspects_02.png",
    .objects = {{305, 79}, {800, 237}, {36, 384}, {1004, 120}, {479, 128}},
    .evidence_icon = "BG_11_Objects_05_Evidence.png",
    .badge_place = engine::Point{479, 130},
    .culprit = suspect::two,
    .scan_tool = "Megni.png",
    .case_number = 11,
    .board_notes = "level11Board_Notes.png",
};

// Where the sliding sprites wait, outside the frame (design frame).
constexpr engine::Point off_left{-2500, 384}, off_right{2500, 384};
// Seconds for the slides of suspects and cards.
constexpr float slide = 0.5f;

}  // namespace

level_11::level_11() : case_level(case11) {}

std::unique_ptr<engine::Scene> level_11::scene() { return engine::scene_of<level_11>(); }

std::unique_ptr<level_11> level_11::create() { return engine::create_layer<level_11>(); }

// Each sprite starts on the side it enters from. The stamps and the arrest button already wait at
// y 120, the height they stop at, so they travel level; the jail waits at x 250, straight above
// its goal.
void level_11::build_case_screen() {
    add_case_board("Back_Part.png");
    add_evidence(content().evidence);
    suspect_two = add_sprite(content().suspect_two, off_left, 10);
    suspect_one = add_sprite(content().suspect_one, off_right);
    suspect_two_card = add_sprite("Suspects_02_Icard.png", off_left);
    suspect_one_card = add_sprite("Suspects_01_Icard.png", off_right);
    scan_tool = add_sprite(content().scan_tool, off_right, 10);
    match_stamp = add_sprite("Match.png", {2500, 120});
    not_match_stamp = add_sprite("Not_Match.png", {2500, 120});
    arrest_button = add_sprite("Arrest.png", {-2500, 120}, 10);
    police = add_sprite("Police.png", off_left);
    jail = add_sprite("Jail.png", {250, 1500}, 10);
    build_endings();
}

void level_11::route_touch() {
    // The level button is tested first here.
    level_button_test();
    // Once time is up only the level button still answers; finding objects, hints and the case
    // screen are all closed.
    if (!timed_out_) {
        if (find_lock == 0) object_tests();
        hint_test();
        case_screen_tests();
    }
}

void level_11::case_screen_tests() {
    board_test();
    // One suspect per case: the first pick closes both tests, as in every
    // other case of the series (each picked flag alone would let the other
    // suspect, still sliding out, be picked too).
    if (suspect_chosen == 0 && touched(suspect_two)) pick(suspect::two);
    // If the test above has just picked suspect two, suspect_chosen is already 1 and the same
    // touch cannot pick this one as well.
    if (suspect_chosen == 0 && touched(suspect_one)) pick(suspect::one);
    // The button stays far off at x -2500 until the culprit has been picked for 10 s, and arrested
    // keeps a second touch from repeating the arrest.
    if (arrested == 0 && touched(arrest_button)) arrest();
}

void level_11::lay_out_suspects() {
    play("touch.mp3");
    suspects_shown = 1;
    park(evidence);
    // The culprit comes in from the left, the other from the right.
    suspect_two->run_action(act::move_to(slide, to_screen(250, 384)));
    suspect_one->run_action(act::move_to(slide, to_screen(772, 384)));
}

void level_11::pick(suspect who) {
    // True also stands for suspect two below, where it selects the picked flag, the ID card and
    // the side the other suspect leaves by.
    const bool culprit = who == content().culprit;
    play("touch.mp3");
    suspect_chosen = 1;
    (culprit ? suspect_two_picked : suspect_one_picked) = 1;
    engine::Sprite* picked = suspect_sprite(who);
    // The qualified name is needed: the variable being declared is also called other and would
    // hide the member function.
    engine::Sprite* other = suspect_sprite(series_two::case_level::other(who));
    picked->run_action(act::move_to(slide, to_screen(250, 384)));
    // The other one slides back out on its own side.
    other->run_action(act::move_to(slide, to_screen(culprit ? off_right : off_left)));
    (culprit ? suspect_two_card : suspect_one_card)->run_action(act::move_to(slide, to_screen(772, 384)));
    // The glass arrives after 0.6 s, before magnifire_scan takes it over at 1.0 s, so the two
    // movements do not overlap.
    scan_tool->run_action(act::move_to(0.6f, to_screen(730, 384)));
    engine::director().scheduler().schedule_once(this, &level_11::magnifire_scan, 1.0f);
    if (culprit) {
        // The sweep runs from 1.0 s to 9.4 s after the pick. The match stamp lands at 9.3 s, as
        // the glass finishes, and the arrest button at 10.3 s.
        match_stamp->run_action(act::sequence(act::delay(9.0f), act::move_to(0.3f, to_screen(650, 120))));
        arrest_button->run_action(act::sequence(act::delay(10.0f), act::move_to(0.3f, to_screen(240, 120))));
    } else {
        // The stamp below is in place at 10.3 s, which leaves it 1.7 s on show before the failed
        // ending.
        engine::director().scheduler().schedule_once(this, &level_11::level_casefailed, 12.0f);
        not_match_stamp->run_action(act::sequence(act::delay(10.0f), act::move_to(0.3f, to_screen(512, 120))));
    }
}

// Eight moves of 0.8 s and two scalings of 1 s take 8.4 s; the stamp delays in pick are set
// against this length, so adjust them together.
void level_11::magnifire_scan() {
    if (scan_started != 0) return;
    scan_started = 1;
    std::vector<engine::ActionPtr> steps;
    for (const engine::Point p : {engine::Point{720, 500}, {720, 255}, {720, 500}, {720, 255}, {720, 500}, {720, 255},
                                  {720, 500}, {720, 300}})
        steps.push_back(act::move_to(0.8f, to_screen(p)));
    steps.push_back(act::scale_to(1.0f, 1.2f));
    steps.push_back(act::scale_to(1.0f, 1.0f));
    scan_tool->run_action(act::sequence(std::move(steps)));
}

// Clears the right half first, because the police stop at x 772, where the culprit's ID card was.
// Police and jail arrive after 0.3 s, and the solved ending follows 3 s after the touch.
void level_11::arrest() {
    play("touch.mp3");
    arrested = 1;
    // Parking stops the button's slide: touched on its way in, it stays parked.
    for (engine::Node* n : std::initializer_list<engine::Node*>{arrest_button, match_stamp, scan_tool, suspect_two_card})
        park(n);
    police->run_action(act::move_to(0.3f, to_screen(772, 384)));
    jail->run_action(act::move_to(0.3f, to_screen(250, 384)));  // drops from above onto the culprit
    play("jailsound.mp3");
    play("policeavechhe.mp3");
    engine::director().scheduler().schedule_once(this, &level_11::level_casesolved, 3.0f);
}

void level_11::level_casesolved() {
    park(suspect_two_card);
    case_level::level_casesolved();
}

// Only a wrong pick brings in suspect one's card, and this is where it is taken away again.
void level_11::level_casefailed() {
    park(suspect_one_card);
    case_level::level_casefailed();
}

cases::case_view level_11::view() const {
    cases::case_view v = series_two::case_level::view();
    v.add_own("suspect_one_card", suspect_one_card);
    v.add_own("suspect_two_card", suspect_two_card);
    v.add_count("scan_started", scan_started);
    v.add_count("arrested", arrested);
    return v;
}
