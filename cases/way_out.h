#pragma once
// Where a case goes when the player leaves it (its level button, the Back
// key): the scene the front end installs at launch, level selection. The
// cases only ask for it, so they never name the front end.

#include <memory>

#include "engine/layer.h"

namespace cases {

using SceneFactory = std::unique_ptr<engine::Scene> (*)();

// Installs the way out of every case (null: none).
void set_way_out(SceneFactory factory);
// A new scene for a leaving case to go to; null, with a log line, while no
// way out is installed (the case then stays).
std::unique_ptr<engine::Scene> way_out_scene();

}  // namespace cases
