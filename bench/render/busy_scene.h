#pragma once
// The busy scene every render benchmark draws: two full-window pictures, 60
// sprites of 40 x 40 to 300 x 400, 4 labels, 3 particle systems of 100
// particles and one 50 x 50 waves mesh over an 836 x 768 picture, in the
// 1024 x 768 design frame. Its pictures are made once into a temporary folder.

#include <memory>
#include <string>
#include <vector>

#include "engine/draw_list.h"
#include "engine/layer.h"
#include "engine/services.h"

namespace bench_render {

constexpr int frame_width = 1024;
constexpr int frame_height = 768;

// Writes the scene's pictures (once per process) and returns the content folder.
const std::string& busy_content();

// The scene, built on the running director with the busy content as the content root.
std::unique_ptr<engine::Scene> busy_scene();

// Steps the director until every particle system is full.
void warm_up();

// The pixels of a texture in a draw list: engine-made ones carry them, pictures are decoded.
engine::Image pixels_of(const engine::Texture& texture);

// A copy of a draw list, so the other programs draw exactly the same triangles.
struct Snapshot {
    std::vector<engine::Vertex> vertices;
    std::vector<std::uint16_t> indices;
    std::vector<engine::DrawCommand> commands;
};
Snapshot snapshot(const engine::DrawList& list);

// What a careful hand-written program does with the same triangles, worked
// out once from the snapshot (the savings our renderer makes every frame):
// the opaque pictures at the bottom drawn without blending, the background
// drawn only around the biggest opaque picture over it, and pictures drawn as
// they are (white, fully opaque vertices) without the colour multiply.
struct BestPlan {
    std::vector<bool> unblended;  // by command
    std::vector<bool> plain;      // by command
    // The background (command 0, a whole opaque picture at its own size) in
    // the pieces that show, in design units; empty: drawn whole.
    struct Piece {
        float x0, y0, x1, y1;  // design frame, y up
        float u0, v0, u1, v1;  // its own texture's
    };
    std::vector<Piece> background;
};
BestPlan best_plan(const Snapshot& scene);

// Pixels the snapshot's triangles cover, counted with overlaps (in full frames).
double painted_frames(const Snapshot& scene);

// How many pixels of two frames of the same size differ (-1: not the same size).
long long differing_pixels(const engine::Image& a, const engine::Image& b);

}  // namespace bench_render
