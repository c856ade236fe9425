/*
 * Keeps one process-wide factory pointer: a later set_way_out replaces the earlier one, and
 * way_out_scene calls whichever is installed at that moment.
 */
#include "cases/way_out.h"

#include "engine/log.h"

namespace cases {
namespace {
SceneFactory way_out = nullptr;
}  // namespace

void set_way_out(SceneFactory factory) { way_out = factory; }

std::unique_ptr<engine::Scene> way_out_scene() {
    if (!way_out) {
        engine::log("a case was left with no way out installed; it stays");
        return nullptr;
    }
    return way_out();
}

}  // namespace cases
