#pragma once
// The node tree: every sprite, label, menu, layer and scene is a node.
// A node is placed by its centre (its anchor) in its parent's space, scaled on
// each axis, and owns its children. Children draw in z-order, ties in the
// order they were added.

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "engine/geometry.h"
#include "engine/transform.h"

namespace engine {

class Action;
class DrawList;

// Parameters and progress of a waves grid effect running on a node; the
// renderer draws such a node as a mesh instead of a quad.
struct WavesGrid {
    int columns = 1;
    int rows = 1;
    int waves = 1;
    float amplitude = 0.0f;
    bool horizontal = false;
    bool vertical = false;
    float time = 0.0f;  // seconds since the effect started
    float duration = 0.0f;
};

class Node {
public:
    static constexpr int no_tag = -1;

    Node();
    virtual ~Node();
    // Nodes alive in the process (leak checks in tests).
    static std::size_t live_count();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // --- place ---
    void set_position(Point p) { position_ = p; }
    void set_position(float x, float y) { position_ = {x, y}; }
    Point position() const { return position_; }

    void set_scale(float s) { scale_x_ = scale_y_ = s; }
    void set_scale(float sx, float sy) { scale_x_ = sx; scale_y_ = sy; }
    void set_scale_x(float s) { scale_x_ = s; }
    void set_scale_y(float s) { scale_y_ = s; }
    float scale_x() const { return scale_x_; }
    float scale_y() const { return scale_y_; }

    void set_visible(bool v) { visible_ = v; }
    bool visible() const { return visible_; }

    void set_opacity(std::uint8_t o) { opacity_ = o; }
    std::uint8_t opacity() const { return opacity_; }

    void set_color(Color3B c) { color_ = c; }
    Color3B color() const { return color_; }

    void set_tag(int tag) { tag_ = tag; }
    int tag() const { return tag_; }
    int z_order() const { return z_order_; }

    Size content_size() const { return content_size_; }
    void set_content_size(Size s) { content_size_ = s; }

    // (0.5, 0.5) for most nodes; layers, scenes and menus sit by their corner.
    Point anchor() const { return anchor_; }
    void set_anchor(Point a) { anchor_ = a; }

    // The content size times the scale, around the position, in the parent's
    // space. Visibility and opacity do not change it.
    Rect bounding_box() const;

    // Node space to parent space, and to the space of the tree's root.
    Affine node_to_parent() const;
    Affine node_to_world() const;
    Point to_node_space(Point world) const;

    // --- tree ---
    // Adds a child at z-order `z`; returns it (the tree keeps ownership). A null child is ignored.
    template <class T>
    T* add_child(std::unique_ptr<T> child, int z = 0, int tag = no_tag) {
        T* raw = child.get();
        if (raw) insert_child(std::unique_ptr<Node>(child.release()), z, tag);
        return raw;
    }
    Node* parent() const { return parent_; }
    std::size_t child_count() const { return children_.size(); }
    Node* child_at(std::size_t i) const { return children_[i].get(); }
    Node* child_by_tag(int tag) const;
    template <class F>
    void for_each_child(F&& f) const {
        for (const auto& c : children_) f(*c);
    }

    // --- actions ---
    // Starts an action on this node now; it is first stepped at the next frame.
    void run_action(std::unique_ptr<Action> action);
    // Stops every action of this node; values stay where they are. Safe from a call-back.
    void stop_all_actions();
    std::size_t running_action_count() const;

    // --- grid effect ---
    WavesGrid* grid() { return grid_ ? &*grid_ : nullptr; }
    const WavesGrid* grid() const { return grid_ ? &*grid_ : nullptr; }
    void set_grid(std::optional<WavesGrid> g) { grid_ = g; }

    // --- drawing ---
    // Appends this node and its visible children to the list.
    void visit(DrawList& list, const Affine& parent_world) const;

protected:
    // What this node itself draws, in world space `world` (its own node space mapped to the frame).
    virtual void draw(DrawList&, const Affine& /*world*/) const {}

private:
    void insert_child(std::unique_ptr<Node> child, int z, int tag);

    Point position_;
    float scale_x_ = 1.0f;
    float scale_y_ = 1.0f;
    bool visible_ = true;
    std::uint8_t opacity_ = 255;
    Color3B color_;
    int tag_ = no_tag;
    int z_order_ = 0;
    Size content_size_;
    Point anchor_{0.5f, 0.5f};
    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;  // in draw order
    std::optional<WavesGrid> grid_;
};

}  // namespace engine
