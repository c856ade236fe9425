#pragma once
// What the monkey knows of each kind of scene of the game: how to recognise
// it, which of its fields only move forward while it is on show, whether its
// failed banner is up, where a player would touch next, and any rule of its
// own. A case is known by its kind (its series' skeleton, or an episode of
// its own) and named by its number, so a new case of a known kind needs
// nothing here; a new kind is one more row in scene_kinds() (scenes.cpp).

#include <string>
#include <vector>

#include "cases/case_view.h"
#include "engine/geometry.h"
#include "engine/layer.h"

namespace monkey {

struct SceneKind {
    const char* name;  // "title", "level selection", or a kind of case: "series one", "the bomb", ...
    bool is_case;      // a case scene, named by its number ("case 7")
    bool (*matches)(const engine::Layer&);
    // Fields that never go back within one visit (a case's stage, its found states).
    std::vector<int> (*progress)(const engine::Layer&);
    // The case shows its failed banner.
    bool (*failed)(const engine::Layer&);
    // The nodes a player would touch next (an unfound object, the evidence, a
    // suspect; on level selection the way to card `goal`).
    std::vector<const engine::Node*> (*targets)(const engine::Layer&, int goal);
    // A rule of the scene's own that is broken, or "" when all hold.
    std::string (*rules)(const engine::Layer&);
    // Most aimed taps go for the targets: the scene needs many of them in a
    // row (paging to the last card, a case screen's steps) or against a
    // clock that fails it.
    bool hurried = false;
    // Where a player would let go at the end of a drag (the bomb's cut zones);
    // null or empty for anywhere.
    std::vector<const engine::Node*> (*drops)(const engine::Layer&) = nullptr;
    // The rules of its own read from a view of the case alone (`rules` reads
    // the running case's view through it), so a test can hand it a view in a
    // state the game would not reach; null for none.
    std::string (*view_rules)(const cases::case_view&) = nullptr;
};

// The series-two cases' own rules.
std::string series_two_view_rules(const cases::case_view& v);

// Every kind of scene of the game, the most particular first; the row of the
// running scene's layer, or null.
const std::vector<SceneKind>& scene_kinds();
const SceneKind* kind_of(const engine::Layer* layer);
// The scene's name in the monkey's reports: the kind's, or "case N" for a case.
std::string scene_name(const SceneKind& kind, const engine::Layer& layer);
// The case a case scene plays (its number); 0 for a front scene.
int case_number(const SceneKind& kind, const engine::Layer& layer);

// Cases with a scene behind their card, from the card table.
std::vector<int> built_cases();
// Card `card` opens its case now: built, and the case before it solved (or card 1).
bool card_opens_a_case(int card);

// The node's box in the frame (the tree's root space).
engine::Rect frame_box(const engine::Node& node);
// Visible with a box that meets the 1024 x 768 frame.
bool on_show(const engine::Node* node);

}  // namespace monkey
