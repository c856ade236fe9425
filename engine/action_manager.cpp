/*
 * Steps the running actions in the order they were added and drops those that finish or are
 * stopped. Removal has two stages: an entry is first marked, and the vector is compacted only
 * outside a pass, because a call-back inside step may add or stop actions while update walks the
 * vector by index.
 */
#include "engine/action_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/node.h"

namespace engine {

void ActionManager::add(Node& target, ActionPtr action) {
    auto entry = std::make_unique<Entry>(Entry{&target, std::move(action), false});
    // Bound before start, because a sequence or repeat passes the flag on to its inner actions
    // from its own start.
    entry->action->bind_stop_flag(&entry->removed);
    entry->action->start(target);
    entries_.push_back(std::move(entry));
}

void ActionManager::remove_all(const Node& target) {
    bool any = false;
    for (auto& e : entries_) {
        if (e->target == &target && !e->removed) {
            e->removed = true;
            any = true;
        }
    }
    if (!any) return;
    dirty_ = true;
    if (!updating_) compact();
}

std::size_t ActionManager::count(const Node& target) const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [&](const auto& e) {
        return e->target == &target && !e->removed;
    }));
}

std::size_t ActionManager::count() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->removed; }));
}

void ActionManager::update(float dt) {
    if (!std::isfinite(dt) || dt < 0.0f) dt = 0.0f;
    updating_ = true;
    // Actions started during this pass wait for the next frame.
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Refers to the heap entry, not the vector slot, so it stays valid when a call-back adds
        // an action and the vector reallocates.
        Entry& e = *entries_[i];
        if (e.removed) continue;
        // A fresh copy for each action, since step overwrites it with the time left over.
        double left = dt;
        if (e.action->step(left) && !e.removed) {
            e.removed = true;
            dirty_ = true;
        }
    }
    updating_ = false;
    if (dirty_) compact();
}

void ActionManager::compact() {
    std::erase_if(entries_, [](const auto& e) { return e->removed; });
    dirty_ = false;
}

void ActionManager::clear() {
    for (auto& e : entries_) e->removed = true;
    if (updating_) {
        dirty_ = true;
    } else {
        entries_.clear();
        dirty_ = false;
    }
}

}  // namespace engine
