/*
 * Keeps the tree of nodes: a node owns its children, sorted by z-order, and points back to its
 * parent. Each node's transform is chained with those of its ancestors, by walking up the parents
 * for hit tests and by passing the product down through visit for drawing. Timers and actions are
 * held by the director's managers under the node's address, so the destructor has to remove them.
 */
#include "engine/node.h"

#include <algorithm>

#include "engine/actions.h"
#include "engine/director.h"

namespace engine {

namespace {
std::size_t live_nodes = 0;
}

Node::Node() { ++live_nodes; }

std::size_t Node::live_count() { return live_nodes; }

Node::~Node() {
    --live_nodes;
    // Timers and actions die with their node; nothing of it runs again.
    Director& d = director();
    d.action_manager().remove_all(*this);
    d.scheduler().unschedule_all(this);
}

Affine Node::node_to_parent() const {
    // Applied from right to left: anchor, scale, position. With width 100, anchor 0.5, scale 2 and
    // x 300, the left edge goes from 0 to -50, to -100, to 200.
    return Affine::translate(position_.x, position_.y) * Affine::scale(scale_x_, scale_y_) *
           Affine::translate(-anchor_.x * content_size_.width, -anchor_.y * content_size_.height);
}

Affine Node::node_to_world() const {
    Affine t = node_to_parent();
    for (const Node* p = parent_; p; p = p->parent_) t = p->node_to_parent() * t;
    return t;
}

Point Node::to_node_space(Point world) const { return node_to_world().inverse().apply(world); }

Rect Node::bounding_box() const {
    const Affine t = node_to_parent();
    const Point a = t.apply({0, 0});
    const Point b = t.apply({content_size_.width, content_size_.height});
    // A negative scale swaps the corners; min and max keep the size from going negative. Two
    // corners are enough because node_to_parent has no rotation.
    const float x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
    const float y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
    return {{x0, y0}, {x1 - x0, y1 - y0}};
}

void Node::insert_child(std::unique_ptr<Node> child, int z, int tag) {
    child->parent_ = this;
    child->z_order_ = z;
    // Adding a child with no_tag keeps the tag it already has.
    if (tag != no_tag) child->tag_ = tag;
    // After every child of the same or a lower z-order: ties keep the order added.
    auto at = std::upper_bound(children_.begin(), children_.end(), z,
                               [](int zz, const std::unique_ptr<Node>& c) { return zz < c->z_order_; });
    children_.insert(at, std::move(child));
}

Node* Node::child_by_tag(int tag) const {
    for (const auto& c : children_)
        if (c->tag_ == tag) return c.get();
    return nullptr;
}

void Node::run_action(std::unique_ptr<Action> action) {
    if (action) director().action_manager().add(*this, std::move(action));
}

void Node::stop_all_actions() { director().action_manager().remove_all(*this); }

std::size_t Node::running_action_count() const { return director().action_manager().count(*this); }

void Node::visit(DrawList& list, const Affine& parent_world) const {
    if (!visible_) return;
    const Affine world = parent_world * node_to_parent();
    std::size_t i = 0;
    // Relies on the z-order sort: this loop stops at the first child that is not negative, the
    // node draws itself over those behind it, and the last loop carries on from the same i.
    for (; i < children_.size() && children_[i]->z_order_ < 0; ++i) children_[i]->visit(list, world);
    draw(list, world);
    for (; i < children_.size(); ++i) children_[i]->visit(list, world);
}

}  // namespace engine
