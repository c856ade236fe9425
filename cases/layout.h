#pragma once
// The design frame every scene of the game is laid out in (1024 x 768, origin
// bottom left), the layout scale a scene takes from the window, and the
// places far outside the frame where a sprite not in use waits.
//
// The title, level selection and every case scene keep their own `win_size`,
// `scale_x` and `scale_y` by deriving `design_layout` beside their layer class.

#include "engine/geometry.h"

namespace cases {

inline constexpr float design_width = 1024;
inline constexpr float design_height = 768;
// 1/1024 exactly: the horizontal layout scale is the window width times this.
inline constexpr float one_1024th = 0.0009765625f;

// Where a sprite not in use waits, far outside the frame (window points).
// Showing it again is a move to its design position; parked, it is out of reach.
inline constexpr engine::Point PARK_POINT{20000, 20000};
inline constexpr engine::Point FAR_PARK_POINT{200000, 200000};
inline constexpr engine::Point NEAR_PARK_POINT{2000, 2000};
// Out of reach: where a sprite the case is done with goes (a cut wire's zone,
// the found bomb, the suspects during a call, the arrest's leftovers), and
// where level selection's back arrow waits on the first card.
inline constexpr engine::Point GONE_POINT{200000, 20000};
// Where level selection's cards wait until the arrows bring them under the projector.
inline constexpr engine::Point HIGH_PARK_POINT{20000, 200000};

// A scene's layout: the window size it read and the scale that fits the
// design frame to it. After launch the window is 1024 x 768 points on every
// screen, so both factors come out as 1.0; the scenes still apply them.
struct design_layout {
    engine::Size win_size{};
    float scale_x = 0;
    float scale_y = 0;

    // Reads the window size from the director and the layout scale from it.
    void take_layout();
    // A design position in window points.
    engine::Point to_screen(engine::Point design) const;
    engine::Point to_screen(float x, float y) const { return to_screen({x, y}); }
    // The middle of the window.
    engine::Point centre() const { return {win_size.width * 0.5f, win_size.height * 0.5f}; }
    // The uniform layout scale U = (scale_x + scale_y) / 2 that scale-to
    // actions aim at, times `factor`: taken in double precision, handed over
    // as a float.
    float uniform_scale(double factor = 1.0) const;
};

}  // namespace cases
