/*
 * Runs a hidden-object case from the search to the verdict, driven by touches, timed call-backs
 * and one number, stage. It is 0 during the search, 1 when the evidence waits for a touch, 2 when
 * the suspects do, 3 while a check runs, 4 when the arrest button answers and 5 after the arrest.
 * The pictures are made once during init(), those of the case screen off the frame or unseen, and
 * later steps only move, show or park them. found_state and flights_ carry the search until the
 * all-found check moves stage to 1.
 */
#include "cases/series_one/case_level.h"

#include <algorithm>

#include "cases/progress.h"
#include "engine/actions.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/services.h"

namespace series_one {
namespace act = engine::actions;

case_level::~case_level() = default;

// ------------------------------------------------------------ set-up

bool case_level::init() {
    if (!engine::Layer::init()) return false;
    set_keypad_enabled(true);
    play_opening_sound();
    remaining_time = countdown_start();
    set_touch_enabled(true);
    // The layout is taken before build(), whose steps place and scale the sprites by win_size,
    // scale_x and scale_y.
    take_layout();
    build();
    start_countdown();
    return true;
}

void case_level::play_opening_sound() { play("scary-girl.mp3"); }

// tick is virtual, so this member pointer reaches a derived case's override; the same pointer is
// needed to unschedule it.
void case_level::start_countdown() { engine::director().scheduler().schedule(this, &case_level::tick, 1.0f); }

void case_level::build() {
    build_scene();
    build_labels();
    build_objects();
    build_case_screen();
}

void case_level::build_scene() {
    add_background();
    add_bottom_panel();
    add_body();
    add_scene_extras();
}

void case_level::add_background() {
    background = add_sprite_at_window(content_.background, {win_size.width * 0.5f, win_size.height * 0.5f});
}

void case_level::add_bottom_panel() { bottom_panel = add_sprite("Panel.png", {512, 31}); }

void case_level::add_body() { body = add_sprite(content_.body, content_.body_at); }

void case_level::build_labels() {
    hint_caption = add_label("HINT : ", {50, 30});
    hint_count_label = add_label("0", {120, 30});
    show_hint_count();
    time_caption = add_label("TIME : ", {200, 30});
    time_label = add_label("03:00", {300, 30});
}

void case_level::build_objects() {
    build_hidden_objects();
    build_panel_icons();
}

void case_level::build_hidden_objects() {
    const int n = object_count();
    for (int k = 1; k <= n; ++k) {
        // Object k has slot k - 1, so k = 3 with "level1_bgobj%d.png" loads level1_bgobj3.png into
        // hidden_objects[2]. The sprite is moved into the scene and the array keeps a plain
        // pointer.
        auto s = engine::Sprite::create(engine::format(content_.object_pattern, k));
        s->set_position(GONE_POINT);
        s->set_scale(scale_x, scale_y);
        hidden_objects[k - 1] = add_child(std::move(s), 0, k);
    }
    for (int k = 1; k <= n; ++k) hidden_objects[k - 1]->set_position(to_screen(content_.objects[k - 1]));
    // Added after the objects so that it stands in front of them.
    add_foreground(content_.foreground);
}

void case_level::build_panel_icons() {
    const int n = object_count();
    for (int k = 1; k <= n; ++k) {
        auto s = engine::Sprite::create(engine::format(content_.icon_pattern, k));
        s->set_position(GONE_POINT);
        // icon_scale multiplies the layout scale on both axes: 0.5 with an icon_scale of 0.8 gives
        // 0.4.
        s->set_scale(scale_x * content_.icon_scale, scale_y * content_.icon_scale);
        panel_icons[k - 1] = add_child(std::move(s), 0, k);
    }
    for (int k = 1; k <= n; ++k) panel_icons[k - 1]->set_position(to_screen(icon_row[k - 1]));
}

void case_level::build_case_screen() {
    add_case_board();
    add_suspects();
    add_evidence();
    add_stamps();
    add_jail_and_arrest_button();

    // The verdict panels pulse from the start, unseen until one is made visible.
    const float u = uniform_scale(), big = uniform_scale(1.1);
    // One pulse takes 0.6 s: 0.3 s up to the scale made with 1.1 and 0.3 s back.
    auto pulsing = [&](const char* picture, engine::Point at) {
        auto s = engine::Sprite::create(picture);
        s->set_position(to_screen(at));
        s->set_scale(scale_x, scale_y);
        s->set_visible(false);
        engine::Sprite* raw = add_child(std::move(s));
        raw->run_action(act::repeat_forever(act::sequence(act::scale_to(0.3f, big), act::scale_to(0.3f, u))));
        return raw;
    };
    right_panel = pulsing("Right_Panel.png", content_.right_panel_at);
    wrong_panel = pulsing("Rong_Panel.png", content_.wrong_panel_at);

    search_panel = add_sprite("Search_Panel.png", {51300, 437});
    police = add_sprite(content_.police, {2330, 437});
    new_evidence = add_sprite("New_Avidence.png", {2330, 437});
    add_endings();
}

void case_level::add_case_board() {
    case_board = add_sprite_at_window("Back-part.png", FAR_PARK_POINT);
    add_marks(case_board, content_.board_notes);
}

void case_level::add_evidence(engine::Point design) {
    evidence = add_sprite(content_.evidence, design);
    add_marks(evidence, content_.evidence_marks);
}

void case_level::add_suspects() {
    suspect_one = add_sprite(content_.suspect_one, {2330, 437});
    suspect_two = add_sprite(content_.suspect_two, {7980, 437});
}

void case_level::add_stamps(int z) {
    match_stamp = add_sprite("Match.png", {8180, 278}, z);
    not_match_stamp = add_sprite("Not_Match.png", {2430, 255}, z);
    not_match_stamp->set_scale(scale_x * 0.7f, scale_y * 0.7f);
}

void case_level::add_jail_and_arrest_button() {
    jail = add_sprite("Jail.png", {7980, 437});
    arrest_button = add_sprite("Arrest.png", {8060, 147});
}

void case_level::add_endings() {
    case_failed_banner = add_sprite("Case_Failed.png", {2330, 437});
    case_solved_banner = add_sprite("congratulations_Case_Solved.png", {2330, 437});
    level_button = add_sprite("Level_Button.png", {2330, 437});
}

// ------------------------------------------------------------ touches

void case_level::touches_began(const engine::TouchSet& touches) {
    // The tests below are handed a sprite and no point, so touch_point has to be set before them.
    // Only the first touch of the set counts.
    touch_point = touches.front().location();
    level_button_test(level_button);  // the scene changes at the next frame; the other tests still run
    case_screen_tests();
    // found_index is 0 when nothing is flying, so no new object can be picked up until the last
    // flight lands. The hint test has no such gate and answers during a flight.
    if (found_index == 0) object_tests();
    hint_test();
}

void case_level::touches_ended(const engine::TouchSet& touches) {
    touch_point = touches.front().location();
    engine::log("x==>%f,y==>%f", touch_point.x, touch_point.y);
}

// A test that is hit moves stage on, which closes the tests behind it. A touch that picks a
// suspect leaves stage at 3, so the arrest test that follows is skipped.
void case_level::case_screen_tests() {
    if (stage == 1) evidence_test();
    // Read again: the evidence touch brings the suspects in, and the same
    // touch may already land on one of them.
    if (stage == suspect_stage()) suspect_tests();
    if (stage == 4) arrest_test();
}

void case_level::evidence_test() {
    if (!touched(evidence)) return;
    play("button_click.mp3");
    stage = 2;
    park(new_evidence);
    show_suspects();
}

void case_level::show_suspects() {
    if (suspect_one) suspect_one->set_position(to_screen(slot_one_x, 437));
    if (suspect_two) suspect_two->set_position(to_screen(slot_two_x, 437));
}

void case_level::pop(engine::Node* notice) {
    if (!notice) return;
    notice->run_action(act::sequence(act::scale_to(0.5f, uniform_scale(1.1)), act::scale_to(0.5f, uniform_scale()),
                                     act::scale_to(0.5f, 0.0f)));
}

void case_level::suspect_tests() {
    auto choose = [this](suspect who) {
        stage = 3;
        play("button_click.mp3");
        start_check(who);
    };
    // The stage is kept because choose() changes it to 3: when one touch lands on both suspects,
    // suspect two is taken, the second test fails and a single check starts.
    const int answering = stage;
    if (touched(suspect_two)) choose(suspect::two);
    if (stage == answering && touched(suspect_one)) choose(suspect::one);
}

void case_level::start_check(suspect chosen) {
    // The scanner bar rests 0.8 s at the top, then sweeps down, up, down, up, down.
    const float x = chosen == suspect::two ? 800.0f : slot_one_x;
    const engine::Point top = to_screen(x, 620), bottom = to_screen(x, 261);
    if (!search_panel) return;
    search_panel->set_position(top);
    std::vector<engine::ActionPtr> sweep;
    // Three rounds of two 0.8 s moves make 4.8 s before the verdict. The first move goes from top
    // to top, which gives the opening rest.
    for (int i = 0; i < 3; ++i) {
        sweep.push_back(act::move_to(0.8f, top));
        sweep.push_back(act::move_to(0.8f, bottom));
    }
    // The verdict is settled at the choice and delivered by the last action, so it cannot arrive
    // before the sweep ends.
    sweep.push_back(chosen == content_.culprit ? act::call(this, &case_level::right_check)
                                               : act::call(this, &case_level::wrong_check));
    search_panel->run_action(act::sequence(std::move(sweep)));
}

void case_level::arrest_test() {
    if (!touched(arrest_button)) return;
    play("policeavechhe.mp3");
    play("jailsound.mp3");
    park(search_panel);
    park(evidence);
    // With the default suspect_stage(), no test answers in stage 5, so a second touch on the
    // button cannot schedule the ending again.
    stage = 5;
    const bool culprit_left = content_.culprit == suspect::one;
    park(arrest_button, GONE_POINT);
    park(innocent_sprite(), GONE_POINT);
    park(match_stamp, GONE_POINT);
    park(right_panel);
    park_extras_on_arrest();
    // The jail drops over the culprit, who stays; the officer stands where the other suspect stood.
    if (jail) jail->set_position(culprit_left ? to_screen(slot_one_x, 437) : to_screen(slot_two_x, 437));
    if (police) police->set_position(culprit_left ? to_screen(797, 360) : to_screen(slot_one_x, 360));
    engine::director().scheduler().schedule_once(this, &case_level::case_solve, 2.0f);
}

void case_level::object_tests() {
    const int n = object_count();
    const float u = uniform_scale(), big = uniform_scale(1.2);
    for (int k = 1; k <= n; ++k) {
        engine::Sprite* object = hidden_objects[k - 1];
        if (!touched(object)) continue;
        // Marked at take-off, not on landing, so a hint asked for during the flight already points
        // at another object or at none.
        found_state[k - 1] = 1;
        play("button_click.mp3");
        // The loop goes on after a hit, so overlapping objects take off together. For a touch on 2
        // and 5, flights_ becomes {2, 5} and found_index ends at 5.
        found_index = k;
        flights_.push_back(k);
        object->run_action(act::sequence(act::scale_to(0.3f, big), act::scale_to(0.3f, u),
                                         act::move_to(0.5f, panel_icons[k - 1]->position()),
                                         act::call(this, &case_level::object_change)));
        found_effect = add_effect("expandingstars.plist", object->position(), 0.5f, 9);
        object_found(k);
    }
}

void case_level::object_change() {
    // Flights all last 1.1 s and only one touch's objects fly at a time, so
    // the one landing now is the first that took off.
    if (flights_.empty()) return;
    const int k = flights_.front();
    flights_.erase(flights_.begin());
    // With 2 and 5 in flight, the first landing takes 2 and leaves found_index at 5; the second
    // takes 5 and sets it to 0, which lets object_tests() run again.
    found_index = flights_.empty() ? 0 : flights_.back();
    park(hidden_objects[k - 1], FAR_PARK_POINT);
    if (panel_icons[k - 1]) panel_icons[k - 1]->set_opacity(100);
    engine::director().scheduler().schedule_once(this, &case_level::level_complete12, 2.0f);
}

int case_level::object_count() const { return std::clamp(content_.object_count, 0, max_objects); }

// Keeps the loops inside the arrays, which hold max_objects entries; a count of 0 or less makes
// them do nothing.
int case_level::hint_target() const {
    const int n = object_count();
    for (int k = 1; k <= n; ++k)
        if (found_state[k - 1] == 0) return k;
    return 0;
}

void case_level::hint_test() {
    if (!touched(hint_count_label) && !touched(hint_caption)) return;
    if (hint < 1) return;
    // A hint is only given, and only costs, when an object is left to point at.
    const int k = hint_target();
    if (k == 0 || !hidden_objects[k - 1]) return;
    engine::Sprite* target = hidden_objects[k - 1];
    hint = hint - 1;
    play("hintsound.mp3");
    show_hint_count();
    target->run_action(act::sequence(act::scale_to(0.3f, uniform_scale(1.2)), act::scale_to(0.3f, uniform_scale())));
    hint_effect = add_effect("sparkles.plist", target->position(), 0.2f, 9);
}

// ------------------------------------------------------------ timers and call-backs

void case_level::tick(float) {
    remaining_time = remaining_time - 1.0f;
    // From the default 180, the first tick shows 02:59 and the 180th 00:00. The 181st brings the
    // time to -1 and stops the timer, leaving the label at 00:00.
    if (remaining_time < 0) {
        engine::log("game over");
        engine::director().scheduler().unschedule(this, &case_level::tick);
        return;
    }
    const int minutes = static_cast<int>(remaining_time / 60);
    const int seconds = static_cast<int>(remaining_time) % 60;
    if (time_label) time_label->set_text(engine::format("%.2d:%.2d", minutes, seconds));
}

void case_level::level_complete12() {
    engine::director().scheduler().unschedule(this, &case_level::level_complete12);
    const int n = object_count();
    for (int k = 1; k <= n; ++k)
        if (found_state[k - 1] != 1) return;
    // 2 tells that the case screen has opened: a later check finds no 1 and returns above, so
    // stage cannot fall back to 1 in the middle of the case screen.
    for (int& s : found_state) s = 2;
    stage = 1;
    engine::log("level complete");
    open_case_screen();
}

void case_level::open_case_screen() {
    if (case_board) case_board->set_position(win_size.width * 0.5f, win_size.height * 0.5f);
    if (evidence) evidence->set_position(to_screen(513, 437));
    if (new_evidence) new_evidence->set_position(to_screen(512, 300));
}

void case_level::right_check() {
    park(search_panel);
    // Opens the arrest test. The spots below are fixed numbers near the right suspect slot and do
    // not depend on the culprit.
    stage = 4;
    if (match_stamp) match_stamp->set_position(to_screen(818, 278));
    if (arrest_button) arrest_button->set_position(to_screen(806, 147));
    if (right_panel) right_panel->set_visible(true);
}

// Stage is left at 3, so by default no other suspect can be tried in the second before
// case_failed().
void case_level::wrong_check() {
    park(search_panel);
    if (wrong_panel) wrong_panel->set_visible(true);
    if (not_match_stamp) not_match_stamp->set_position(to_screen(243, 255));
    engine::director().scheduler().schedule_once(this, &case_level::case_failed, 1.0f);
}

void case_level::case_solve() {
    engine::open_url("charstboost");
    // The case counts as solved from here, 2 s after the arrest touch, not from the touch itself.
    set_complete();
    for (engine::Sprite* s : {not_match_stamp, match_stamp, suspect_one, suspect_two, search_panel, right_panel,
                              wrong_panel, evidence, arrest_button, jail, police})
        park(s);
    park_extras_on_solve();
    if (case_solved_banner) case_solved_banner->set_position(to_screen(512, 437));
    if (level_button) level_button->set_position(to_screen(512, 300));
}

void case_level::case_failed() {
    // The jail and the officer are not listed because arrest_test() is what brings them in, and a
    // failed check does not lead there.
    for (engine::Sprite* s : {not_match_stamp, match_stamp, suspect_one, suspect_two, search_panel, right_panel,
                              wrong_panel, evidence, arrest_button})
        park(s);
    park_extras_on_failure();
    if (case_failed_banner) case_failed_banner->set_position(to_screen(512, 437));
    if (level_button) level_button->set_position(to_screen(512, 300));
}

// ------------------------------------------------------------ the view

cases::case_view case_level::view() const {
    cases::case_view v = shared_view(1, content_.culprit);
    v.body = body;
    v.water = water;
    v.search_panel = search_panel;
    v.right_panel = right_panel;
    v.wrong_panel = wrong_panel;
    v.show_objects(content_.object_count, max_objects, hidden_objects, panel_icons, found_state);
    v.stage = stage;
    v.found_index = found_index;
    v.hints_left = hint;
    if (v.phase == cases::case_stage::search && stage != 0) v.phase = cases::case_stage::case_screen;
    // The same gate as in touches_began(), found_index at 0, with the added condition that the
    // search is still on.
    v.objects_answer = stage == 0 && found_index == 0 && v.phase == cases::case_stage::search;
    return v;
}

// ------------------------------------------------------------ helpers

void case_level::show_hint_count() {
    if (hint_count_label) hint_count_label->set_text(engine::format("%d", hint));
}

}  // namespace series_one
