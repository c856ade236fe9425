/*
 * Keeps timers found by target and key, and calls their functions as `update` moves time on. Each
 * update makes three passes over one list, so due interval timers run before one-shots, and those
 * before every-frame timers. Callbacks may add and remove timers: during the passes a removal only
 * marks the timer, and a new one stays out until the next update.
 */
#include "engine/scheduler.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {
// Rounded steps can fall just short of an interval: three of 0.1f add up to slightly less than
// 0.3f, and would wait one more frame.
constexpr double time_slack = 1e-6;
}

void Scheduler::add(const void* target, Key key, std::function<void(float)> fn, Kind kind, float interval) {
    if (!std::isfinite(interval) || interval < 0.0f) interval = 0.0f;
    if (Timer* t = find(target, key)) {
        // Already pending: only the interval changes; the wait goes on.
        t->interval = interval;
        return;
    }
    auto t = std::make_unique<Timer>();
    t->target = target;
    t->key = key;
    t->fn = std::move(fn);
    t->kind = kind;
    t->interval = interval;
    t->fresh = updating_;
    timers_.push_back(std::move(t));
}

Scheduler::Timer* Scheduler::find(const void* target, const Key& key) const {
    for (const auto& t : timers_)
        if (!t->removed && t->target == target && t->key == key) return t.get();
    return nullptr;
}

void Scheduler::remove(const void* target, const Key& key) {
    if (Timer* t = find(target, key)) t->removed = true;
    if (!updating_) std::erase_if(timers_, [](const auto& t) { return t->removed; });
}

void Scheduler::unschedule_all(const void* target) {
    bool any = false;
    for (auto& t : timers_) {
        if (t->target == target && !t->removed) {
            t->removed = true;
            any = true;
        }
    }
    if (any && !updating_) std::erase_if(timers_, [](const auto& t) { return t->removed; });
}

std::size_t Scheduler::count() const {
    return static_cast<std::size_t>(
        std::count_if(timers_.begin(), timers_.end(), [](const auto& t) { return !t->removed; }));
}

// Phase 0: interval timers; 1: one-shots; 2: every-frame timers.
void Scheduler::run_pass(float dt, int phase) {
    // Callbacks may append and so move the vector's storage; the timers are held by pointer, so
    // `t` stays valid.
    const std::size_t n = timers_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Timer& t = *timers_[i];
        if (t.removed || t.fresh) continue;
        const int my_phase = t.kind == Kind::once ? 1 : (t.interval > 0.0f ? 0 : 2);
        if (my_phase != phase) continue;
        if (phase == 2) {
            t.fn(dt);
            continue;
        }
        t.elapsed += dt;
        if (phase == 1) {
            if (t.elapsed + time_slack < t.interval) continue;
            // Marked before the call, so that the callback can add the same target and key again
            // as a new timer.
            t.removed = true;
            t.fn(static_cast<float>(std::min(t.elapsed, double{std::numeric_limits<float>::max()})));
            continue;
        }
        // Fire once for every whole interval that passed, keeping the remainder;
        // past `most_fires_a_frame` the whole intervals left are dropped.
        for (int fired = 0; !t.removed && t.interval > 0.0f && t.elapsed + time_slack >= t.interval; ++fired) {
            if (fired == most_fires_a_frame) {
                t.elapsed = std::fmod(t.elapsed, double{t.interval});
                break;
            }
            // Copied because the callback may change the interval through `add`; the loop then
            // goes on with the new one. With 0.25 and a step of 0.625 it fires twice and keeps
            // 0.125.
            const float interval = t.interval;
            // The slack can fire a timer slightly early, which would leave a negative remainder.
            t.elapsed = std::max(0.0, t.elapsed - interval);
            t.fn(interval);
        }
    }
}

void Scheduler::update(float dt) {
    if (!std::isfinite(dt) || dt < 0.0f) dt = 0.0f;
    updating_ = true;
    for (int phase = 0; phase < 3; ++phase) run_pass(dt, phase);
    updating_ = false;
    std::erase_if(timers_, [](const auto& t) { return t->removed; });
    for (auto& t : timers_) t->fresh = false;
}

// During an update the timers must outlive the call, since one of their functions may be the
// caller.
void Scheduler::clear() {
    if (updating_) {
        for (auto& t : timers_) t->removed = true;
    } else {
        timers_.clear();
    }
}

}  // namespace engine
