/*
 * Checks rectangle containment and overlap, then how a node's size, position, scale and parent
 * become a box and a transform. A rectangle is an origin plus a size, with its edges counted as
 * inside, and a node's position is the centre of its box. A box is given in the space of the
 * node's parent, so reaching world space takes the parent's transform as well.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/headless/harness.h"
#include "engine/layer.h"
#include "engine/node.h"

using engine::Node;
using engine::Point;
using engine::Rect;
using engine::Size;

// Comparisons with NaN are false, so a check that only rejects points beyond an edge would let NaN
// in; the NaN row guards against that.
TEST(Geometry, ContainsCountsEdgesAndRefusesNaN) {
    // Spans x 10 to 110 and y 20 to 70, which makes {110, 70} the far corner.
    const Rect r{{10, 20}, {100, 50}};
    struct Case {
        Point p;
        bool inside;
    } cases[] = {
        {{10, 20}, true},    {{110, 70}, true},  {{60, 45}, true},     {{9.99f, 45}, false},
        {{60, 70.01f}, false}, {{std::nanf(""), 45}, false}, {{1e30f, 1e30f}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(r.contains(c.p), c.inside) << c.p.x << "," << c.p.y;
}

TEST(Geometry, RectsOverlapWhenTheyShareAnyPointEdgesIncluded) {
    const Rect a{{0, 0}, {10, 10}};
    EXPECT_TRUE(a.intersects({{5, 5}, {10, 10}}));
    EXPECT_TRUE(a.intersects({{10, 0}, {5, 5}}));  // touching edge
    EXPECT_FALSE(a.intersects({{10.5f, 0}, {5, 5}}));
    // The second rectangle's top is at -6 + 5 = -1, one unit short of the edge.
    EXPECT_FALSE(a.intersects({{0, -6}, {5, 5}}));
    EXPECT_TRUE(a.intersects({{2, 2}, {1, 1}}));  // inside
}

TEST(Node, BoxIsContentTimesScaleAroundTheCentreWhateverVisibilityAndOpacity) {
    engine::headless::Harness h;
    Node n;
    n.set_content_size({100, 40});
    n.set_position(200, 300);
    n.set_scale(2.0f, 0.5f);
    // Width 100 * 2 = 200 and height 40 * 0.5 = 20; half of each taken from 200,300 gives the
    // corner 100,290.
    const Rect expected{{100, 290}, {200, 20}};
    EXPECT_EQ(n.bounding_box(), expected);
    n.set_visible(false);
    n.set_opacity(0);
    EXPECT_EQ(n.bounding_box(), expected);
    EXPECT_TRUE(n.bounding_box().contains({299, 309}));

    // Parked far away: no touch in the frame reaches it.
    n.set_position(20000, 20000);
    for (float x = 0; x <= 1024; x += 64)
        for (float y = 0; y <= 768; y += 64) EXPECT_FALSE(n.bounding_box().contains({x, y}));
}

TEST(Node, ChildrenDrawByZOrderThenTheOrderAdded) {
    engine::headless::Harness h;
    Node root;
    auto add = [&](int z, int tag) { root.add_child(std::make_unique<Node>(), z, tag); };
    add(0, 1);
    add(9, 2);
    add(0, 3);
    add(-1, 4);
    add(9, 5);
    add(0, 6);
    std::vector<int> order;
    root.for_each_child([&](Node& c) { order.push_back(c.tag()); });
    // Tag 4 has z -1, tags 1, 3 and 6 have z 0, and tags 2 and 5 have z 9; equal z keeps the order
    // of adding.
    EXPECT_EQ(order, (std::vector<int>{4, 1, 3, 6, 2, 5}));
    EXPECT_EQ(root.child_by_tag(3)->z_order(), 0);
    EXPECT_EQ(root.child_by_tag(3)->parent(), &root);
    EXPECT_EQ(root.add_child(std::unique_ptr<Node>()), nullptr);  // a null child is ignored
    EXPECT_EQ(root.child_count(), 6u);
}

TEST(Node, ChildBoxesLiveInTheParentsSpace) {
    engine::headless::Harness h;
    Node parent;
    parent.set_content_size({200, 100});
    parent.set_position(500, 400);
    parent.set_scale(2.0f);
    Node* child = parent.add_child(std::make_unique<Node>());
    child->set_content_size({10, 10});
    child->set_position(0, 0);  // the parent's bottom-left corner
    // Still 10 x 10: the parent's scale of 2 does not show in the child's own box.
    EXPECT_EQ(child->bounding_box(), (Rect{{-5, -5}, {10, 10}}));
    // The parent covers 400 x 200 around 500,400, so its bottom-left corner, where the child is
    // centred, lies at 300,300.
    const Point world = child->node_to_world().apply({5, 5});  // the child's centre
    EXPECT_FLOAT_EQ(world.x, 500 - 200);
    EXPECT_FLOAT_EQ(world.y, 400 - 100);
    const Point back = child->to_node_space(world);
    EXPECT_NEAR(back.x, 5, 1e-4);
    EXPECT_NEAR(back.y, 5, 1e-4);
}
