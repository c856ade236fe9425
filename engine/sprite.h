#pragma once
// A picture on screen. Its content size is the picture's size in pixels.

#include <memory>
#include <string>

#include "engine/node.h"
#include "engine/texture_cache.h"

namespace engine {

// Whether a box of `size` in node space, mapped by `world`, can be seen in the design frame.
bool on_screen(const Affine& world, Size size);

// Appends a picture's quad, `size` in node space mapped by `world`; nothing if it lies off screen.
void draw_picture(DrawList& list, const Texture* texture, const Affine& world, Size size, Color3B colour,
                  std::uint8_t opacity);

// Appends a picture under a waves grid, with as few vertices as give the
// picture: one quad per row (or column) when it waves along one axis, an
// indexed mesh of each grid point once when it waves both ways.
void draw_waves(DrawList& list, const Texture* texture, const Affine& world, Size size, const WavesGrid& grid,
                Color3B colour, std::uint8_t opacity);
// The same picture as two triangles for every cell of the grid, each corner
// worked out once per triangle: what draw_waves must match, and its form for
// grids with more points than 16-bit indices reach.
void draw_waves_cells(DrawList& list, const Texture* texture, const Affine& world, Size size, const WavesGrid& grid,
                      Color3B colour, std::uint8_t opacity);

class Sprite : public Node {
public:
    // Never null: a picture that cannot be read gives the engine's stand-in.
    static std::unique_ptr<Sprite> create(const std::string& picture);

    // Swaps the picture; place, scale and box stay as they are.
    void set_texture(const std::string& picture);
    // Shows another picture and takes its size (a frame of an animation).
    void set_frame(const Texture* texture);
    const Texture* texture() const { return texture_; }

protected:
    explicit Sprite(const Texture* texture);
    void draw(DrawList& list, const Affine& world) const override;

private:
    TextureRef texture_;
};

}  // namespace engine
