#include "cases/series_one/level6.h"

#include <string>
#include <vector>

#include "engine/actions.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/services.h"

using series_one::GONE_POINT;

namespace {

namespace act = engine::actions;

const series_one::case_content case6 = {
    .background = "level6_BG.png",
    .foreground = "Foreground_06.png",
    .body = nullptr,
    .body_at = {},
    .object_pattern = "level6_bgobj%d.png",
    .icon_pattern = "level6_bgobj%d.png",  // the icons are the objects' own pictures
    .object_count = 5,
    .objects = {{313.231171f, 561.611145f},
                {57.717545f, 421.856873f},
                {290.371124f, 183.285629f},
                {682.720703f, 466.766296f},
                {238.490189f, 477.791016f}},
    .suspect_one = "level6_Suspects_01.png",
    .suspect_two = "level6_Suspects_02.png",
    .evidence = nullptr,
    .police = "level1_Police.png",
    .right_panel_at = {},
    .wrong_panel_at = {},
    .culprit = series_one::suspect::one,
    .case_number = 6,
    .icon_scale = 0.5f,
};

constexpr const char* ticking = "bomb-timer-tick-clock-watch_fkBLK3Vu.mp3";
constexpr const char* warning = "11633_1408804876.mp3";

std::vector<std::string> blast_frames() {
    std::vector<std::string> frames;
    for (int k = 1; k <= 31; ++k) frames.push_back(engine::format("Bomb_Blast__ (%d).png", k));
    return frames;
}

}  // namespace

level6::level6() : case_level(case6) {}

std::unique_ptr<engine::Scene> level6::scene() { return engine::scene_of<level6>(); }

std::unique_ptr<level6> level6::create() { return engine::create_layer<level6>(); }

// ------------------------------------------------------------ set-up

void level6::play_opening_sound() { play_loop(ticking); }

void level6::build() {
    add_background();
    add_bottom_panel();
    bomb = add_sprite("Bomb.png", {23, 383});
    hint_caption = add_label("HINT : ", {50, 30});
    hint_count_label = add_label("0", {120, 30});
    show_hint_count();
    // The fuse's clock waits off screen until the panel opens.
    time_caption = add_label("TIME : ", {6180, 642}, 30, {0, 0, 0}, 1);
    time_label = add_label("00:10", {7070, 642}, 30, {0, 0, 0}, 1);
    build_hidden_objects();
    build_panel_icons();

    suspect_one = add_sprite(content().suspect_one, {2330, 437});
    suspect_two = add_sprite(content().suspect_two, {7980, 437});
    jail = add_sprite("Jail.png", {7980, 437});
    arrest_button = add_sprite("Arrest.png", {8060, 147});
    police = add_sprite(content().police, {2330, 437});
    new_evidence = add_sprite("New_Avidence.png", {512, 384});
    new_evidence->set_scale(0, 0);  // out of sight until object 3 makes it pop
    case_failed_banner = add_sprite("Case_Failed.png", {2330, 437}, 1);
    case_solved_banner = add_sprite("congratulations_Case_Solved.png", {2330, 437}, 1);
    level_button = add_sprite("Level_Button.png", {2330, 437}, 1);
    match_stamp = add_sprite("Match.png", {8180, 278}, 1);
    not_match_stamp = add_sprite("Not_Match.png", {2430, 255}, 1);
    not_match_stamp->set_scale(scale_x * 0.7f, scale_y * 0.7f);

    // A mend: the prompt is drawn over the bomb panel (z-order 1), so "Bomb
    // Difuse" is seen when it flashes there; at z-order 0 the panel, made
    // later, would cover it.
    bomb_prompt = add_label("Find The Bomb ", {512, 650}, 30, {0, 255, 0}, 1);
    bomb_prompt->run_action(
        act::repeat_forever(act::sequence(act::scale_to(0.5f, uniform_scale(1.1)), act::scale_to(0.5f, uniform_scale()))));

    bomb_panel = add_sprite("bomb_Panel.png", {51200, 384});
    bomb_back_part = add_sprite("Bomb_Back_Part.png", {51200, 384});
    red_wire = add_sprite("Red_Full.png", {51700, 445});
    blue_wire = add_sprite("Blue_Full.png", {50300, 403});
    green_wire = add_sprite("Green_Full.png", {51200, 359});
    tnt_left = add_sprite("TNT.png", {29800, 420});
    tnt_right = add_sprite("TNT.png", {72800, 431});
    red_cut_zone = add_sprite("Icon-Small.png", {51200, 478});
    blue_cut_zone = add_sprite("Icon-Small.png", {51200, 383});
    green_cut_zone = add_sprite("Icon-Small.png", {51200, 310});
    for (engine::Sprite* zone : {red_cut_zone, blue_cut_zone, green_cut_zone}) zone->set_visible(false);
    blast = add_sprite("Bomb_Blast__ (1).png", {51200, 478});
    cutter = add_sprite("pukked2.png", {51200, 478});
}

// ------------------------------------------------------------ touches

void level6::touches_began(const engine::TouchSet& touches) {
    touch_point = touches.front().location();
    bomb_test();
    if (bomb_state != bomb_over) return;
    if (exploded) {
        // Under the failed banner only the way out answers.
        level_button_test(level_button);
        return;
    }
    case_level::touches_began(touches);
}

void level6::bomb_test() {
    if (!touched(bomb)) return;
    park(bomb, GONE_POINT);
    park(bomb_prompt);
    engine::audio().stop_all_effects();  // the ticking ends
    bomb_state = bomb_cutting;
    bomb_panel_open();
}

void level6::touches_moved(const engine::TouchSet& touches) {
    case_level::touches_moved(touches);
    if (bomb_state == bomb_cutting) cutter->set_position(touch_point);  // the cutter follows the finger
}

void level6::touches_ended(const engine::TouchSet& touches) {
    case_level::touches_ended(touches);
    if (bomb_state == bomb_cutting) cut_tests();
}

void level6::cut_tests() {
    const engine::Rect blade = cutter->bounding_box();
    if (blue_cut_zone->bounding_box().intersects(blade)) {
        ++cut_count;
        park(blue_cut_zone, GONE_POINT);  // cut once only
        blue_wire->set_texture("Blue_Cut.png");
    }
    if (green_cut_zone->bounding_box().intersects(blade)) {
        ++cut_count;
        park(green_cut_zone, GONE_POINT);
        green_wire->set_texture("Green_Cut.png");
    }
    if (red_cut_zone->bounding_box().intersects(blade)) {
        park(red_cut_zone, GONE_POINT);
        explode();
        engine::director().scheduler().schedule_once(this, &level6::bomb_crash_method, 2.0f);
    }
    // A release that also cut the red wire has set the bomb off: no defusal.
    if (cut_count == 2 && bomb_state == bomb_cutting) {
        bomb_state = bomb_ending;
        engine::director().scheduler().unschedule(this, &case_level::tick);  // the label keeps its last text
        bomb_prompt->set_text("Bomb Difuse");
        bomb_prompt->set_position(to_screen(512, 437));
        bomb_prompt->run_action(act::sequence(act::scale_to(0.5f, uniform_scale(1.1)), act::scale_to(0.5f, uniform_scale()),
                                              act::scale_to(0.5f, uniform_scale(1.1)), act::scale_to(0.5f, 0.0f)));
        engine::director().scheduler().schedule_once(this, &level6::level6_open, 2.0f);
    }
}

// ------------------------------------------------------------ the bomb episode

void level6::bomb_panel_open() {
    cutter->set_position(to_screen(890, 384));
    bomb_panel->set_position(to_screen(512, 384));
    bomb_back_part->set_position(to_screen(512, 384));
    red_wire->set_position(to_screen(517, 445));
    blue_wire->set_position(to_screen(503, 403));
    green_wire->set_position(to_screen(512, 359));
    tnt_left->set_position(to_screen(298, 420));
    tnt_right->set_position(to_screen(728, 431));
    red_cut_zone->set_position(to_screen(512, 478));
    blue_cut_zone->set_position(to_screen(512, 383));
    green_cut_zone->set_position(to_screen(512, 310));
    time_caption->set_position(to_screen(618, 632));
    time_label->set_position(to_screen(707, 632));
    engine::director().scheduler().schedule<case_level>(this, &case_level::tick, 1.0f);
}

void level6::tick(float dt) {
    case_level::tick(dt);  // a second off, the label, "game over" and the clock stopped when it runs out
    if (remaining_time < 0) {
        // The fuse ran out: a bomb still being cut goes off now. After a red
        // cut the blast is already on screen; either way the failure shows at
        // once, and the crash step still pending from the cut does nothing more.
        if (bomb_state == bomb_cutting) explode();
        bomb_crash_method();
    } else if (remaining_time < 3) {
        play(warning);
    }
}

void level6::explode() {
    bomb_state = bomb_ending;
    // A mend: the fuse keeps running after a red cut, its label counting on and
    // its warnings sounding, until the failure is shown (by the crash step 2.0 s
    // after the cut, or by the fuse if it runs out first). Only the failure
    // stops it; it is shown once.
    blast->set_position(to_screen(512, 478));
    blast->run_action(act::animate(blast_frames(), 0.01f));
}

void level6::clear_bomb_panel() {
    park(cutter);
    bomb_state = bomb_over;
    for (engine::Sprite* s : {bomb_panel, bomb_back_part, red_wire, blue_wire, green_wire, tnt_left, tnt_right,
                              red_cut_zone, blue_cut_zone, green_cut_zone})
        park(s);
    engine::director().scheduler().unschedule(this, &case_level::tick);
    park(time_caption);
    park(time_label);
}

void level6::bomb_crash_method() {
    if (exploded) return;
    exploded = true;
    engine::audio().stop_all_effects();
    clear_bomb_panel();  // the blast stays on its last frame
    case_failed_banner->set_position(to_screen(512, 437));
    level_button->set_position(to_screen(512, 300));
}

void level6::level6_open() {
    engine::audio().stop_all_effects();
    park(bomb_prompt);  // "Bomb Difuse" leaves with whatever still moves it
    clear_bomb_panel();
}

// ------------------------------------------------------------ search and case screen

void level6::object_found(int k) {
    if (k != 3) return;
    // Object 3 is the new evidence: it flashes up over the scene and shrinks away.
    new_evidence->run_action(act::sequence(act::scale_to(0.5f, uniform_scale(1.1)), act::scale_to(0.5f, uniform_scale()),
                                           act::scale_to(0.5f, 0.0f)));
}

void level6::open_case_screen() { findavidance_method(); }

void level6::findavidance_method() {
    stage = 2;
    // The suspects stand over the scene: no backdrop, no evidence.
    suspect_one->set_position(to_screen(series_one::slot_one_x, 437));
    suspect_two->set_position(to_screen(series_one::slot_two_x, 437));
}

void level6::start_check(series_one::suspect chosen) {
    auto& timers = engine::director().scheduler();
    if (chosen == content().culprit) timers.schedule_once(this, &level6::right_check, 0.5f);
    else timers.schedule_once(this, &level6::wrong_check, 0.5f);
}

void level6::right_check() {
    stage = 4;
    match_stamp->set_position(to_screen(series_one::slot_one_x, 384));
    engine::director().scheduler().schedule_once(this, &level6::arrest_method, 1.0f);
}

void level6::arrest_method() {
    park(match_stamp);
    suspect_one->set_position(to_screen(series_one::slot_one_x, 437));
    suspect_two->set_position(to_screen(series_one::slot_two_x, 437));
    arrest_button->set_position(to_screen(248, 147));
}

void level6::wrong_check() {
    not_match_stamp->set_position(to_screen(series_one::slot_two_x, 384));
    engine::director().scheduler().schedule_once<case_level>(this, &case_level::case_failed, 1.0f);
}

cases::case_view level6::view() const {
    cases::case_view v = series_one::case_level::view();
    v.add_own("bomb", bomb);
    v.add_own("bomb_prompt", bomb_prompt);
    v.add_own("bomb_panel", bomb_panel);
    v.add_own("bomb_back_part", bomb_back_part);
    v.add_own("red_wire", red_wire);
    v.add_own("blue_wire", blue_wire);
    v.add_own("green_wire", green_wire);
    v.add_own("tnt_left", tnt_left);
    v.add_own("tnt_right", tnt_right);
    v.add_own("red_cut_zone", red_cut_zone);
    v.add_own("blue_cut_zone", blue_cut_zone);
    v.add_own("green_cut_zone", green_cut_zone);
    v.add_own("blast", blast);
    v.add_own("cutter", cutter);
    v.add_count("bomb_state", bomb_state);
    v.add_count("cut_count", cut_count);
    v.add_count("exploded", exploded ? 1 : 0);
    return v;
}
