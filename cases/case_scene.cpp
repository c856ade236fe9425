/*
 * Supplies what a case scene is assembled from and run with: helpers that create nodes and hand
 * them to the scene, hit tests, one looping sound and the way out. The layout has to be taken
 * before sprites, labels, buttons or effects are made, since they are given scale_x and scale_y,
 * which start at 0. The node tree owns what is added; the returned pointers only give access to
 * it. A touch kept in touch_point is tested by touched() and can end in leave_case(), which stops
 * the loop before the scene is replaced.
 */
#include "cases/case_scene.h"

#include "cases/progress.h"
#include "cases/way_out.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/services.h"
#include "engine/texture_cache.h"

namespace cases {

namespace {

// Whether a picture a case may do without can be read; if not, the log
// says what it was and how the case goes on (never a stand-in in its place).
bool readable(const char* picture, const char* what, const char* without) {
    if (!engine::texture_cache().get(picture)->stand_in) return true;
    engine::log("%s \"%s\" cannot be read; %s", what, picture, without);
    return false;
}

}  // namespace

// A case made but never run (a second card touch within the same frame
// replaces it before its first frame) dies without being left: its loop
// stops with it.
case_scene::~case_scene() { stop_loop(); }

engine::Sprite* case_scene::add_sprite_at_window(const char* picture, engine::Point window, int z) {
    auto s = engine::Sprite::create(picture);
    s->set_position(window);
    s->set_scale(scale_x, scale_y);
    return add_child(std::move(s), z);
}

engine::Sprite* case_scene::add_sprite(const char* picture, engine::Point design, int z) {
    return add_sprite_at_window(picture, to_screen(design), z);
}

engine::Sprite* case_scene::add_foreground(const char* picture) {
    // The null test comes first, so a case that names no foreground writes nothing to the log; in
    // both failing cases the field stays as it was, null by default.
    if (!picture || !readable(picture, "the foreground", "the crime scene is shown without it")) return nullptr;
    // (512, 384) is the middle of the 1024 x 768 design frame.
    foreground = add_sprite(picture, {512, 384});
    return foreground;
}

engine::Label* case_scene::add_label(const char* text, engine::Point design, float size, engine::Color3B color,
                                     int z) {
    auto l = engine::Label::create(text, "Verdana", size);
    l->set_position(to_screen(design));
    l->set_scale(scale_x, scale_y);
    l->set_color(color);
    return add_child(std::move(l), z);
}

engine::MenuItemImage* case_scene::add_image_button(const char* normal, const char* selected, engine::Point window,
                                                    std::function<void()> pressed, int z) {
    auto item = engine::MenuItemImage::make(normal, selected, std::move(pressed));
    item->set_scale(scale_x, scale_y);
    auto menu = engine::Menu::create();
    menu->set_position(window);
    // The raw pointer is taken before the menu is moved into the scene, because the local `menu`
    // is empty afterwards.
    engine::MenuItemImage* button = menu->add_item(std::move(item));
    add_child(std::move(menu), z);
    return button;
}

engine::ParticleSystem* case_scene::add_effect(const char* plist, engine::Point window, float factor, int z) {
    auto effect = engine::ParticleSystem::create(plist);
    effect->set_position(window);
    effect->set_scale(scale_x * factor, scale_y * factor);
    return add_child(std::move(effect), z);
}

engine::Sprite* case_scene::add_marks(engine::Sprite* host, const char* picture) {
    if (!host || !picture || !readable(picture, "the case's marks", "the case goes on without them")) return nullptr;
    auto marks = engine::Sprite::create(picture);
    const engine::Size under = host->content_size();
    // Positions in a child are in the host's own units, so half the host's content size is its
    // middle: a 400 x 300 host puts the marks at (200, 150). No layout scale is set, as the child
    // already takes on its host's scale and would otherwise be scaled twice.
    marks->set_position(under.width * 0.5f, under.height * 0.5f);
    return host->add_child(std::move(marks));
}

void case_scene::park(engine::Node* sprite, engine::Point window) {
    if (!sprite) return;
    sprite->stop_all_actions();
    sprite->set_position(window);
}

bool case_scene::touched(const engine::Node* node) const {
    return node && node->bounding_box().contains(touch_point);
}

void case_scene::play(const char* sound) { engine::audio().play_effect(sound, false); }

void case_scene::play_loop(const char* sound) {
    // The old loop has to end before its handle is overwritten, since the handle is the only means
    // of stopping it.
    stop_loop();
    loop_handle_ = engine::audio().play_effect(sound, true);
}

// Clearing the handle makes a second call harmless: leave_case() stops the loop and the destructor
// calls this again later.
void case_scene::stop_loop() {
    if (loop_handle_ == 0) return;
    engine::audio().stop_effect(loop_handle_);
    loop_handle_ = 0;
}

void case_scene::level_button_test(const engine::Node* level_button, const char* sound) {
    if (!touched(level_button)) return;
    play(sound);
    leave_case();
}

void case_scene::set_complete() const {
    // A case number outside the catalogue has no flag, and then nothing is written.
    if (int* flag = progress::completion_flag(case_number())) *flag = 1;
}

case_view case_scene::shared_view(int series, suspect culprit) const {
    case_view v;
    v.number = case_number();
    v.series = series;
    v.completion_flag = progress::completion_flag(case_number());
    v.culprit = culprit;
    v.background = background;
    v.bottom_panel = bottom_panel;
    v.foreground = foreground;
    v.hint_caption = hint_caption;
    v.hint_count_label = hint_count_label;
    v.time_caption = time_caption;
    v.time_label = time_label;
    v.remaining_time = remaining_time;
    v.found_effect = found_effect;
    v.hint_effect = hint_effect;
    v.case_board = case_board;
    v.evidence = evidence;
    v.new_evidence = new_evidence;
    v.suspect_one = suspect_one;
    v.suspect_two = suspect_two;
    v.match_stamp = match_stamp;
    v.not_match_stamp = not_match_stamp;
    v.arrest_button = arrest_button;
    v.police = police;
    v.jail = jail;
    v.case_solved_banner = case_solved_banner;
    v.case_failed_banner = case_failed_banner;
    v.level_button = level_button;
    // A case with neither banner in the frame keeps the default phase, search; telling case_screen
    // apart is left to the caller, as are the hidden objects and counters. The failed banner is
    // tested first and wins if both are in view.
    if (in_frame(case_failed_banner)) v.phase = case_stage::failed;
    else if (in_frame(case_solved_banner)) v.phase = case_stage::solved;
    return v;
}

void case_scene::touches_moved(const engine::TouchSet& touches) { touch_point = touches.front().location(); }

void case_scene::key_back() { leave_case(); }

void case_scene::leave_case() {
    // The next scene is made before anything is given up: if there is none, the case goes on with
    // its loop still sounding.
    std::unique_ptr<engine::Scene> next = way_out_scene();
    if (!next) return;
    stop_loop();
    engine::director().replace_scene(std::move(next));
}

}  // namespace cases
