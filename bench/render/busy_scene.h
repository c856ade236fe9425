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

}  // namespace bench_render
