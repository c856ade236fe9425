/*
 * Runs a case from the timed search for hidden objects to the arrest or the failed banner. init
 * makes the sprites of both halves up front, those of the case screen parked outside the frame,
 * and later steps mostly move them in and out. Each touch runs through a chain of tests, and what
 * a test starts goes on through actions and scheduled calls. found_state ties the halves together:
 * 0 is unfound, 1 is found, and a 2 in its first slot means that transparant has opened the case
 * screen. timed_out_ closes the case to everything but the level button.
 */
#include "cases/series_two/case_level.h"

#include <vector>

#include "engine/actions.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/services.h"

namespace series_two {
namespace act = engine::actions;

namespace {

constexpr float clock_start = 120.0f;  // displayed seconds
// 120 ticks of 0.3 s bring the display to zero after 36 s, and the time-out comes one tick later,
// at 36.3 s.
constexpr float clock_step = 0.3f;     // real seconds per displayed second
constexpr float stroke_seconds = 2.0f;
constexpr int stamp_z = 15;  // over the suspects (10), under the scan tool and the banners (20)

engine::Scheduler& timers() { return engine::director().scheduler(); }

}  // namespace

case_level::~case_level() = default;

// ------------------------------------------------------------ set-up

bool case_level::init() {
    if (!engine::Layer::init()) return false;
    set_keypad_enabled(true);
    play_opening_sound();
    set_touch_enabled(true);
    take_layout();
    hints_left = 2;
    remaining_time = clock_start;
    // Both stay 0 until the first tick, though the label already reads 02:00; that tick makes them
    // 119 / 60 and 59 and the label 01:59.
    time_minutes = 0;
    time_seconds = 0;
    build_background();
    bottom_panel = add_sprite("Panel.png", {512, 31});
    build_hud();
    start_clock();
    build_objects();
    build_case_screen();
    return true;
}

void case_level::play_opening_sound() { play("scary-girl.mp3"); }

void case_level::build_background() { background = add_sprite(content_.background, {512, 384}); }

void case_level::build_hud() {
    hint_caption = add_label("HINT : ", {50, 30});
    // This text and the 02:00 below are literals, so they must change together with hints_left in
    // init and with clock_start.
    hint_count_label = add_label("2", {120, 30}, 30, {0, 0, 0}, 5);
    time_caption = add_label("TIME : ", {200, 30});
    time_label = add_label("02:00", {300, 30});
}

void case_level::start_clock() { timers().schedule(this, &case_level::tick, clock_step); }

void case_level::build_objects() {
    for (int k = 1; k <= object_count; ++k) {
        // With picture_number 8, object 2 is "BG_08_Objects_02.png"; only the last object can take
        // a picture named by the content instead.
        const std::string picture =
            k < object_count           ? engine::format("BG_%02d_Objects_%02d.png", content_.picture_number, k)
            : content_.evidence_object ? std::string(content_.evidence_object)
                                       : engine::format("BG_%02d_Objects_05_Evidence.png", content_.picture_number);
        hidden_objects[k - 1] = add_sprite(picture.c_str(), content_.objects[k - 1]);
    }
    // Comes after the objects because it stands in front of them, and before the panel icons.
    add_foreground(content_.foreground);
    for (int k = 1; k <= object_count; ++k) {
        std::string picture;
        if (k < object_count) picture = engine::format("BG_%02d_Panele_Object_%02d.png", content_.picture_number, k);
        else if (content_.evidence_icon) picture = content_.evidence_icon;
        else picture = engine::format("BG_%02d_Panele_Object_Evidance_05.png", content_.picture_number);
        panel_icons[k - 1] = add_sprite(picture.c_str(), cases::icon_row[k - 1]);
    }
    // The badge waits on the evidence, at no size, until the evidence is found.
    new_evidence = add_sprite("New_Avidence.png", content_.badge_place.value_or(content_.objects[object_count - 1]));
    new_evidence->set_scale(scale_x * 0, scale_y * 0);
}

void case_level::build_case_screen() {
    add_case_board("Back_Part2.png");
    add_evidence(content_.evidence);
    auto make_tool = [this] {
        scan_tool = add_sprite_at_window(content_.scan_tool, NEAR_PARK_POINT, 20);
        scan_tool->set_scale(scale_x * content_.scan_tool_width, scale_y);
    };
    // A mend: the stamps draw over the suspects, so the verdict is seen on the
    // picked suspect standing at (512, 384); at the suspects' own z-order the
    // first suspect, made later, would cover it.
    auto make_stamps = [this] {
        match_stamp = add_sprite("Match.png", {512, 300}, stamp_z);
        match_stamp->set_visible(false);
        not_match_stamp = add_sprite("Not_Match.png", {512, 300}, stamp_z);
        not_match_stamp->set_visible(false);
    };
    // The scanner picture is made only in the first branch, so a case that sets
    // fingerprint_scanner must set scan_tool_before_stamps too. Otherwise the pointer stays null
    // and clear_for_scan treats the case as one without a scanner.
    if (content_.scan_tool_before_stamps) {
        make_tool();
        if (content_.fingerprint_scanner) fingerprint_scanner = add_sprite_at_window("Finger_Print_Scan.png", NEAR_PARK_POINT);
        make_stamps();
    } else {
        make_stamps();
        make_tool();
    }
    arrest_button = add_sprite_at_window("Arrest.png", NEAR_PARK_POINT, 10);
    police = add_sprite_at_window("Police.png", NEAR_PARK_POINT);
    jail = add_sprite_at_window("Jail.png", NEAR_PARK_POINT, 20);
    suspect_one = add_sprite_at_window(content_.suspect_one, NEAR_PARK_POINT, 10);
    suspect_two = add_sprite_at_window(content_.suspect_two, NEAR_PARK_POINT);
    build_endings();
}

void case_level::add_case_board(const char* picture) {
    case_board = add_sprite_at_window(picture, NEAR_PARK_POINT);
    add_marks(case_board, content_.board_notes);
}

void case_level::add_evidence(const char* picture) {
    evidence = add_sprite_at_window(picture, NEAR_PARK_POINT);
    add_marks(evidence, content_.evidence_marks);
}

void case_level::build_endings() {
    case_solved_banner = add_sprite_at_window("congratulations_Case_Solved.png", NEAR_PARK_POINT, 20);
    add_marks(case_solved_banner, content_.solved_marks);
    case_failed_banner = add_sprite_at_window("Case_Failed.png", NEAR_PARK_POINT, 20);
    level_button = add_sprite_at_window("Level_Button.png", NEAR_PARK_POINT, 20);
}

// ------------------------------------------------------------ the clock

void case_level::tick(float) {
    // The elapsed time passed in is ignored: each call takes off one displayed second, however
    // late it comes.
    remaining_time = remaining_time - 1.0f;
    if (remaining_time < 0) {
        engine::log("game over");
        timers().unschedule(this, &case_level::tick);
        // The last object found in time: the case goes on to its case screen.
        if (all_found()) return;
        // Set before the banner goes up; from here on touches_began, opacity_step and transparant
        // all turn away, even for calls scheduled earlier.
        timed_out_ = true;
        show_time_out();
        return;
    }
    // time_minutes keeps its fraction and is cut only for the label: 95 left gives 1.58 minutes
    // and 95 % 60 = 35 seconds, shown as 01:35.
    time_minutes = remaining_time / 60;
    time_seconds = static_cast<float>(static_cast<int>(remaining_time) % 60);
    time_label->set_text(
        engine::format("%.2d:%.2d", static_cast<int>(time_minutes), static_cast<int>(time_seconds)));
}

void case_level::show_time_out() {
    case_board->set_position(to_screen(512, 384));
    case_failed_banner->set_position(to_screen(512, 384));
    level_button->set_position(to_screen(512, 200));
    if (time_out_parks_hint_count()) park(hint_count_label);
}

// ------------------------------------------------------------ touches

void case_level::touches_began(const engine::TouchSet& touches) {
    // Only the first touch of the set counts.
    touch_point = touches.front().location();
    // After a time-out only the level button answers, whatever order a case tests in.
    if (timed_out_) level_button_test();
    else route_touch();
}

void case_level::route_touch() {
    // find_lock is 1 from a find until opacity_step clears it, so no other object answers while
    // the found one is flying. The remaining tests run on every touch.
    if (find_lock == 0) object_tests();
    hint_test();
    case_screen_tests();
    level_button_test();
}

void case_level::case_screen_tests() {
    board_test();
    if (suspect_chosen == 0 && touched(suspect_one)) pick(suspect::one);
    // Read again: the first pick closes the second.
    if (suspect_chosen == 0 && touched(suspect_two)) pick(suspect::two);
    // The button has no state flag: it stays parked until hand_match brings it in, and arrest
    // parks it again.
    if (touched(arrest_button)) arrest();
}

void case_level::board_test() {
    if (suspects_shown == 0 && touched(evidence)) lay_out_suspects();
}

void case_level::level_button_test() { case_scene::level_button_test(level_button, level_button_sound()); }

void case_level::touches_ended(const engine::TouchSet& touches) {
    touch_point = touches.front().location();
    // The all-found check hangs on the end of each touch and not on the find, so transparant has
    // to cope with being called early and more than once.
    timers().schedule_once(this, &case_level::transparant, transparant_delay());
    engine::log("x=%f,y=%f", touch_point.x, touch_point.y);
}


// ------------------------------------------------------------ the search

void case_level::object_tests() {
    for (int k = 1; k <= object_count; ++k) {
        engine::Sprite* object = hidden_objects[k - 1];
        // The loop does not stop at the first hit, and find_lock is read only by route_touch, so
        // one touch on two overlapping objects finds both.
        if (!touched(object)) continue;
        play(find_sound());
        found_state[k - 1] = 1;
        find_lock = 1;
        // The flight takes 0.5 + 0.5 = 1.0 s, matching the delay of opacity_step below, so the
        // lock lifts as the object reaches its parking place. Change the two times together.
        object->run_action(act::sequence(act::move_to(0.5f, panel_icons[k - 1]->position()), act::hide(),
                                         act::move_to(0.5f, NEAR_PARK_POINT)));
        found_effect = add_effect("expandingstars.plist", object->position(), 1.0f, 5);
        if (k == object_count) new_evidence->run_action(act::sequence(act::scale_to(1.0f, 1.0f), act::scale_to(1.0f, 0.0f)));
        timers().schedule_once(this, &case_level::opacity_step, 1.0f);
    }
}

void case_level::opacity_step() {
    if (timed_out_) return;
    for (int k = 1; k <= object_count; ++k) {
        // Icons dimmed by an earlier find are simply set to 100 again. find_lock is cleared inside
        // the loop, so it needs at least one entry that is exactly 1.
        if (found_state[k - 1] != 1) continue;
        find_lock = 0;
        panel_icons[k - 1]->set_opacity(100);
    }
}

bool case_level::all_found() const {
    // Tests for 0 and not for 1, because the 2 that transparant writes in the first slot must
    // still count as found.
    for (int s : found_state)
        if (s == 0) return false;
    return true;
}

int case_level::hint_target() const {
    // Goes by object number, not by place: found_state {1, 0, 1, 0, 0} gives 2.
    for (int k = 1; k <= object_count; ++k)
        if (found_state[k - 1] == 0) return k;
    return 0;
}

void case_level::hint_test() {
    if (hints_left <= 0) return;
    if (!touched(hint_count_label) && !touched(hint_caption)) return;
    // A hint is given, and costs, only when an object is left to point at.
    const int k = hint_target();
    if (k == 0) return;
    play(hint_sound());
    // The count runs 2, 1, 0, after which the first test of this method turns further touches
    // away.
    hints_left = hints_left - 1;
    hint_count_label->set_text(engine::format("%d", hints_left));
    engine::Sprite* target = hidden_objects[k - 1];
    target->run_action(act::sequence(act::scale_to(0.5f, 1.5f), act::scale_to(0.5f, 1.0f), act::scale_to(0.5f, 1.5f),
                                     act::scale_to(0.5f, 1.0f)));
    hint_effect = add_effect("sparkles.plist", target->position(), 1.0f);
}

// Moves the case on to its case screen exactly once. The 2 it writes in the first slot of
// found_state makes any later call return at the guard, and view reads the same mark.
void case_level::transparant() {
    // A case failed by its clock is over: nothing pending completes it.
    if (timed_out_ || !all_found() || found_state[0] == 2) return;
    found_state[0] = 2;
    set_complete();
    // Without this the clock would keep counting on into the case screen.
    timers().unschedule(this, &case_level::tick);
    open_case_screen();
}

void case_level::open_case_screen() {
    case_board->set_position(to_screen(512, 384));
    evidence->set_position(to_screen(512, 384));
    clear_hud();
}

void case_level::clear_hud() {
    park(bottom_panel);
    for (engine::Sprite* icon : panel_icons) park(icon);
    park(hint_count_label);
    park(time_label, time_park());
    // The parks above apply to every case; only the two captions depend on this test.
    if (captions_stay()) return;
    park(hint_caption);
    park(time_caption, time_park());
}

// ------------------------------------------------------------ the case screen

void case_level::lay_out_suspects() {
    suspects_shown = 1;
    // When the board stays, suspects_shown alone keeps a second touch on it from laying the
    // suspects out again.
    if (content_.board_leaves_with_suspects) park(evidence);
    suspect_one->set_position(to_screen(250, 384));
    suspect_two->set_position(to_screen(772, 384));
}

// Starts three things that run side by side, the tool's sweep, the stamp and the verdict, and
// nothing but the numbers in the content keeps them in step. By default the strokes end at 10 s,
// the stamp shows at 10 s and the verdict follows at 11 s, which leaves the stamp in view for a
// second.
void case_level::pick(suspect who) {
    if (const char* sound = pick_sound()) play(sound);
    // Closes both suspects to further touches, so a case gets a single pick.
    suspect_chosen = 1;
    schedule_verdict(who);
    clear_for_scan(who);
    run_sweep(who);
    engine::Sprite* stamp = who == content_.culprit ? match_stamp : not_match_stamp;
    stamp->run_action(act::sequence(act::delay(content_.scan_delay), act::show()));
    (who == suspect::one ? suspect_one_picked : suspect_two_picked) = 1;
}

void case_level::schedule_verdict(suspect who) {
    if (who == content_.culprit) timers().schedule_once(this, &case_level::hand_match, content_.verdict_delay);
    else timers().schedule_once(this, &case_level::level_casefailed, content_.verdict_delay);
}

void case_level::clear_for_scan(suspect who) {
    // Tests the sprite, not the content flag, so it follows what build_case_screen really made.
    if (fingerprint_scanner) {
        // The scanner takes the suspects' place.
        park(suspect_one);
        park(suspect_two);
        park(evidence);
        fingerprint_scanner->set_position(to_screen(512, 384));
        return;
    }
    suspect_sprite(who)->set_position(to_screen(512, 384));
    park(suspect_sprite(other(who)));
    park(evidence);
}

void case_level::run_sweep(suspect who) {
    const sweep_path& path = who == suspect::one ? content_.sweep_one : content_.sweep_two;
    scan_tool->set_position(to_screen(path.start));
    std::vector<engine::ActionPtr> steps;
    for (const engine::Point& p : path.strokes) steps.push_back(act::move_to(stroke_seconds, to_screen(p)));
    // The pulse lengthens the sweep to 5 * 2.0 + 2 * 1.0 = 12.0 s, past the default scan_delay of
    // 10 and verdict_delay of 11, so a case that uses it should set both to suit.
    if (content_.sweep_ends_in_pulse) {
        steps.push_back(act::scale_to(1.0f, 1.2f));
        steps.push_back(act::scale_to(1.0f, 1.0f));
    }
    scan_tool->run_action(act::sequence(std::move(steps)));
}

void case_level::hand_match() {
    if (!picked(content_.culprit)) return;
    park(scan_tool);
    park(fingerprint_scanner);
    park(match_stamp);
    // The culprit takes the left place even when it is suspect_two, who was laid out at 772, so
    // the button below it and the default jail_place fit either culprit.
    culprit_sprite()->set_position(to_screen(250, 384));
    arrest_button->set_position(to_screen(250, 100));
}

void case_level::arrest() {
    if (const char* sound = arrest_sound()) play(sound);
    // In the shared flow clear_for_scan has already parked the innocent suspect and hand_match the
    // stamp; these calls matter to a case that overrides those steps.
    park(innocent_sprite());
    // Takes the button out of reach, so a second touch cannot schedule level_casesolved again.
    park(arrest_button);
    park(match_stamp);
    police->set_position(to_screen(police_place()));
    jail->set_position(to_screen(jail_place()));
    play("jailsound.mp3");
    play("policeavechhe.mp3");
    timers().schedule_once(this, &case_level::level_casesolved, 2.0f);
}

void case_level::level_casesolved() {
    engine::open_url("charstboost");
    park(police);
    park(jail);
    park(culprit_sprite());
    case_solved_banner->set_position(to_screen(512, 384));
    level_button->set_position(to_screen(512, 200));
}

// Ends a wrong pick only; when the clock runs out, tick goes through show_time_out instead.
void case_level::level_casefailed() {
    // The light and the scanner of case 8 stay under the banner; every other tool goes.
    if (!content_.fingerprint_scanner) park(scan_tool, PARK_POINT);
    if (const char* sound = failed_sound()) play(sound);
    park(not_match_stamp);
    // Both suspects are parked whichever was picked, so the method need not know the choice.
    park(suspect_one);
    park(suspect_two);
    case_failed_banner->set_position(to_screen(512, 384));
    level_button->set_position(to_screen(512, 200));
}

// ------------------------------------------------------------ the view

cases::case_view case_level::view() const {
    cases::case_view v = shared_view(2, content_.culprit);
    v.fingerprint_scanner = fingerprint_scanner;
    v.scan_tool = scan_tool;
    v.show_objects(object_count, object_count, hidden_objects, panel_icons, found_state);
    v.time_minutes = time_minutes;
    v.time_seconds = time_seconds;
    v.find_lock = find_lock;
    v.suspects_shown = suspects_shown;
    v.suspect_one_picked = suspect_one_picked;
    v.suspect_two_picked = suspect_two_picked;
    v.suspect_chosen = suspect_chosen;
    v.timed_out = timed_out_;
    v.hints_left = hints_left;
    // Only a phase still reported as search is moved on, so a later phase from shared_view is
    // kept. Between the last find and transparant the case still counts as search.
    if (v.phase == cases::case_stage::search && found_state[0] == 2) v.phase = cases::case_stage::case_screen;
    // Has to come after the line above, because it reads the corrected phase.
    v.objects_answer = find_lock == 0 && v.phase == cases::case_stage::search;
    return v;
}

}  // namespace series_two
