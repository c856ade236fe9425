#pragma once
// Actions change a node over time. A closed set, built by the factory
// functions below and run with Node::run_action.
//
// Time is exact: a finished step hands the time it did not use to the next
// step of a sequence, so six 0.8 s steps end at 4.8 s on any frame rate.
// A frame of any length takes bounded time: a repeat skips the whole runs a
// long frame covers (they end where they began) and plays out only the last.
// A repeat that calls back plays each run, up to `most_runs_a_frame` runs in
// one frame; whole runs beyond that are dropped, the time into the run kept.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/geometry.h"

namespace engine {

class Node;
struct Texture;

class Action {
public:
    virtual ~Action() = default;
    // Binds the action to its node and takes the node's starting values.
    virtual void start(Node& target) { target_ = &target; }
    // Advances by up to `dt` seconds (any finite length, in bounded time).
    // Returns true when finished; `dt` then holds the time left over, else 0.
    virtual bool step(double& dt) = 0;
    // Total length in seconds (infinite for repeat-forever).
    virtual float duration() const { return 0.0f; }
    // True when running it does more than set the node's values: it calls
    // back or stops actions. A run of an action without effects ends in the
    // same state from wherever the run before it ended.
    virtual bool has_effects() const { return false; }

    // Set by the action manager: true once the action was stopped, so a
    // sequence stops at once when one of its own call-backs stops it.
    void bind_stop_flag(const bool* flag) { stop_flag_ = flag; }

protected:
    bool stopped() const { return stop_flag_ && *stop_flag_; }
    Node* target_ = nullptr;
    const bool* stop_flag_ = nullptr;
};

using ActionPtr = std::unique_ptr<Action>;

inline constexpr int most_runs_a_frame = 1000;

namespace actions {

ActionPtr move_to(float seconds, Point to);
// Scales both axes to `scale`.
ActionPtr scale_to(float seconds, float scale);
ActionPtr scale_to(float seconds, float scale_x, float scale_y);
ActionPtr delay(float seconds);
ActionPtr show();
ActionPtr hide();
// Toggles visibility `blinks` times over `seconds`; restores the visibility it started with.
ActionPtr blink(float seconds, int blinks);
// Calls a plain function (a layer method, through call() below).
ActionPtr call_function(std::function<void()> fn);
template <class T>
ActionPtr call(T* target, void (T::*method)()) {
    return call_function([target, method] { (target->*method)(); });
}
ActionPtr sequence(std::vector<ActionPtr> steps);
template <class... A>
ActionPtr sequence(ActionPtr first, A&&... rest) {
    std::vector<ActionPtr> steps;
    steps.push_back(std::move(first));
    (steps.push_back(std::forward<A>(rest)), ...);
    return sequence(std::move(steps));
}
ActionPtr repeat_forever(ActionPtr inner);
// Shows each picture for `seconds_per_frame`; the last frame stays. Works on sprites.
ActionPtr animate(std::vector<std::string> pictures, float seconds_per_frame);
// A waves grid effect over `seconds`: `columns` x `rows` cells, `waves` waves,
// displacement `amplitude`, waving along x (vertical lines sway) and/or y.
ActionPtr waves(float seconds, int columns, int rows, int waves, float amplitude, bool horizontal, bool vertical);
// Stops every action of the node it runs on (this one included).
ActionPtr stop_all();

}  // namespace actions
}  // namespace engine
