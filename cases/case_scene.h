#pragma once
// What every case scene of both series does alike: the layout scale and the
// design frame, making sprites, labels and image buttons, parking what is not
// in use, hit tests on the last touch, a looping effect kept by its handle,
// the particle bursts of a find or a hint, and going back to level selection.
//
// Each series' skeleton derives from `case_scene`; the cases derive from their
// series' skeleton.

#include <functional>

#include "engine/geometry.h"
#include "engine/label.h"
#include "engine/layer.h"
#include "engine/menu.h"
#include "engine/particles.h"
#include "engine/sprite.h"

namespace cases {

// Where a sprite not in use waits, far outside the frame (window points).
inline constexpr engine::Point PARK_POINT{20000, 20000};
inline constexpr engine::Point FAR_PARK_POINT{200000, 200000};
inline constexpr engine::Point NEAR_PARK_POINT{2000, 2000};

class case_scene : public engine::Layer {
public:
    ~case_scene() override;

    engine::Point touch_point{};
    engine::Size win_size{};
    float scale_x = 0;
    float scale_y = 0;

    // What every case does alike with these: a moved touch is only noted in
    // touch_point; the Back key leaves the case at once, in any state.
    void touches_moved(const engine::TouchSet& touches) override;
    void key_back() override;

    // The handle of the case's looping effect while it may still sound; 0 for none.
    unsigned loop_handle() const { return loop_handle_; }

protected:
    // Reads the window size and the layout scale from it.
    void take_layout();

    // A design position (1024 x 768, origin bottom left) in window points.
    engine::Point to_screen(engine::Point design) const;
    engine::Point to_screen(float x, float y) const { return to_screen({x, y}); }
    // The uniform layout scale U that scale-to actions aim at, times `factor`.
    float uniform_scale(double factor = 1.0) const;

    // A sprite at a design position with the layout scale, added at z-order `z`.
    engine::Sprite* add_sprite(const char* picture, engine::Point design, int z = 0);
    // The same at a position given in window points.
    engine::Sprite* add_sprite_at_window(const char* picture, engine::Point window, int z = 0);
    // A "Verdana" label at a design position with the layout scale.
    engine::Label* add_label(const char* text, engine::Point design, float size = 30,
                             engine::Color3B color = {0, 0, 0}, int z = 0);
    // An image button with the layout scale in a menu of its own, the menu
    // at a window position; `pressed` runs when a touch that began on the
    // button ends on it. The button is moved by moving its menu (its parent).
    engine::MenuItemImage* add_image_button(const char* normal, const char* selected, engine::Point window,
                                            std::function<void()> pressed, int z = 0);
    // A particle burst from `plist` at a window position, at `factor` times the layout scale.
    engine::ParticleSystem* add_effect(const char* plist, engine::Point window, float factor, int z = 0);

    // Moves a sprite out of the frame (a null sprite is skipped). Whatever
    // moves it is stopped first, so a sprite sliding in stays parked.
    void park(engine::Node* sprite, engine::Point window = PARK_POINT);
    // Whether the last touch lies in the node's box (never for a null node).
    bool touched(const engine::Node* node) const;

    static void play(const char* sound);
    // Starts the case's looping effect and keeps its handle (one at a time:
    // a new loop stops the one before).
    void play_loop(const char* sound);
    // Stops the case's loop if it still sounds; other effects go on.
    void stop_loop();

    // The level button: a click (`sound`), then back to level selection. The
    // other tests of the same touch still run; the scene changes at the next frame.
    void level_button_test(const engine::Node* level_button, const char* sound = "button_click.mp3");
    // Back to level selection (the Back key and the level button); the case's
    // loop stops first.
    virtual void leave_case();

private:
    unsigned loop_handle_ = 0;
};

}  // namespace cases
