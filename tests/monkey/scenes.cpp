/*
 * Gives the monkey one row of function pointers for each kind of scene, so it can play and check a
 * running layer without knowing its class. kind_of tries the rows in table order and returns the
 * first that matches. The row's functions then cast that same layer and read it, for a case
 * through a fresh case_view on every call. Nothing here changes the game or keeps state between
 * calls. Most of the casts are unchecked, so a row's functions may only be given a layer its own
 * matches has accepted.
 */
#include "tests/monkey/scenes.h"

#include <algorithm>
#include <typeinfo>

#include "cases/case_view.h"
#include "cases/catalogue.h"
#include "cases/progress.h"
#include "cases/series_one/case_level.h"
#include "cases/series_one/level6.h"
#include "cases/series_one/level7.h"
#include "cases/series_two/case_level.h"
#include "cases/series_two/fingerprint_case.h"
#include "front/HelloWorld.h"
#include "front/levelselection.h"

namespace monkey {
namespace {

// The visible area in root space. The tests below for being in view intersect a node's box with
// it, so a sprite parked outside counts as away even while its visible flag is set.
constexpr engine::Rect frame{{0, 0}, {1024, 768}};

// Compares the exact dynamic type, so a class derived from L does not match, unlike is_a below.
template <class L>
bool is(const engine::Layer& layer) {
    return typeid(layer) == typeid(L);
}

// A case of skeleton or episode L: a class made from it counts too.
template <class L>
bool is_a(const engine::Layer& layer) {
    // Casting a pointer rather than the reference makes a mismatch come back as null; a failed
    // reference cast would throw.
    return dynamic_cast<const L*>(&layer) != nullptr;
}

// These three fill the columns a scene has no use for, so the pointers can be called without a
// null test. An empty list or string means there is nothing to compare or report.
std::vector<int> no_progress(const engine::Layer&) { return {}; }
bool never_failed(const engine::Layer&) { return false; }
std::string no_rules(const engine::Layer&) { return {}; }

// ------------------------------------------------------------ title

std::vector<const engine::Node*> title_targets(const engine::Layer& layer, int) {
    // The cast is unchecked and holds because the title row matches HelloWorld exactly.
    return {static_cast<const HelloWorld&>(layer).play_button};
}

SceneKind title() { return {"title", false, &is<HelloWorld>, &no_progress, &never_failed, &title_targets, &no_rules}; }

// ------------------------------------------------------------ level selection

// The card on show when it is the goal, else the arrow toward the goal.
std::vector<const engine::Node*> selection_targets(const engine::Layer& layer, int goal) {
    const auto& s = static_cast<const levelselection&>(layer);
    const int cards = levelselection::card_count();
    // Keeps the level_cards index below in range. A card_index out of range yields no target here
    // and is reported by selection_rules instead; a goal of 0 also yields none.
    if (s.card_index < 1 || s.card_index > cards || goal < 1 || goal > cards) return {};
    if (goal == s.card_index) return {s.level_cards[s.card_index - 1]};
    // One arrow touch at a time: at card 3 with goal 5 this is the next arrow, with goal 1 the
    // previous one.
    return {goal < s.card_index ? s.previous_arrow : s.next_arrow};
}

// Looks at the box alone and ignores the visible flag, which on_show also checks. Null counts as
// out of the frame.
bool in_frame(const engine::Node* node) { return node && frame_box(*node).intersects(frame); }

std::string selection_rules(const engine::Layer& layer) {
    const auto& s = static_cast<const levelselection&>(layer);
    const int cards = levelselection::card_count();
    if (s.card_index < 1 || s.card_index > cards)
        return "card_index " + std::to_string(s.card_index) + " outside 1 to " + std::to_string(cards);
    // The comparison breaks both ways: an arrow in the frame at card 1 is wrong, and so is a
    // missing one at card 2.
    if (in_frame(s.previous_arrow) != (s.card_index > 1))
        return "previous arrow " + std::string(in_frame(s.previous_arrow) ? "on show" : "parked") + " at card " +
               std::to_string(s.card_index);
    if (in_frame(s.next_arrow) != (s.card_index < cards))
        return "next arrow " + std::string(in_frame(s.next_arrow) ? "on show" : "parked") + " at card " +
               std::to_string(s.card_index);
    return {};
}

// The last value sets hurried, since reaching a far card takes many arrow touches in a row.
SceneKind level_selection() {
    return {"level selection", false, &is<levelselection>, &no_progress, &never_failed, &selection_targets,
            &selection_rules,  true};
}

// ------------------------------------------------------------ the cases

// Every case is read through its view: what it shows and where it stands.
cases::case_view view_of(const engine::Layer& layer) { return static_cast<const cases::case_scene&>(layer).view(); }

// Failure is read from where the banner stands, not from a flag of the case.
bool case_failed(const engine::Layer& layer) { return in_frame(view_of(layer).case_failed_banner); }

// ------------------------------------------------------------ series one

std::vector<int> series_one_progress(const engine::Layer& layer) {
    // The stage comes first, then every slot of found_state, including those past object_count, so
    // the list keeps the same length and order throughout a visit.
    const cases::case_view v = view_of(layer);
    std::vector<int> out{v.stage};
    out.insert(out.end(), std::begin(v.found_state), std::end(v.found_state));
    return out;
}

// The objects still in the picture while none flies; then the case screen's
// sprite of the stage; at the end the level button.
std::vector<const engine::Node*> series_one_targets(const engine::Layer& layer, int) {
    const cases::case_view v = view_of(layer);
    std::vector<const engine::Node*> out;
    // Checked before the stage, because either banner ends the case at whatever stage it appeared
    // and only the level button is left to touch.
    if (in_frame(v.case_failed_banner) || in_frame(v.case_solved_banner)) {
        out.push_back(v.level_button);
        return out;
    }
    // Either node may be null, and stage 1 below chooses its branch by which one the case has.
    const engine::Node* magnifier = v.own("magnifier");
    const engine::Node* body_button = v.own("body_button");  // case 3: its suspects answer at once
    switch (v.stage) {
        case 0:
            // Offered before the objects_answer test, so the button remains a target while the
            // objects do not answer.
            if (on_show(body_button)) out.push_back(body_button);
            if (!v.objects_answer) break;
            for (int k = 0; k < v.object_count; ++k)
                if (v.found_state[k] == 0 && on_show(v.hidden_objects[k])) out.push_back(v.hidden_objects[k]);
            break;
        case 1:
            // The order decides: a magnifier comes first, then the suspects where there is a body
            // button, and the evidence only when the case has neither.
            if (magnifier) {
                out.push_back(magnifier);
            } else if (body_button) {
                out.push_back(v.suspect_one);
                out.push_back(v.suspect_two);
            } else {
                out.push_back(v.evidence);
            }
            break;
        case 2:
            out.push_back(v.suspect_one);
            out.push_back(v.suspect_two);
            break;
        // Stage 3 falls to the default and offers nothing here; call_targets handles that stage
        // for the phone call.
        case 4: out.push_back(v.arrest_button); break;
        default: break;
    }
    return out;
}

SceneKind series_one_case() {
    return {"series one", true, &is_a<series_one::case_level>, &series_one_progress, &case_failed, &series_one_targets,
            &no_rules,    true};
}

// ------------------------------------------------------------ case 6, the bomb

std::vector<int> bomb_progress(const engine::Layer& layer) {
    const cases::case_view v = view_of(layer);
    // Extends the series' list at its end, so the bomb's two counters must only rise during a
    // visit as well.
    std::vector<int> out = series_one_progress(layer);
    out.push_back(v.count("bomb_state"));
    out.push_back(v.count("cut_count"));
    return out;
}

// The bomb, then (the cutter follows any drag) nothing to tap while the panel
// is open; once the episode is over, the series' own.
std::vector<const engine::Node*> bomb_targets(const engine::Layer& layer, int goal) {
    const cases::case_view v = view_of(layer);
    if (v.count("bomb_state") == level6::bomb_hidden) return {v.own("bomb")};
    // Between hidden and over there is no tap target; bomb_drops guides the drags while the wires
    // can be cut.
    if (v.count("bomb_state") != level6::bomb_over) return {};
    return series_one_targets(layer, goal);
}

// The safe wires' zones while the panel is open (the red one is found by chance).
std::vector<const engine::Node*> bomb_drops(const engine::Layer& layer) {
    const cases::case_view v = view_of(layer);
    // An empty list lets a drag end anywhere, so the zones only steer it during the cutting state.
    if (v.count("bomb_state") != level6::bomb_cutting) return {};
    return {v.own("blue_cut_zone"), v.own("green_cut_zone")};
}

std::string bomb_rules(const engine::Layer& layer) {
    const cases::case_view v = view_of(layer);
    const int bomb_state = v.count("bomb_state");
    const int cut_count = v.count("cut_count");
    if (bomb_state < 0 || bomb_state > 3) return "bomb_state " + std::to_string(bomb_state);
    if (cut_count < 0 || cut_count > 2) return "cut_count " + std::to_string(cut_count);
    // Until the bomb is over, the stage must be 0 and every found state 0. A single found_state of
    // 1 during the cutting already breaks the rule.
    if (bomb_state != level6::bomb_over &&
        (v.stage != 0 || std::any_of(std::begin(v.found_state), std::end(v.found_state), [](int f) { return f != 0; })))
        return "the search moved before the bomb episode was over";
    if (v.count("exploded") && in_frame(v.case_solved_banner)) return "solved banner after the explosion";
    return {};
}

SceneKind bomb_case() {
    return {"the bomb",    true,        &is_a<level6>, &bomb_progress, &case_failed,
            &bomb_targets, &bomb_rules, true,          &bomb_drops};
}

// ------------------------------------------------------------ case 7, the phone call

std::vector<const engine::Node*> call_targets(const engine::Layer& layer, int goal) {
    const cases::case_view v = view_of(layer);
    // With the failed banner up, stage 3 goes on to series_one_targets, which then returns the
    // level button.
    if (v.stage == 3 && !case_failed(layer)) return {v.own("call_button_one"), v.own("call_button_two")};
    return series_one_targets(layer, goal);
}

SceneKind call_case() {
    return {"the phone call", true, &is_a<level7>, &series_one_progress, &case_failed, &call_targets, &no_rules, true};
}

// ------------------------------------------------------------ series two

std::vector<int> series_two_progress(const engine::Layer& layer) {
    const cases::case_view v = view_of(layer);
    // Only the first object_count slots are taken here, unlike in series one.
    std::vector<int> out(std::begin(v.found_state), std::begin(v.found_state) + v.object_count);
    // Values that fall in play are turned round so that every entry rises. Hints left going 2, 1,
    // 0 become 0, 1, 2; remaining time is cut to whole seconds and negated, so 36.9 gives -36 and
    // 35.2 gives -35.
    out.insert(out.end(), {v.suspects_shown, v.suspect_chosen, v.suspect_one_picked, v.suspect_two_picked,
                           2 - v.hints_left, v.timed_out ? 1 : 0, -static_cast<int>(v.remaining_time)});
    return out;
}

// The objects still in the picture while none flies; then the case screen's
// sprite of the moment; at the end the level button.
std::vector<const engine::Node*> series_two_targets(const engine::Layer& layer, int) {
    const cases::case_view v = view_of(layer);
    if (in_frame(v.case_failed_banner) || in_frame(v.case_solved_banner)) return {v.level_button};
    std::vector<const engine::Node*> out;
    // A first found state of 2 is read as the case screen being open; any other value means the
    // search is still on.
    if (v.found_state[0] != 2) {
        if (v.find_lock == 0)
            for (int k = 0; k < v.object_count; ++k)
                if (v.found_state[k] == 0 && on_show(v.hidden_objects[k])) out.push_back(v.hidden_objects[k]);
    } else if (v.suspects_shown == 0) {
        out.push_back(v.evidence);
    } else if (v.suspect_one_picked == 0 && v.suspect_two_picked == 0) {
        out.push_back(v.suspect_one);
        out.push_back(v.suspect_two);
    } else if (in_frame(v.arrest_button)) {
        // Once a suspect is picked, nothing is offered until the arrest button has come into the
        // frame.
        out.push_back(v.arrest_button);
    }
    return out;
}

// Only fetches the view; the rules themselves take a plain view, so a test can run the same checks
// on one it has altered.
std::string series_two_rules(const engine::Layer& layer) { return series_two_view_rules(view_of(layer)); }

// The nullptr stands for drops, so drags may end anywhere; it has to be written out because
// view_rules comes after it.
SceneKind series_two_case() {
    return {"series two",          true,         &is_a<series_two::case_level>,
            &series_two_progress,  &case_failed, &series_two_targets,
            &series_two_rules,     true,         nullptr,
            &series_two_view_rules};
}

// The fingerprint search (cases 12 and 17): the magnifier in place of the evidence board.
std::vector<int> fingerprint_progress(const engine::Layer& layer) {
    std::vector<int> out = series_two_progress(layer);
    out.push_back(view_of(layer).count("magnifier_used"));
    return out;
}

std::vector<const engine::Node*> fingerprint_targets(const engine::Layer& layer, int goal) {
    const cases::case_view v = view_of(layer);
    // The search and the ending are the same as in series two; only the open case screen without a
    // banner is handled below.
    if (v.found_state[0] != 2 || in_frame(v.case_failed_banner) || in_frame(v.case_solved_banner))
        return series_two_targets(layer, goal);
    if (v.count("magnifier_used") == 0) return {v.own("magnifier")};
    // The first suspect's box stands for both, so the pair is offered together.
    if (v.suspect_chosen == 0 && in_frame(v.suspect_one)) return {v.suspect_one, v.suspect_two};
    if (in_frame(v.arrest_button)) return {v.arrest_button};
    return {};
}

SceneKind fingerprint_case() {
    return {"the fingerprint search", true,         &is_a<series_two::fingerprint_case>,
            &fingerprint_progress,    &case_failed, &fingerprint_targets,
            &series_two_rules,        true,         nullptr,
            &series_two_view_rules};
}

}  // namespace

const std::vector<SceneKind>& scene_kinds() {
    // Order matters, as the first match wins: a row whose class derives from another row's class
    // must stand before it, or the general row would take its scenes. The table is built once and
    // never changes, so the pointers kind_of returns stay valid.
    static const std::vector<SceneKind> kinds = {
        title(), level_selection(), bomb_case(), call_case(), series_one_case(), fingerprint_case(), series_two_case(),
    };
    return kinds;
}

// After a time-out the case is over: no case screen, no verdict, no solution;
// and a time-out over a finished search fails nothing.
std::string series_two_view_rules(const cases::case_view& v) {
    // The first broken rule is the one returned. With a time-out, a found_state[0] of 2 is
    // reported even if a suspect was chosen too.
    if (cases::in_frame(v.case_failed_banner) && cases::in_frame(v.case_solved_banner)) return "both banners on show";
    if (v.timed_out) {
        if (v.found_state[0] == 2) return "the case screen opened after the time-out";
        if (v.suspects_shown || v.suspect_chosen) return "a suspect answered after the time-out";
        if (cases::in_frame(v.evidence)) return "the evidence board on show after the time-out";
        if (v.all_found()) return "the time-out failed a case whose five objects were found";
    }
    // Looks at the clock itself, not the timed_out flag. With -2 s left and everything found, a
    // failed banner is allowed only once a suspect has been chosen, as a wrong pick may still lose
    // the case.
    if (v.remaining_time < 0 && v.all_found() && cases::in_frame(v.case_failed_banner) && !v.suspect_chosen)
        return "the failed banner over a search finished in time";
    return {};
}

const SceneKind* kind_of(const engine::Layer* layer) {
    if (!layer) return nullptr;
    for (const SceneKind& k : scene_kinds())
        if (k.matches(*layer)) return &k;
    return nullptr;
}

// The is_case test guards the cast in view_of, which would be invalid on a front scene.
int case_number(const SceneKind& kind, const engine::Layer& layer) { return kind.is_case ? view_of(layer).number : 0; }

std::string scene_name(const SceneKind& kind, const engine::Layer& layer) {
    return kind.is_case ? "case " + std::to_string(case_number(kind, layer)) : kind.name;
}

std::vector<int> built_cases() {
    std::vector<int> out;
    // Card numbers start at 1, and the result is in rising order. A card without an entry, or
    // whose entry has no scene, is left out.
    for (int card = 1; card <= progress::case_count(); ++card)
        if (const cases::CaseEntry* e = cases::case_for_card(card); e && e->scene) out.push_back(card);
    return out;
}

bool card_opens_a_case(int card) {
    const cases::CaseEntry* e = cases::case_for_card(card);
    // Both tests are needed: a card can be unlocked with no scene behind it, and a built case can
    // still be locked.
    return e && e->scene && cases::card_unlocked(card);
}

engine::Rect frame_box(const engine::Node& node) {
    const engine::Rect box = node.bounding_box();
    // The box is in the parent's space, so for a root node it is already the result.
    if (!node.parent()) return box;
    const engine::Affine to_world = node.parent()->node_to_world();
    const engine::Point a = to_world.apply(box.origin);
    const engine::Point b = to_world.apply({box.max_x(), box.max_y()});
    // A mirroring parent swaps the corners, so the smaller coordinates become the origin. Corners
    // at (300, 50) and (200, 90) give origin (200, 50) and size 100 x 40. Two opposite corners are
    // enough as long as the parents only move, scale or mirror.
    return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::abs(b.x - a.x), std::abs(b.y - a.y)}};
}

bool on_show(const engine::Node* node) {
    if (!node) return false;
    // A node's own flag is not enough: one hidden ancestor hides everything below it, so the walk
    // goes up to the root.
    for (const engine::Node* n = node; n; n = n->parent())
        if (!n->visible()) return false;
    return frame_box(*node).intersects(frame);
}

}  // namespace monkey
