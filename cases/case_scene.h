#pragma once
// What every case scene of both series does alike: the layout scale and the
// design frame, making sprites, labels and image buttons, parking what is not
// in use, hit tests on the last touch, a looping effect kept by its handle,
// the particle bursts of a find or a hint, and going back to level selection.
//
// Each series' skeleton derives from `case_scene`; the cases derive from their
// series' skeleton.

#include <functional>

#include "cases/case_view.h"
#include "cases/layout.h"
#include "engine/geometry.h"
#include "engine/label.h"
#include "engine/layer.h"
#include "engine/menu.h"
#include "engine/particles.h"
#include "engine/sprite.h"

namespace cases {

// Where the icons of objects 1 to 6 stand in the bottom panel (design frame),
// the same in every case of both series; the sixth at the left of the row.
inline constexpr engine::Point icon_row[max_objects] = {
    {501.137421f, 30}, {619.977173f, 30}, {734.763794f, 30}, {854.576294f, 30}, {968.390137f, 30}, {419, 30},
};

// The layout scale and the design frame (win_size, scale_x, scale_y,
// to_screen, uniform_scale) are the design layout's.
class case_scene : public engine::Layer, protected design_layout {
public:
    ~case_scene() override;

    // What every case does alike with these: a moved touch is only noted in
    // touch_point; the Back key leaves the case at once, in any state.
    void touches_moved(const engine::TouchSet& touches) override;
    void key_back() override;

    // What the case shows and where it stands, for drivers and tests.
    virtual case_view view() const = 0;

    // Which case this is, 1 to the case count: the card that opens it, and
    // the completion flag it sets (cases/progress.h).
    virtual int case_number() const = 0;

    // The handle of the case's looping effect while it may still sound; 0 for none.
    unsigned loop_handle() const { return loop_handle_; }

protected:
    // A scene's scale_x and scale_y are its layout's (the design frame's
    // factors); the layer's own node scale stays 1 and is Node::scale_x().
    using design_layout::scale_x;
    using design_layout::scale_y;

    // The last touch, in the design frame.
    engine::Point touch_point{};

    // What the cases of both series show alike, by the design's names; each
    // series' skeleton adds its own. Null where a case has no such sprite.
    engine::Sprite* background = nullptr;
    engine::Sprite* bottom_panel = nullptr;
    engine::Sprite* foreground = nullptr;
    engine::Label* hint_caption = nullptr;
    engine::Label* hint_count_label = nullptr;
    engine::Label* time_caption = nullptr;
    engine::Label* time_label = nullptr;
    float remaining_time = 0;
    engine::ParticleSystem* found_effect = nullptr;
    engine::ParticleSystem* hint_effect = nullptr;
    engine::Sprite* case_board = nullptr;
    engine::Sprite* evidence = nullptr;
    engine::Sprite* new_evidence = nullptr;
    engine::Sprite* suspect_one = nullptr;
    engine::Sprite* suspect_two = nullptr;
    engine::Sprite* match_stamp = nullptr;
    engine::Sprite* not_match_stamp = nullptr;
    engine::Sprite* arrest_button = nullptr;
    engine::Sprite* police = nullptr;
    engine::Sprite* jail = nullptr;
    engine::Sprite* case_solved_banner = nullptr;
    engine::Sprite* case_failed_banner = nullptr;
    engine::Sprite* level_button = nullptr;

    // The view of what both series show alike: the sprites above, the case's
    // completion flag, and the stage from the banners (solved or failed once
    // one is in the frame).
    case_view shared_view(int series, suspect culprit) const;
    // Sets the case's completion flag to 1.
    void set_complete() const;

    // What stands in front of the hidden objects, a picture of the whole
    // frame laid over them right after they are made, so that the bottom
    // panel's icons and the case screen come over it; it answers no touch.
    // Nothing for a null picture; one that cannot be read is logged and left out.
    engine::Sprite* add_foreground(const char* picture);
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
    // A case's own marks over a picture that several cases show: its story on
    // the case file's notes, its own evidence on a shared board, its own line
    // on the solved banner. The marks are a child of `host` the size of its
    // picture, covering it and drawn just above it, so they move, show and
    // hide with it; a touch tests the host's box alone. A null picture (or
    // host) adds nothing; a picture that cannot be read is left out, with a
    // line in the log, and the case goes on without it.
    static engine::Sprite* add_marks(engine::Sprite* host, const char* picture);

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
