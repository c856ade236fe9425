/*
 * Fills a case snapshot and answers questions about it. A skeleton copies its object arrays in
 * through show_objects(), a case appends its own sprites and counters by name, and readers look
 * them up by a linear scan in which the first match wins. A full table drops further entries with
 * a log line, so such a name reads as absent.
 */
#include "cases/case_view.h"

#include <algorithm>

#include "cases/layout.h"
#include "engine/log.h"

namespace cases {

bool in_frame(const engine::Node* node) {
    return node && node->bounding_box().intersects({{0, 0}, {design_width, design_height}});
}

bool case_view::all_found() const { return next_unfound() == 0; }

int case_view::next_unfound() const {
    // A touched object counts as found even in flight. With no objects the loop is skipped and
    // all_found() is true.
    for (int k = 1; k <= object_count; ++k)
        if (found_state[k - 1] == 0) return k;
    return 0;
}

void case_view::show_objects(int count, int stored, engine::Sprite* const hidden[], engine::Sprite* const icons[],
                             const int found[]) {
    // stored is brought within 0 to 6 first because it is then the upper bound for count, and
    // clamp needs that bound not below 0. With count 9 and stored 8, both end at 6.
    stored = std::clamp(stored, 0, max_objects);
    object_count = std::clamp(count, 0, stored);
    for (int k = 0; k < stored; ++k) {
        hidden_objects[k] = hidden[k];
        panel_icons[k] = icons[k];
        found_state[k] = found[k];
    }
}

const engine::Node* case_view::own(std::string_view role) const {
    for (int i = 0; i < own_size_; ++i)
        if (role == own_[i].role) return own_[i].node;
    return nullptr;
}

const engine::Sprite* case_view::own_sprite(std::string_view role) const {
    return dynamic_cast<const engine::Sprite*>(own(role));
}

const engine::Label* case_view::own_label(std::string_view role) const {
    return dynamic_cast<const engine::Label*>(own(role));
}

int case_view::count(std::string_view name, int otherwise) const {
    for (int i = 0; i < counts_size_; ++i)
        if (name == counts_[i].name) return counts_[i].value;
    return otherwise;
}

void case_view::add_own(const char* role, const engine::Node* node) {
    if (own_size_ == max_own) {
        engine::log("case view: no room for the case's own sprite %s", role);
        return;
    }
    own_[own_size_++] = {role, node};
}

void case_view::add_count(const char* name, int value) {
    if (counts_size_ == max_own) {
        engine::log("case view: no room for the case's own counter %s", name);
        return;
    }
    counts_[counts_size_++] = {name, value};
}

}  // namespace cases
