/*
 * Turns each SDL event into the host events it means, often none, and keeps just enough state
 * between calls to do so. Positions are first brought to drawable pixels using the sizes given by
 * set_sizes. A press or finger that begins on the picture is remembered, in mouse_down_ or
 * fingers_, and its later moves and its end are reported only because of that memory. paused_ does
 * the same for the window, so pause and resume alternate.
 */
#include "engine/sdl/sdl_input.h"

#include <SDL.h>

#include <algorithm>

namespace engine::sdl {

// Each pair is taken only when both its numbers are positive, so the window size that
// mouse_to_view divides by is never zero.
void InputMapper::set_sizes(int window_width, int window_height, int drawable_width, int drawable_height) {
    // A minimised window may report nothing; keep the last real size then.
    if (window_width > 0 && window_height > 0) {
        window_w_ = window_width;
        window_h_ = window_height;
    }
    if (drawable_width > 0 && drawable_height > 0) {
        drawable_w_ = drawable_width;
        drawable_h_ = drawable_height;
    }
}

// Scales points to pixels: in a window 1000 wide with a drawable 2000 wide, x 100 becomes 200.
Point InputMapper::mouse_to_view(int x, int y) const {
    return {static_cast<float>(x) * static_cast<float>(drawable_w_) / static_cast<float>(window_w_),
            static_cast<float>(y) * static_cast<float>(drawable_h_) / static_cast<float>(window_h_)};
}

// SDL gives finger positions as fractions of the window, so the drawable alone is needed: x 0.5 of
// 1024 pixels is 512.
Point InputMapper::finger_to_view(float x, float y) const {
    return {x * static_cast<float>(drawable_w_), y * static_cast<float>(drawable_h_)};
}

bool InputMapper::on_picture(Point view) const { return !picture_ || picture_->contains(view); }

// Only a finger going down passes make. For a move or an end, -1 means the finger's start was not
// taken, and the caller drops the event.
int InputMapper::touch_id_for(std::int64_t finger, bool make) {
    for (const Finger& f : fingers_)
        if (f.sdl_id == finger) return f.touch_id;
    if (!make) return -1;
    // The lowest id not in use, from 1 (0 is the mouse).
    int id = 1;
    while (std::any_of(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.touch_id == id; })) ++id;
    // With ids 1 and 3 held, the search stops at 2, so a lifted finger's id is used again.
    fingers_.push_back({finger, id});
    return id;
}

std::vector<HostEvent> InputMapper::translate(const SDL_Event& e) {
    using K = HostEvent::Kind;
    std::vector<HostEvent> out;
    auto touch = [&](K kind, int id, Point view) { out.push_back({kind, {Touch{id, view}}}); };

    switch (e.type) {
        case SDL_QUIT: out.push_back({K::quit, {}}); break;

        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE: out.push_back({K::quit, {}}); break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED: out.push_back({K::resized, {}}); break;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    // Minimising and hiding may both be reported for one action; only the first
                    // gives a pause.
                    if (!paused_) {
                        paused_ = true;
                        out.push_back({K::pause, {}});
                    }
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    // A window shown for the first time gives no resume, because nothing had
                    // paused it.
                    if (paused_) {
                        paused_ = false;
                        out.push_back({K::resume, {}});
                    }
                    break;
                default: break;
            }
            break;

        case SDL_KEYDOWN:
            // A held key repeats; without this, holding M would switch the sound on and off over
            // and over.
            if (e.key.repeat != 0) break;
            if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_BACKSPACE ||
                e.key.keysym.sym == SDLK_AC_BACK)
                out.push_back({K::back, {}});
            else if (e.key.keysym.sym == SDLK_m) out.push_back({K::mute, {}});
            break;

        // The mouse, unless SDL made the event up from a finger (fingers come on their own).
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && !mouse_down_) {
                const Point at = mouse_to_view(e.button.x, e.button.y);
                // Leaving before mouse_down_ is set is what makes the rest of this press, its
                // motion and release, go unreported.
                if (!on_picture(at)) break;
                mouse_down_ = true;
                touch(K::touches_began, mouse_touch_id, at);
            }
            break;
        case SDL_MOUSEMOTION:
            // The picture is not asked about here: a drag that began on it goes on into the bars.
            if (e.motion.which != SDL_TOUCH_MOUSEID && mouse_down_)
                touch(K::touches_moved, mouse_touch_id, mouse_to_view(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && mouse_down_) {
                mouse_down_ = false;
                touch(K::touches_ended, mouse_touch_id, mouse_to_view(e.button.x, e.button.y));
            }
            break;

        case SDL_FINGERDOWN: {
            const Point at = finger_to_view(e.tfinger.x, e.tfinger.y);
            // The finger gets no id here, so its motion and its lift find -1 and are dropped.
            if (!on_picture(at)) break;
            touch(K::touches_began, touch_id_for(e.tfinger.fingerId, true), at);
            break;
        }
        case SDL_FINGERMOTION: {
            const int id = touch_id_for(e.tfinger.fingerId, false);
            if (id >= 0) touch(K::touches_moved, id, finger_to_view(e.tfinger.x, e.tfinger.y));
            break;
        }
        case SDL_FINGERUP: {
            const int id = touch_id_for(e.tfinger.fingerId, false);
            if (id >= 0) {
                // The end is reported before the entry goes; once erased, the id is free for the
                // next finger.
                touch(K::touches_ended, id, finger_to_view(e.tfinger.x, e.tfinger.y));
                fingers_.erase(
                    std::remove_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.touch_id == id; }),
                    fingers_.end());
            }
            break;
        }
        default: break;
    }
    return out;
}

}  // namespace engine::sdl
