#include "cases/case_scene.h"

#include "cases/way_out.h"
#include "engine/director.h"
#include "engine/services.h"

namespace cases {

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
    stop_loop();
    loop_handle_ = engine::audio().play_effect(sound, true);
}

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

void case_scene::touches_moved(const engine::TouchSet& touches) { touch_point = touches.front().location(); }

void case_scene::key_back() { leave_case(); }

void case_scene::leave_case() {
    std::unique_ptr<engine::Scene> next = way_out_scene();
    if (!next) return;
    stop_loop();
    engine::director().replace_scene(std::move(next));
}

}  // namespace cases
