/*
 * Implements the actions behind the factory functions. start binds the node and takes its starting
 * values, so it must come before step; step then receives the frame's time by reference and leaves
 * in it what a finished action did not use. Timed actions turn elapsed time into progress from 0
 * to 1, instant ones act in a single step, and Sequence and RepeatForever drive inner actions with
 * the time that is left. Both check the shared stop flag after an inner action finishes, because a
 * call-back may have stopped them.
 */
#include "engine/actions.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/node.h"
#include "engine/sprite.h"
#include "engine/texture_cache.h"

namespace engine {
namespace {

// Less than a microsecond short of the end counts as the end, so float frame
// times that add up to a hair under a step's length do not cost a frame.
constexpr double time_slack = 1e-6;

// An action that lasts `duration` seconds and maps its progress to 0..1.
class Timed : public Action {
public:
    // A negative, infinite or NaN duration becomes 0, and such an action finishes on its first
    // step.
    explicit Timed(float duration) : duration_(std::max(0.0f, std::isfinite(duration) ? duration : 0.0f)) {}
    void start(Node& target) override {
        Action::start(target);
        elapsed_ = 0.0;
    }
    bool step(double& dt) override {
        if (!(dt > 0.0)) dt = 0.0;  // no time passed (or none that makes sense)
        elapsed_ += dt;
        const bool done = elapsed_ + time_slack >= duration_;
        // The last update gets exactly 1 however far the frame overshoots, and a duration of 0 is
        // never divided by.
        update(done || duration_ <= 0 ? 1.0f : static_cast<float>(elapsed_ / duration_));
        if (!done) {
            dt = 0.0;
            return false;
        }
        // With 0.7 s elapsed of 0.8 s, a 0.25 s frame brings elapsed_ to 0.95 and hands on 0.15 s.
        // The max covers an end reached within the slack, where the difference is slightly
        // negative.
        dt = std::max(0.0, elapsed_ - duration_);
        finish();
        return true;
    }
    float duration() const override { return duration_; }

protected:
    virtual void update(float t) = 0;
    virtual void finish() {}
    float duration_;
    double elapsed_ = 0.0;
};

class MoveTo : public Timed {
public:
    MoveTo(float d, Point to) : Timed(d), to_(to) {}
    void start(Node& target) override {
        Timed::start(target);
        // Read at start, not at construction, so a move inside a sequence sets out from where the
        // earlier steps left the node.
        from_ = target.position();
    }

private:
    void update(float t) override {
        target_->set_position(from_.x + (to_.x - from_.x) * t, from_.y + (to_.y - from_.y) * t);
    }
    Point from_, to_;
};

class ScaleTo : public Timed {
public:
    ScaleTo(float d, float sx, float sy) : Timed(d), to_x_(sx), to_y_(sy) {}
    void start(Node& target) override {
        Timed::start(target);
        from_x_ = target.scale_x();
        from_y_ = target.scale_y();
    }

private:
    void update(float t) override {
        target_->set_scale(from_x_ + (to_x_ - from_x_) * t, from_y_ + (to_y_ - from_y_) * t);
    }
    float from_x_ = 1, from_y_ = 1, to_x_, to_y_;
};

class Delay : public Timed {
public:
    using Timed::Timed;

private:
    void update(float) override {}
};

class Blink : public Timed {
public:
    // At least one blink, so the slice length in update never divides by zero.
    Blink(float d, int blinks) : Timed(d), blinks_(std::max(1, blinks)) {}
    void start(Node& target) override {
        Timed::start(target);
        original_ = target.visible();
    }

private:
    void update(float t) override {
        const float slice = 1.0f / static_cast<float>(blinks_);
        const float m = std::fmod(t, slice);
        // Each slice is hidden in its first half and visible in its second. With 2 blinks a slice
        // is 0.5: t = 0.1 leaves 0.1 and hides, t = 0.3 is above 0.25 and shows.
        target_->set_visible(m > slice * 0.5f);
    }
    // At t = 1 the remainder can be 0, which hides the node, so the starting visibility is put
    // back. A blink stopped midway does not get here and leaves the node as last set.
    void finish() override { target_->set_visible(original_); }
    int blinks_;
    bool original_ = true;
};

class Instant : public Action {
public:
    // Leaves the time untouched, so the next step of a sequence gets all of it in the same frame.
    bool step(double&) override {
        run();
        return true;
    }

protected:
    virtual void run() = 0;
};

class SetVisible : public Instant {
public:
    explicit SetVisible(bool v) : visible_(v) {}

private:
    void run() override { target_->set_visible(visible_); }
    bool visible_;
};

class CallFunction : public Instant {
public:
    explicit CallFunction(std::function<void()> fn) : fn_(std::move(fn)) {}
    bool has_effects() const override { return true; }

private:
    void run() override {
        if (fn_) fn_();
    }
    std::function<void()> fn_;
};

class StopAll : public Instant {
public:
    bool has_effects() const override { return true; }

private:
    void run() override { target_->stop_all_actions(); }
};

class Sequence : public Action {
public:
    explicit Sequence(std::vector<ActionPtr> steps) : steps_(std::move(steps)) {
        // Null steps, such as repeat_forever gives for a null inner action, are dropped before the
        // loops below dereference them.
        std::erase(steps_, nullptr);
        for (const ActionPtr& s : steps_) duration_ += s->duration();
    }
    void start(Node& target) override {
        Action::start(target);
        index_ = 0;
        // Every step shares the sequence's flag, so a nested sequence or repeat also notices when
        // the whole is stopped.
        for (ActionPtr& s : steps_) s->bind_stop_flag(stop_flag_);
        if (!steps_.empty()) steps_[0]->start(target);
    }
    bool step(double& dt) override {
        while (index_ < steps_.size()) {
            if (!steps_[index_]->step(dt)) return false;
            // Checked before the next step starts, so nothing more touches the node once a
            // call-back has stopped the sequence.
            if (stopped()) return true;
            // The next step starts only now, to read the values the previous one left, and the
            // loop steps it at once with the remaining time.
            if (++index_ < steps_.size()) steps_[index_]->start(*target_);
        }
        return true;
    }
    float duration() const override { return duration_; }
    bool has_effects() const override {
        return std::any_of(steps_.begin(), steps_.end(), [](const ActionPtr& s) { return s->has_effects(); });
    }

private:
    std::vector<ActionPtr> steps_;
    std::size_t index_ = 0;
    float duration_ = 0.0f;
};

class RepeatForever : public Action {
public:
    // effects_ asks the inner_ member, as the parameter is already moved from; this relies on
    // inner_ being declared first.
    explicit RepeatForever(ActionPtr inner) : inner_(std::move(inner)), effects_(inner_->has_effects()) {}
    void start(Node& target) override {
        Action::start(target);
        inner_->bind_stop_flag(stop_flag_);
        inner_->start(target);
    }
    bool step(double& dt) override {
        const double length = inner_->duration();
        int runs = 0;
        // For a 2 s inner action with 7 s left after a run, no effects means fmod cuts 7 to 1 and
        // just that last second is played. With effects the time goes 7, 5, 3, 1, so three more
        // whole runs are played first.
        while (inner_->step(dt)) {
            if (stopped()) return true;
            inner_->start(*target_);
            // An inner action of no length repeats once a frame, not endlessly.
            if (length <= 0.0 || !(dt > 0.0)) break;
            // The whole runs still in this frame: without effects each ends
            // where the one just finished did, so only the time into the last
            // one counts. With effects each is played, up to a bound.
            if (dt >= length && (!effects_ || ++runs >= most_runs_a_frame)) dt = std::fmod(dt, length);
        }
        // A repeat does not finish by itself, so it passes no time on, and a step placed after it
        // in a sequence is not reached.
        dt = 0.0;
        return false;
    }
    float duration() const override { return std::numeric_limits<float>::infinity(); }
    bool has_effects() const override { return effects_; }

private:
    ActionPtr inner_;
    bool effects_;
};

class Animate : public Timed {
public:
    Animate(std::vector<TextureRef> frames, float per_frame)
        : Timed(per_frame * static_cast<float>(frames.size())), frames_(std::move(frames)) {}
    void start(Node& target) override {
        Timed::start(target);
        // Null when the node is not a sprite; the action then changes nothing but still takes its
        // full time.
        sprite_ = dynamic_cast<Sprite*>(&target);
        // One past the last index matches no frame, so the first update always sets a picture,
        // also when a repeat starts the animation again.
        shown_ = frames_.size();
    }

private:
    void update(float t) override {
        if (!sprite_ || frames_.empty()) return;
        const std::size_t n = frames_.size();
        // With 4 frames, t = 0.5 gives index 2, while t = 1 gives 4 and is held to the last index,
        // 3.
        const std::size_t i = std::min(n - 1, static_cast<std::size_t>(std::max(0.0f, t) * static_cast<float>(n)));
        if (i != shown_) {
            sprite_->set_frame(frames_[i]);
            shown_ = i;
        }
    }
    std::vector<TextureRef> frames_;
    Sprite* sprite_ = nullptr;
    std::size_t shown_ = 0;
};

class Waves : public Timed {
public:
    // Takes the duration already cleaned by Timed, not the raw argument, so the grid and the
    // action agree on the length.
    Waves(float d, WavesGrid grid) : Timed(d), grid_(grid) { grid_.duration = duration_; }
    void start(Node& target) override {
        Timed::start(target);
        grid_.time = 0.0f;
        target.set_grid(grid_);
    }

private:
    void update(float t) override {
        // The grid is looked up on every update, since the node may no longer have one.
        if (WavesGrid* g = target_->grid()) g->time = t * duration_;
    }
    WavesGrid grid_;
};

}  // namespace

namespace actions {

ActionPtr move_to(float seconds, Point to) { return std::make_unique<MoveTo>(seconds, to); }
ActionPtr scale_to(float seconds, float scale) { return std::make_unique<ScaleTo>(seconds, scale, scale); }
ActionPtr scale_to(float seconds, float sx, float sy) { return std::make_unique<ScaleTo>(seconds, sx, sy); }
ActionPtr delay(float seconds) { return std::make_unique<Delay>(seconds); }
ActionPtr show() { return std::make_unique<SetVisible>(true); }
ActionPtr hide() { return std::make_unique<SetVisible>(false); }
ActionPtr blink(float seconds, int blinks) { return std::make_unique<Blink>(seconds, blinks); }
ActionPtr call_function(std::function<void()> fn) { return std::make_unique<CallFunction>(std::move(fn)); }
ActionPtr sequence(std::vector<ActionPtr> steps) { return std::make_unique<Sequence>(std::move(steps)); }
ActionPtr repeat_forever(ActionPtr inner) {
    if (!inner) return nullptr;
    return std::make_unique<RepeatForever>(std::move(inner));
}
ActionPtr animate(std::vector<std::string> pictures, float seconds_per_frame) {
    std::vector<TextureRef> frames;
    frames.reserve(pictures.size());
    // Textures are requested when the action is built, not when it first runs.
    for (const std::string& p : pictures) frames.push_back(texture_cache().get(p));
    return std::make_unique<Animate>(std::move(frames), seconds_per_frame);
}
ActionPtr waves(float seconds, int columns, int rows, int waves, float amplitude, bool horizontal, bool vertical) {
    WavesGrid g;
    g.columns = std::max(1, columns);
    g.rows = std::max(1, rows);
    g.waves = waves;
    g.amplitude = amplitude;
    g.horizontal = horizontal;
    g.vertical = vertical;
    return std::make_unique<Waves>(seconds, g);
}
ActionPtr stop_all() { return std::make_unique<StopAll>(); }

}  // namespace actions
}  // namespace engine
