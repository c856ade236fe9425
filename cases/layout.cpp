/*
 * Turns the window size into layout factors and design positions into window points. take_layout()
 * has to run before the other methods, because until then both scale factors are 0.
 */
#include "cases/layout.h"

#include "engine/director.h"

namespace cases {

void design_layout::take_layout() {
    win_size = engine::director().win_size();
    scale_x = win_size.width * one_1024th;
    scale_y = win_size.height / design_height;
}

engine::Point design_layout::to_screen(engine::Point p) const {
    return {p.x * win_size.width / design_width, p.y * win_size.height / design_height};
}

float design_layout::uniform_scale(double factor) const {
    const double u = (static_cast<double>(scale_x) + static_cast<double>(scale_y)) * 0.5;
    return static_cast<float>(u * factor);
}

}  // namespace cases
