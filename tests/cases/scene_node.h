#pragma once
// The few tests that stage a layout the content does not have (two objects on
// one spot, a wider evidence picture) move a sprite the case shows: they find
// it in the scene's tree, which holds its nodes for anyone to change, rather
// than through the case's fields.

#include "engine/node.h"

namespace case_tests {

// The node `shown` as the tree under `root` holds it; null if it is not there.
inline engine::Node* in_tree(const engine::Node& root, const engine::Node* shown) {
    for (std::size_t i = 0; i < root.child_count(); ++i) {
        engine::Node* child = root.child_at(i);
        if (child == shown) return child;
        if (engine::Node* deeper = in_tree(*child, shown)) return deeper;
    }
    return nullptr;
}

}  // namespace case_tests
