/*
 * Converts between view pixels and design points, and runs the game frame by frame. A scene handed
 * over while another runs is parked in pending_, and main_loop swaps it in at the start of the
 * next frame, before actions, timers and drawing. Touches come in between frames through dispatch,
 * which checks them against two lists of finger ids that the swap also updates, then passes them
 * to the scene's layer and after that to its menus. An end is likewise only a request until
 * main_loop acts on it.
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

void GLView::set_frame_size(float width, float height) {
    // Each axis is checked on its own, so a NaN or infinite width becomes 0 and a good height is
    // kept. A zero side then takes the no-size branches of picture and placement.
    frame_ = {std::isfinite(width) ? width : 0.0f, std::isfinite(height) ? height : 0.0f};
}

void GLView::set_design_resolution(float width, float height) {
    // Both sides must be positive; otherwise the earlier design stays whole. NaN fails the
    // comparison too.
    if (width > 0 && height > 0) design_ = {width, height};
}

PixelRect GLView::picture() const {
    const int w = static_cast<int>(frame_.width), h = static_cast<int>(frame_.height);
    const Size d = design_size();
    if (fit_ == Fit::stretch || w < 1 || h < 1 || d.width <= 0 || d.height <= 0) return {0, 0, w, h};
    // The design's shape at the largest scale that fits, in whole pixels (one at least).
    const double scale = std::min(w / static_cast<double>(d.width), h / static_cast<double>(d.height));
    // With a 1000x700 frame and an 800x600 design, scale is min(1.25, 1.1667), so the picture is
    // 933x700 and starts at x = 33, y = 0. The clamp keeps a very thin shape at one pixel and
    // stops rounding from passing the frame.
    const int pw = std::clamp(static_cast<int>(std::lround(d.width * scale)), 1, w);
    const int ph = std::clamp(static_cast<int>(std::lround(d.height * scale)), 1, h);
    return {(w - pw) / 2, (h - ph) / 2, pw, ph};
}

GLView::Placement GLView::placement() const {
    const Size d = design_size();
    float x = 0, y = 0, w = frame_.width, h = frame_.height;
    if (fit_ == Fit::letterbox) {
        const PixelRect p = picture();
        x = static_cast<float>(p.x);
        y = static_cast<float>(p.y);
        w = static_cast<float>(p.width);
        h = static_cast<float>(p.height);
    }
    // A surface of no size maps as if it were the design size.
    return {x, y, w > 0 && d.width > 0 ? w / d.width : 1.0f, h > 0 && d.height > 0 ? h / d.height : 1.0f};
}

Point GLView::view_to_design(Point v) const {
    const Placement p = placement();
    // View y grows downwards and design y upwards, hence the subtraction. In the 933x700 picture
    // at x = 33 of an 800x600 design, view (33, 0) gives design (0, 600).
    return {(v.x - p.x) / p.sx, design_size().height - (v.y - p.y) / p.sy};
}

Point GLView::design_to_view(Point d) const {
    const Placement p = placement();
    return {p.x + d.x * p.sx, p.y + (design_size().height - d.y) * p.sy};
}

void GLView::reset() {
    frame_ = {1024, 768};
    design_ = {};
    fit_ = Fit::stretch;
}

// ---------------------------------------------------------------- Director

Director& director() {
    static Director d;
    return d;
}

// view_ is borrowed, not owned: it must outlive its use here. Without one the shared view answers.
Size Director::win_size() const { return (view_ ? view_ : &GLView::shared())->design_size(); }

Point Director::convert_to_gl(Point view) const { return (view_ ? view_ : &GLView::shared())->view_to_design(view); }

void Director::run_with_scene(std::unique_ptr<Scene> scene) {
    if (!scene) {
        log("run_with_scene: no scene to run");
        return;
    }
    if (running_) {
        // With a scene already running this is an ordinary replacement, so it waits for the next
        // frame.
        replace_scene(std::move(scene));
        return;
    }
    running_ = std::move(scene);
    // The first scene never passes through release_pictures, so this step is made here for it.
    if (running_->keeps_pictures()) texture_cache().keep_in_use();
    for (auto& o : scene_observers_) o(*running_);
}

void Director::replace_scene(std::unique_ptr<Scene> scene) {
    if (!scene) {
        log("replace_scene: the new scene could not be made; staying on the current one");
        return;
    }
    // A second replacement before the next frame destroys the first one, which then never runs.
    pending_ = std::move(scene);
}

void Director::end() { end_requested_ = true; }

void Director::tear_down() {
    // Scenes go before the actions and timers are cleared, so their destructors still find both
    // managers alive.
    pending_.reset();
    running_.reset();
    actions_.clear();
    scheduler_.clear();
    active_touches_.clear();
    old_scene_touches_.clear();
}

void Director::stop_animation() { animating_ = false; }

void Director::start_animation() {
    // Only a real restart zeroes the next dt; calling this while already animating loses no time.
    if (!animating_) next_dt_zero_ = true;
    animating_ = true;
}

void Director::main_loop(float dt) {
    if (ended_) return;
    // Tested before animating_, so an end takes effect even while the animation is stopped.
    if (end_requested_) {
        tear_down();
        ended_ = true;
        return;
    }
    if (!animating_) return;
    if (next_dt_zero_ || !std::isfinite(dt) || dt < 0.0f) dt = 0.0f;
    next_dt_zero_ = false;

    if (pending_) {
        running_.reset();  // its timers, actions and pending call-backs die here
        // Fingers still down change lists, so dispatch can swallow the rest of their touches
        // instead of giving the new scene a move or lift it saw no start of.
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
        const GLView& view = view_ ? *view_ : GLView::shared();
        const int w = static_cast<int>(view.frame_size().width), h = static_cast<int>(view.frame_size().height);
        const PixelRect picture = view.picture();
        // A picture that fills the frame needs no placing; a letterboxed one is passed along with
        // its rectangle.
        if (picture == PixelRect{0, 0, w, h}) backend_->render(draw_list_, design.width, design.height, w, h);
        else backend_->render_in(draw_list_, design.width, design.height, w, h, picture);
    }
}

void Director::release_pictures() {
    // The old scene is gone: what only it held goes too, and the renderer frees
    // its place at the next frame. The front end's pictures stay.
    TextureCache& cache = texture_cache();
    if (running_->keeps_pictures()) cache.keep_in_use();
    if (cache.release_unused() > 0) draw_list_.clear();  // it pointed at them
}

void Director::build_draw_list() {
    draw_list_.clear();
    if (running_) running_->visit(draw_list_, Affine{});
}

namespace {

// Depth first: a menu comes before any menu nested inside it.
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
        if (phase == Phase::began) {
            if (old != old_scene_touches_.end()) old_scene_touches_.erase(old);  // a new touch with the same id
            // A repeated began for the same id is listed once but still passed on.
            if (active == active_touches_.end()) active_touches_.push_back(t.id);
        } else if (old != old_scene_touches_.end()) {
            // It began on the scene before (a button that changes the scene as
            // it is pressed): the new scene never sees it.
            if (phase != Phase::moved) old_scene_touches_.erase(old);
            // If finger 2 is down during a swap, its moves are skipped and its id stays listed;
            // its lift or cancel is skipped too and removes the id.
            continue;
        } else if (active == active_touches_.end()) {
            log("touch %d %s without a began; ignored", t.id, phase == Phase::moved ? "moved" : "ended");
            continue;
        } else if (phase != Phase::moved) {
            // The id is forgotten, yet the touch itself still goes on to the handlers below.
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
    // Gathered after the layer's handlers, so the menus are those in the tree once these have run.
    // They get the touches whether or not the layer takes any.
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

void Director::reset() {
    // Runs first, while the view and backend are still set for the scenes being destroyed.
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
    // Without this main_loop would keep returning at once after an earlier end.
    ended_ = false;
    GLView::shared().reset();
}

// running_ is declared before the scheduler and the action manager, so plain member destruction
// would destroy those first and leave the scenes to outlive them.
Director::~Director() { tear_down(); }

}  // namespace engine
