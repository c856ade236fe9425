#pragma once
// Plain value types of the 2D engine: points, sizes, rectangles and colours.
// Coordinates are floats in the design frame (origin bottom left) unless said otherwise.

#include <cstdint>

namespace engine {

struct Point {
    float x = 0.0f;
    float y = 0.0f;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    float width = 0.0f;
    float height = 0.0f;
    friend bool operator==(const Size&, const Size&) = default;
};

struct Rect {
    Point origin;  // bottom-left corner
    Size size;

    float min_x() const { return origin.x; }
    float min_y() const { return origin.y; }
    float max_x() const { return origin.x + size.width; }
    float max_y() const { return origin.y + size.height; }
    Point centre() const { return {origin.x + size.width * 0.5f, origin.y + size.height * 0.5f}; }

    // Edges count as inside. A NaN point is never inside.
    bool contains(Point p) const {
        return p.x >= min_x() && p.x <= max_x() && p.y >= min_y() && p.y <= max_y();
    }
    // Rectangles that touch along an edge overlap.
    bool intersects(const Rect& o) const {
        return !(max_x() < o.min_x() || o.max_x() < min_x() || max_y() < o.min_y() || o.max_y() < min_y());
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// A rectangle of whole pixels on a surface, counted from its top-left corner
// (as view pixels are): where a picture lies on the screen.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    // Edges count as inside. A NaN point is never inside.
    bool contains(Point p) const {
        return p.x >= static_cast<float>(x) && p.x <= static_cast<float>(x + width) && p.y >= static_cast<float>(y) &&
               p.y <= static_cast<float>(y + height);
    }
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

struct Color3B {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    friend bool operator==(const Color3B&, const Color3B&) = default;
};

struct Color4F {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;
};

}  // namespace engine
