#pragma once
// SDL's events as the game's input: the mouse is touch 0, touch-screen fingers
// are touches 1, 2, ... (in view pixels, origin top left, as the GL view has
// them); Esc, Backspace and the AC Back key are the Back key; a minimised or
// hidden window pauses the game and a restored one resumes it; M mutes and
// unmutes the sound. Where the game's frame does not fill the window, a touch
// that begins beside it, in the bars, is not the game's.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/layer.h"

union SDL_Event;

namespace engine::sdl {

struct HostEvent {
    enum class Kind {
        touches_began,
        touches_moved,
        touches_ended,
        touches_cancelled,
        back,
        pause,
        resume,
        resized,  // the window changed size: ask it for its drawable again
        mute,     // M: sound off if on, on if off
        quit,
    };
    Kind kind;
    TouchSet touches;  // the touch events only
};

class InputMapper {
public:
    static constexpr int mouse_touch_id = 0;

    // The window in points (what mouse events count in) and its drawable in
    // pixels (what the GL view and touches count in).
    void set_sizes(int window_width, int window_height, int drawable_width, int drawable_height);
    // Where the game's frame is drawn in the drawable (pixels, origin top
    // left): a touch that begins outside it is ignored, its moves and its end
    // too; one that began on it is followed wherever it goes. Until this is
    // called every touch counts.
    void set_picture(PixelRect picture) { picture_ = picture; }

    // The game's events for one SDL event (often none).
    std::vector<HostEvent> translate(const SDL_Event& event);

    bool paused() const { return paused_; }
    bool mouse_down() const { return mouse_down_; }
    std::size_t fingers_down() const { return fingers_.size(); }

private:
    Point mouse_to_view(int x, int y) const;
    Point finger_to_view(float x, float y) const;
    bool on_picture(Point view) const;
    int touch_id_for(std::int64_t finger, bool make);

    int window_w_ = 1024, window_h_ = 768;
    int drawable_w_ = 1024, drawable_h_ = 768;
    std::optional<PixelRect> picture_;
    bool mouse_down_ = false;
    bool paused_ = false;
    struct Finger {
        std::int64_t sdl_id;
        int touch_id;
    };
    std::vector<Finger> fingers_;
};

}  // namespace engine::sdl
