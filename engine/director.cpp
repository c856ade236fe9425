/*
 * Steps the running scene frame by frame, feeds it host touches and the back key, and maps view
 * pixels to the design frame. A scene change or an end request made between frames is only noted;
 * main_loop carries it out at the start of a later frame, so handlers finish on the scene that
 * called them. Touch ids live in two lists, active and left over from the old scene, which
 * dispatch and main_loop keep in step. Drawing rebuilds the draw list from the scene tree, then
 * hands it to the backend with the design and frame sizes.
 */
#include "engine/director.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/menu.h"
#include "engine/render_backend.h"
#include "engine/texture_cache.h"

namespace engine {

// ---------------------------------------------------------------- GLView

GLView& GLView::shared() {
    static GLView view;
    return view;
}

// A non-finite side becomes 0, which the two conversions below treat as "no scaling" on that axis.
void GLView::set_frame_size(float width, float height) {
    frame_ = {std::isfinite(width) ? width : 0.0f, std::isfinite(height) ? height : 0.0f};
}

// A zero, negative or NaN side leaves the earlier design frame in place.
void GLView::set_design_resolution(float width, float height) {
    if (width > 0 && height > 0) design_ = {width, height};
}

// With a 1024x768 view over a 512x384 design both scales are 2, so view point (100, 68) gives (50,
// 384 - 34) = (50, 350). A side that is not positive falls back to scale 1, which keeps the
// division below from being by zero.
Point GLView::view_to_design(Point v) const {
    const Size d = design_size();
    const float sx = frame_.width > 0 && d.width > 0 ? frame_.width / d.width : 1.0f;
    const float sy = frame_.height > 0 && d.height > 0 ? frame_.height / d.height : 1.0f;
    return {v.x / sx, d.height - v.y / sy};
}

Point GLView::design_to_view(Point p) const {
    const Size d = design_size();
    const float sx = frame_.width > 0 && d.width > 0 ? frame_.width / d.width : 1.0f;
    const float sy = frame_.height > 0 && d.height > 0 ? frame_.height / d.height : 1.0f;
    return {p.x * sx, (d.height - p.y) * sy};
}

void GLView::reset() {
    frame_ = {1024, 768};
    design_ = {};
}

// ---------------------------------------------------------------- Director

Director& director() {
    static Director d;
    return d;
}

Size Director::win_size() const { return (view_ ? view_ : &GLView::shared())->design_size(); }

Point Director::convert_to_gl(Point view) const { return (view_ ? view_ : &GLView::shared())->view_to_design(view); }

void Director::run_with_scene(std::unique_ptr<Scene> scene) {
    if (!scene) {
        log("run_with_scene: no scene to run");
        return;
    }
    // Only the first scene becomes current within this call; with one already running, the new
    // scene waits for the next frame like any replacement.
    if (running_) {
        replace_scene(std::move(scene));
        return;
    }
    running_ = std::move(scene);
    if (running_->keeps_pictures()) texture_cache().keep_in_use();
    for (auto& o : scene_observers_) o(*running_);
}

void Director::replace_scene(std::unique_ptr<Scene> scene) {
    if (!scene) {
        log("replace_scene: the new scene could not be made; staying on the current one");
        return;
    }
    // A second replacement before the next frame destroys the first pending scene: the last one
    // asked for wins.
    pending_ = std::move(scene);
}

void Director::end() { end_requested_ = true; }

void Director::tear_down() {
    pending_.reset();
    running_.reset();
    actions_.clear();
    scheduler_.clear();
    active_touches_.clear();
    old_scene_touches_.clear();
}

void Director::stop_animation() { animating_ = false; }

void Director::start_animation() {
    // Only a real restart zeroes the next dt; a call while already animating loses no time.
    if (!animating_) next_dt_zero_ = true;
    animating_ = true;
}

void Director::main_loop(float dt) {
    if (ended_) return;
    // Checked before animating_, so an end request takes effect even while the animation is
    // stopped.
    if (end_requested_) {
        tear_down();
        ended_ = true;
        return;
    }
    if (!animating_) return;
    // One NaN added to game_time_ would stay in it for good, so a bad dt counts as 0 and the frame
    // still runs.
    if (next_dt_zero_ || !std::isfinite(dt) || dt < 0.0f) dt = 0.0f;
    next_dt_zero_ = false;

    if (pending_) {
        running_.reset();  // its timers, actions and pending call-backs die here
        // Fingers still down change lists here, so their later moves and lifts are not taken for
        // touches of the new scene.
        old_scene_touches_.insert(old_scene_touches_.end(), active_touches_.begin(), active_touches_.end());
        active_touches_.clear();
        running_ = std::move(pending_);
        release_pictures();
        for (auto& o : scene_observers_) o(*running_);
    }
    game_time_ += dt;
    ++frames_;
    scheduler_.begin_frame();
    actions_.update(dt);
    scheduler_.update(dt);
    if (backend_) {
        build_draw_list();
        const Size design = win_size();
        const Size frame = (view_ ? view_ : &GLView::shared())->frame_size();
        backend_->render(draw_list_, design.width, design.height, static_cast<int>(frame.width),
                         static_cast<int>(frame.height));
    }
}

void Director::release_pictures() {
    // The old scene is gone: what only it held goes too, and the renderer frees
    // its place at the next frame. The front end's pictures stay.
    TextureCache& cache = texture_cache();
    if (running_->keeps_pictures()) cache.keep_in_use();
    // Draw commands hold plain texture pointers, so the list is emptied as soon as anything is
    // released, not at the next build.
    if (cache.release_unused() > 0) draw_list_.clear();  // it pointed at them
}

void Director::build_draw_list() {
    draw_list_.clear();
    if (running_) running_->visit(draw_list_, Affine{});
}

namespace {

void collect_menus(Node& node, std::vector<Menu*>& out) {
    if (auto* m = dynamic_cast<Menu*>(&node)) out.push_back(m);
    node.for_each_child([&](Node& c) { collect_menus(c, out); });
}

bool finite(const Touch& t) { return std::isfinite(t.view.x) && std::isfinite(t.view.y); }

}  // namespace

void Director::dispatch(Phase phase, const TouchSet& in) {
    if (!running_ || end_requested_ || ended_) return;
    TouchSet touches;
    touches.reserve(in.size());
    for (const Touch& t : in) {
        if (!finite(t)) {
            log("touch %d at a non-finite place; ignored", t.id);
            continue;
        }
        auto active = std::find(active_touches_.begin(), active_touches_.end(), t.id);
        auto old = std::find(old_scene_touches_.begin(), old_scene_touches_.end(), t.id);
        // Say finger 3 is down when the scene changes: its id sits in the old list, its moves are
        // dropped, and its lift is dropped and clears the id. If 3 begins again without that lift,
        // the stale id goes and the touch is delivered as new.
        if (phase == Phase::began) {
            if (old != old_scene_touches_.end()) old_scene_touches_.erase(old);  // a new touch with the same id
            if (active == active_touches_.end()) active_touches_.push_back(t.id);
        } else if (old != old_scene_touches_.end()) {
            // It began on the scene before (a button that changes the scene as
            // it is pressed): the new scene never sees it.
            if (phase != Phase::moved) old_scene_touches_.erase(old);
            continue;
        } else if (active == active_touches_.end()) {
            log("touch %d %s without a began; ignored", t.id, phase == Phase::moved ? "moved" : "ended");
            continue;
        } else if (phase != Phase::moved) {
            // The id is forgotten, but the lift or cancel itself is still delivered below.
            active_touches_.erase(active);
        }
        touches.push_back(t);
    }
    if (touches.empty()) return;

    // The scene stays current until the next frame, even if a handler asks to replace it.
    Scene* scene = running_.get();
    if (Layer* layer = scene->layer(); layer && layer->touch_enabled()) {
        switch (phase) {
            case Phase::began: layer->touches_began(touches); break;
            case Phase::moved: layer->touches_moved(touches); break;
            case Phase::ended: layer->touches_ended(touches); break;
            case Phase::cancelled: layer->touches_cancelled(touches); break;
        }
    }
    std::vector<Menu*> menus;
    // Gathered after the layer's handler, so a menu that handler adds to the scene gets this same
    // touch. Menus are served whether or not the layer has touch enabled.
    collect_menus(*scene, menus);
    for (Menu* m : menus) {
        for (const Touch& t : touches) {
            const Point p = t.location();
            switch (phase) {
                case Phase::began: m->touch_began(t.id, p); break;
                case Phase::moved: m->touch_moved(t.id, p); break;
                case Phase::ended: m->touch_ended(t.id, p); break;
                case Phase::cancelled: m->touch_cancelled(t.id); break;
            }
        }
    }
}

void Director::touches_began(const TouchSet& t) { dispatch(Phase::began, t); }
void Director::touches_moved(const TouchSet& t) { dispatch(Phase::moved, t); }
void Director::touches_ended(const TouchSet& t) { dispatch(Phase::ended, t); }
void Director::touches_cancelled(const TouchSet& t) { dispatch(Phase::cancelled, t); }

void Director::key_back() {
    if (!running_ || end_requested_ || ended_) return;
    if (Layer* layer = running_->layer(); layer && layer->keypad_enabled()) layer->key_back();
}

// The only way back after an end: ended_ otherwise stays true and main_loop returns at once.
void Director::reset() {
    tear_down();
    view_ = nullptr;
    backend_ = nullptr;
    draw_list_.clear();
    scene_observers_.clear();
    interval_ = 1.0 / 60.0;
    game_time_ = 0.0;
    frames_ = 0;
    animating_ = true;
    next_dt_zero_ = false;
    end_requested_ = false;
    ended_ = false;
    GLView::shared().reset();
}

// Left to themselves, members die in reverse order of declaration, the action manager and
// scheduler before the scenes; tearing down here destroys the scenes while both still exist.
Director::~Director() { tear_down(); }

}  // namespace engine
