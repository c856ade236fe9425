/*
 * Builds the title screen, animates it and turns touches into a change of scene or a moving light.
 * init places the sprites and starts the entrance moves; a second later the scheduler calls
 * play_animation, which puts endless loops on three of them. The touch handlers use the sprite
 * pointers that init fills, so they must not run before it succeeds.
 */
#include "front/HelloWorld.h"

#include "engine/actions.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/services.h"
#include "front/ad_unit.h"
#include "front/levelselection.h"

std::unique_ptr<engine::Scene> HelloWorld::scene() {
    auto s = engine::scene_holding(create());
    if (s) s->set_keeps_pictures(true);  // the front end's pictures stay loaded
    return s;
}

std::unique_ptr<HelloWorld> HelloWorld::create() { return engine::create_layer<HelloWorld>(); }

HelloWorld::~HelloWorld() = default;

bool HelloWorld::init() {
    if (!engine::Layer::init()) return false;

    engine::open_url(front::ad_unit_id());

    set_keypad_enabled(true);
    set_touch_enabled(true);

    take_layout();
    // The 1.1 and 1.01 pulse factors are taken on the layout scale in double
    // precision, then handed to the action as a float.
    const float u = uniform_scale();
    namespace act = engine::actions;

    backdrop = add_child(engine::Sprite::create("mainscreen_BG.png"));
    backdrop->set_position(centre());
    backdrop->set_scale(scale_x, scale_y);

    title_logo = add_child(engine::Sprite::create("Tittle.png"));
    title_logo->set_position(to_screen(811, 524));
    // Starts at zero size: the sequence grows it to 1.1 times the layout scale in 0.3 s, then
    // settles it at 1.0 by 0.6 s.
    title_logo->set_scale(scale_x * 0, scale_y * 0);
    title_logo->run_action(act::sequence(act::scale_to(0.3f, uniform_scale(1.1)), act::scale_to(0.3f, u)));

    play_button = add_child(engine::Sprite::create("Play.png"));
    play_button->set_position(to_screen(-418, 348));
    play_button->set_scale(scale_x, scale_y);
    play_button->run_action(act::move_to(0.3f, to_screen(418, 348)));

    title_police = add_child(engine::Sprite::create("Police.png"));
    title_police->set_position(to_screen(174, 244));
    title_police->set_scale(scale_x, scale_y);

    police_light = add_child(engine::Sprite::create("Light_01.png"));
    police_light->set_position(to_screen(502, 687));
    police_light->set_scale(scale_x, scale_y);

    // The wait outlasts the 0.3 s slide, so the button is in place before it pulses.
    engine::director().scheduler().schedule_once(this, &HelloWorld::play_animation, 1.0f);
    return true;
}

void HelloWorld::play_animation() {
    namespace act = engine::actions;
    const float u = uniform_scale();
    // Each beat ends at u, where the next begins, so the 0.6 s loop has no jump.
    play_button->run_action(
        act::repeat_forever(act::sequence(act::scale_to(0.3f, uniform_scale(1.1)), act::scale_to(0.3f, u))));
    title_police->run_action(
        act::repeat_forever(act::sequence(act::scale_to(1.0f, uniform_scale(1.01)), act::scale_to(1.0f, u))));
    // Light_02 leads because the sprite was made showing Light_01.
    police_light->run_action(act::repeat_forever(act::animate({"Light_02.png", "Light_01.png"}, 0.5f)));
}

void HelloWorld::touches_began(const engine::TouchSet& touches) {
    if (touches.empty()) return;
    touch_point = touches.front().location();
    // Tests where the button is now, so it can be pressed while still sliding in.
    if (play_button->bounding_box().contains(touch_point)) {
        engine::audio().play_effect("button_click.mp3", false);
        engine::director().replace_scene(levelselection::scene());
    }
}

void HelloWorld::touches_moved(const engine::TouchSet& touches) {
    if (touches.empty()) return;
    touch_point = touches.front().location();
    // The light jumps to the first finger, wherever the touch began.
    police_light->set_position(touch_point);
}

void HelloWorld::touches_ended(const engine::TouchSet& touches) {
    if (touches.empty()) return;
    touch_point = touches.front().location();
    engine::log("x==>%f,y==>%f", touch_point.x, touch_point.y);
}

// The Back key on the title quits the app.
void HelloWorld::key_back() { engine::director().end(); }
