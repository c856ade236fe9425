#pragma once
// The output view: the surface the host draws on and how the design frame is
// laid over it, one for the process (GLView::shared()). A host sets its fit,
// and turns points between its view and the design frame through it.

#include "engine/geometry.h"

namespace engine {

// The output view: the surface size in pixels and the design frame over it.
class GLView {
public:
    // How the design frame is laid on the surface.
    enum class Fit {
        // Over the whole surface, each axis scaled on its own: no bars, no
        // crop, the shape not kept. The default, and what the phone's app
        // does: its view decides there.
        stretch,
        // Whole, at its own shape, as large as the surface allows and centred
        // on it: bars on two sides where the surface is wider or taller.
        letterbox,
    };

    static GLView& shared();

    void set_frame_size(float width, float height);
    Size frame_size() const { return frame_; }
    // The scenes always see this size, whatever the surface and the fit.
    void set_design_resolution(float width, float height);
    Size design_size() const { return design_.width > 0 ? design_ : frame_; }
    void set_fit(Fit fit) { fit_ = fit; }
    Fit fit() const { return fit_; }
    // Where the design frame is drawn, in whole view pixels (origin top left):
    // the whole surface when stretched; letterboxed, the largest rectangle of
    // the design's shape that fits, centred (the bars share what is left).
    PixelRect picture() const;
    // Whether a view point lies on the picture, not in the bars (edges count).
    bool on_picture(Point view) const { return picture().contains(view); }
    // View pixels (origin top left) to the design frame (origin bottom left),
    // through the picture: a point in the bars lies outside 0 to the design size.
    Point view_to_design(Point view) const;
    // Design frame to view pixels (origin top left); the inverse of the above.
    Point design_to_view(Point design) const;
    // Back to a 1024 x 768 surface, no design resolution, stretched.
    void reset();

private:
    // The picture's corner and its scale from the design frame to view pixels.
    struct Placement {
        float x, y, sx, sy;
    };
    Placement placement() const;

    Size frame_{1024, 768};
    Size design_;
    Fit fit_ = Fit::stretch;
};

}  // namespace engine
