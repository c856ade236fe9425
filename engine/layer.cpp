/*
 * Builds layers and scenes as window-sized nodes, hands a finished layer over to a scene, and
 * finds it again by searching the scene's children.
 */
#include "engine/layer.h"

#include "engine/director.h"

namespace engine {

Point Touch::location() const { return director().convert_to_gl(view); }

Layer::Layer() {
    set_anchor({0, 0});
    // Read once, at construction: nothing here follows a later change of the window size.
    set_content_size(director().win_size());
}

Scene::Scene() {
    set_anchor({0, 0});
    set_content_size(director().win_size());
}

std::unique_ptr<Scene> Scene::create() { return std::unique_ptr<Scene>(new Scene()); }

std::unique_ptr<Scene> scene_holding(std::unique_ptr<Layer> layer) {
    if (!layer) return nullptr;
    auto scene = Scene::create();
    scene->add_child(std::move(layer));
    return scene;
}

Layer* Scene::layer() const {
    for (std::size_t i = 0; i < child_count(); ++i)
        if (auto* l = dynamic_cast<Layer*>(child_at(i))) return l;
    return nullptr;
}

}  // namespace engine
