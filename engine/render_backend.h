#pragma once
// What the director needs of a renderer. The OpenGL ES renderer implements it;
// the headless harness runs without one.

#include "engine/draw_list.h"
#include "engine/geometry.h"

namespace engine {

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    // Draws one frame. `frame_width` x `frame_height` is the target in pixels;
    // the list is in the design frame, which is stretched over the whole target.
    virtual void render(const DrawList& list, float design_width, float design_height, int frame_width,
                        int frame_height) = 0;
    // Draws one frame into `picture`, a part of the target (whole pixels from
    // its top left), the design frame stretched over that part; the rest of
    // the target, the bars around it, is cleared. A backend that knows no
    // bars draws over the whole target.
    virtual void render_in(const DrawList& list, float design_width, float design_height, int frame_width,
                           int frame_height, PixelRect picture) {
        (void)picture;
        render(list, design_width, design_height, frame_width, frame_height);
    }

    // The steps taken after the GL context was lost and a new surface made.
    virtual void reinit_primitives() {}
    virtual void invalidate_state_cache() {}
    virtual void reload_shaders() {}
    virtual void reload_textures() {}
    virtual void reset_gl_state() {}
};

}  // namespace engine
