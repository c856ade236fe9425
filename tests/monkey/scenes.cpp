#include "tests/monkey/scenes.h"

#include <algorithm>
#include <typeinfo>

#include "cases/catalogue.h"
#include "cases/series_one/case_level.h"
#include "cases/series_one/level1.h"
#include "cases/series_one/level4.h"
#include "cases/series_one/level2.h"
#include "cases/series_one/level3.h"
#include "cases/series_one/level5.h"
#include "cases/series_one/level6.h"
#include "cases/series_one/level7.h"
#include "cases/series_two/case_level.h"
#include "cases/series_two/level_8.h"
#include "cases/series_two/level_9.h"
#include "cases/series_two/level_10.h"
#include "cases/series_two/level_13.h"
#include "cases/series_two/level_14.h"
#include "cases/series_two/level_15.h"
#include "cases/series_two/level_16.h"
#include "cases/series_two/level_11.h"
#include "cases/series_two/level_12.h"
#include "cases/series_two/level_17.h"
#include "front/HelloWorld.h"
#include "front/levelselection.h"

namespace monkey {
namespace {

constexpr engine::Rect frame{{0, 0}, {1024, 768}};

template <class L>
bool is(const engine::Layer& layer) {
    return typeid(layer) == typeid(L);
}

std::vector<int> no_progress(const engine::Layer&) { return {}; }
bool never_failed(const engine::Layer&) { return false; }
std::string no_rules(const engine::Layer&) { return {}; }

// ------------------------------------------------------------ title

std::vector<const engine::Node*> title_targets(const engine::Layer& layer, int) {
    return {static_cast<const HelloWorld&>(layer).play_button};
}

SceneKind title() {
    return {"title", 0, &is<HelloWorld>, &no_progress, &never_failed, &title_targets, &no_rules};
}

// ------------------------------------------------------------ level selection

// The card on show when it is the goal, else the arrow toward the goal.
std::vector<const engine::Node*> selection_targets(const engine::Layer& layer, int goal) {
    const auto& s = static_cast<const levelselection&>(layer);
    if (s.card_index < 1 || s.card_index > 18 || goal < 1 || goal > 18) return {};
    if (goal == s.card_index) return {s.level_cards[s.card_index - 1]};
    return {goal < s.card_index ? s.previous_arrow : s.next_arrow};
}

bool in_frame(const engine::Node* node) { return node && frame_box(*node).intersects(frame); }

std::string selection_rules(const engine::Layer& layer) {
    const auto& s = static_cast<const levelselection&>(layer);
    if (s.card_index < 1 || s.card_index > 18) return "card_index " + std::to_string(s.card_index) + " outside 1 to 18";
    if (in_frame(s.previous_arrow) != (s.card_index > 1))
        return "previous arrow " + std::string(in_frame(s.previous_arrow) ? "on show" : "parked") + " at card " +
               std::to_string(s.card_index);
    if (in_frame(s.next_arrow) != (s.card_index < 18))
        return "next arrow " + std::string(in_frame(s.next_arrow) ? "on show" : "parked") + " at card " +
               std::to_string(s.card_index);
    return {};
}

SceneKind level_selection() {
    return {"level selection", 0, &is<levelselection>, &no_progress, &never_failed, &selection_targets,
            &selection_rules, true};
}

// ------------------------------------------------------------ series one

std::vector<int> series_one_progress(const engine::Layer& layer) {
    const auto& c = static_cast<const series_one::case_level&>(layer);
    std::vector<int> out{c.stage};
    out.insert(out.end(), std::begin(c.found_state), std::end(c.found_state));
    return out;
}

bool series_one_failed(const engine::Layer& layer) {
    return in_frame(static_cast<const series_one::case_level&>(layer).case_failed_banner);
}

// The objects still in the picture while none flies; then the case screen's
// sprite of the stage; at the end the level button.
std::vector<const engine::Node*> series_one_targets(const engine::Layer& layer, int) {
    const auto& c = static_cast<const series_one::case_level&>(layer);
    std::vector<const engine::Node*> out;
    if (in_frame(c.case_failed_banner) || in_frame(c.case_solved_banner)) {
        out.push_back(c.level_button);
        return out;
    }
    const auto* magnifier_case = dynamic_cast<const series_one::magnifier_case*>(&c);
    const auto* case3 = dynamic_cast<const level3*>(&c);
    switch (c.stage) {
        case 0:
            if (case3 && on_show(case3->body_button)) out.push_back(case3->body_button);
            if (c.found_index != 0) break;
            for (int k = 0; k < std::clamp(c.content().object_count, 0, series_one::max_objects); ++k)
                if (c.found_state[k] == 0 && on_show(c.hidden_objects[k])) out.push_back(c.hidden_objects[k]);
            break;
        case 1:
            if (magnifier_case) {
                out.push_back(magnifier_case->magnifier);
            } else if (case3) {  // the suspects answer at once
                out.push_back(c.suspect_one);
                out.push_back(c.suspect_two);
            } else {
                out.push_back(c.evidence);
            }
            break;
        case 2:
            out.push_back(c.suspect_one);
            out.push_back(c.suspect_two);
            break;
        case 4: out.push_back(c.arrest_button); break;
        default: break;
    }
    return out;
}

template <class L>
SceneKind series_one_case(const char* name, int number) {
    return {name, number, &is<L>, &series_one_progress, &series_one_failed, &series_one_targets, &no_rules, true};
}

// ------------------------------------------------------------ case 6, the bomb

std::vector<int> bomb_progress(const engine::Layer& layer) {
    const auto& c = static_cast<const level6&>(layer);
    std::vector<int> out = series_one_progress(layer);
    out.push_back(c.bomb_state);
    out.push_back(c.cut_count);
    return out;
}

// The bomb, then (the cutter follows any drag) nothing to tap while the panel
// is open; once the episode is over, the series' own.
std::vector<const engine::Node*> bomb_targets(const engine::Layer& layer, int goal) {
    const auto& c = static_cast<const level6&>(layer);
    if (c.bomb_state == level6::bomb_hidden) return {c.bomb};
    if (c.bomb_state != level6::bomb_over) return {};
    return series_one_targets(layer, goal);
}

// The safe wires' zones while the panel is open (the red one is found by chance).
std::vector<const engine::Node*> bomb_drops(const engine::Layer& layer) {
    const auto& c = static_cast<const level6&>(layer);
    if (c.bomb_state != level6::bomb_cutting) return {};
    return {c.blue_cut_zone, c.green_cut_zone};
}

std::string bomb_rules(const engine::Layer& layer) {
    const auto& c = static_cast<const level6&>(layer);
    if (c.bomb_state < 0 || c.bomb_state > 3) return "bomb_state " + std::to_string(c.bomb_state);
    if (c.cut_count < 0 || c.cut_count > 2) return "cut_count " + std::to_string(c.cut_count);
    if (c.bomb_state != level6::bomb_over &&
        (c.stage != 0 || std::any_of(std::begin(c.found_state), std::end(c.found_state), [](int f) { return f != 0; })))
        return "the search moved before the bomb episode was over";
    if (c.exploded && in_frame(c.case_solved_banner)) return "solved banner after the explosion";
    return {};
}

SceneKind bomb_case() {
    return {"case 6",    6,    &is<level6>, &bomb_progress, &series_one_failed, &bomb_targets,
            &bomb_rules, true, &bomb_drops};
}

// ------------------------------------------------------------ case 7, the phone call

std::vector<const engine::Node*> call_targets(const engine::Layer& layer, int goal) {
    const auto& c = static_cast<const level7&>(layer);
    if (c.stage == 3 && !series_one_failed(layer)) return {c.call_button_one, c.call_button_two};
    return series_one_targets(layer, goal);
}

SceneKind call_case() {
    return {"case 7", 7, &is<level7>, &series_one_progress, &series_one_failed, &call_targets, &no_rules, true};
}

// ------------------------------------------------------------ series two

std::vector<int> series_two_progress(const engine::Layer& layer) {
    const auto& c = static_cast<const series_two::case_level&>(layer);
    std::vector<int> out(std::begin(c.found_state), std::end(c.found_state));
    out.insert(out.end(), {c.suspects_shown, c.suspect_chosen, c.suspect_one_picked, c.suspect_two_picked,
                           2 - c.hints_left, c.timed_out() ? 1 : 0, -static_cast<int>(c.remaining_time)});
    return out;
}

bool series_two_failed(const engine::Layer& layer) {
    return in_frame(static_cast<const series_two::case_level&>(layer).case_failed_banner);
}

// The objects still in the picture while none flies; then the case screen's
// sprite of the moment; at the end the level button.
std::vector<const engine::Node*> series_two_targets(const engine::Layer& layer, int) {
    const auto& c = static_cast<const series_two::case_level&>(layer);
    if (in_frame(c.case_failed_banner) || in_frame(c.case_solved_banner)) return {c.level_button};
    std::vector<const engine::Node*> out;
    if (c.found_state[0] != 2) {
        if (c.find_lock == 0)
            for (int k = 0; k < series_two::object_count; ++k)
                if (c.found_state[k] == 0 && on_show(c.hidden_objects[k])) out.push_back(c.hidden_objects[k]);
    } else if (c.suspects_shown == 0) {
        out.push_back(c.evidence);
    } else if (c.suspect_one_picked == 0 && c.suspect_two_picked == 0) {
        out.push_back(c.suspect_one);
        out.push_back(c.suspect_two);
    } else if (in_frame(c.arrest_button)) {
        out.push_back(c.arrest_button);
    }
    return out;
}

// After a time-out the case is over: no case screen, no verdict, no solution;
// and a time-out over a finished search fails nothing.
std::string series_two_rules(const engine::Layer& layer) {
    const auto& c = static_cast<const series_two::case_level&>(layer);
    if (in_frame(c.case_failed_banner) && in_frame(c.case_solved_banner)) return "both banners on show";
    if (c.timed_out()) {
        if (c.found_state[0] == 2) return "the case screen opened after the time-out";
        if (c.suspects_shown || c.suspect_chosen) return "a suspect answered after the time-out";
        if (in_frame(c.evidence)) return "the evidence board on show after the time-out";
        if (c.all_found()) return "the time-out failed a case whose five objects were found";
    }
    if (c.remaining_time < 0 && c.all_found() && in_frame(c.case_failed_banner) && !c.suspect_chosen)
        return "the failed banner over a search finished in time";
    return {};
}

template <class L>
SceneKind series_two_case(const char* name, int number) {
    return {name,          number, &is<L>, &series_two_progress, &series_two_failed, &series_two_targets,
            &series_two_rules, true};
}

// Cases 12 and 17: the magnifier in place of the evidence board.
std::vector<int> fingerprint_progress(const engine::Layer& layer) {
    std::vector<int> out = series_two_progress(layer);
    out.push_back(static_cast<const series_two::fingerprint_case&>(layer).magnifier_used);
    return out;
}

std::vector<const engine::Node*> fingerprint_targets(const engine::Layer& layer, int goal) {
    const auto& c = static_cast<const series_two::fingerprint_case&>(layer);
    if (c.found_state[0] != 2 || in_frame(c.case_failed_banner) || in_frame(c.case_solved_banner))
        return series_two_targets(layer, goal);
    if (c.magnifier_used == 0) return {c.magnifier};
    if (c.suspect_chosen == 0 && in_frame(c.suspect_one)) return {c.suspect_one, c.suspect_two};
    if (in_frame(c.arrest_button)) return {c.arrest_button};
    return {};
}

template <class L>
SceneKind fingerprint_case(const char* name, int number) {
    return {name, number, &is<L>, &fingerprint_progress, &series_two_failed, &fingerprint_targets, &series_two_rules,
            true};
}

}  // namespace

const std::vector<SceneKind>& scene_kinds() {
    static const std::vector<SceneKind> kinds = {
        title(),
        level_selection(),
        series_one_case<level1>("case 1", 1),
        series_one_case<level4>("case 4", 4),
        series_one_case<level2>("case 2", 2),
        series_one_case<level3>("case 3", 3),
        series_one_case<level5>("case 5", 5),
        bomb_case(),
        call_case(),
        series_two_case<level_8>("case 8", 8),
        series_two_case<level_9>("case 9", 9),
        series_two_case<level_10>("case 10", 10),
        series_two_case<level_11>("case 11", 11),
        fingerprint_case<level_12>("case 12", 12),
        series_two_case<level_13>("case 13", 13),
        series_two_case<level_14>("case 14", 14),
        series_two_case<level_15>("case 15", 15),
        series_two_case<level_16>("case 16", 16),
        fingerprint_case<level_17>("case 17", 17),
    };
    return kinds;
}

const SceneKind* kind_of(const engine::Layer* layer) {
    if (!layer) return nullptr;
    for (const SceneKind& k : scene_kinds())
        if (k.matches(*layer)) return &k;
    return nullptr;
}

std::vector<int> built_cases() {
    std::vector<int> out;
    for (int card = 1; card <= 17; ++card)
        if (const cases::CaseEntry* e = cases::case_for_card(card); e && e->scene) out.push_back(card);
    return out;
}

bool card_opens_a_case(int card) {
    const cases::CaseEntry* e = cases::case_for_card(card);
    return e && e->scene && (!e->opened_by || *e->opened_by == 1);
}

engine::Rect frame_box(const engine::Node& node) {
    const engine::Rect box = node.bounding_box();
    if (!node.parent()) return box;
    const engine::Affine to_world = node.parent()->node_to_world();
    const engine::Point a = to_world.apply(box.origin);
    const engine::Point b = to_world.apply({box.max_x(), box.max_y()});
    return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::abs(b.x - a.x), std::abs(b.y - a.y)}};
}

bool on_show(const engine::Node* node) {
    if (!node) return false;
    for (const engine::Node* n = node; n; n = n->parent())
        if (!n->visible()) return false;
    return frame_box(*node).intersects(frame);
}

}  // namespace monkey
