#pragma once
// Every running action, with the node it runs on. Actions started while the
// manager steps are first stepped at the next frame.

#include <memory>
#include <vector>

#include "engine/actions.h"

namespace engine {

class Node;

class ActionManager {
public:
    void add(Node& target, ActionPtr action);
    void remove_all(const Node& target);
    std::size_t count(const Node& target) const;
    std::size_t count() const;
    void update(float dt);
    void clear();

private:
    struct Entry {
        Node* target;
        ActionPtr action;
        bool removed = false;
    };
    void compact();
    std::vector<std::unique_ptr<Entry>> entries_;  // stable: actions keep a pointer to `removed`
    bool updating_ = false;
    bool dirty_ = false;
};

}  // namespace engine
