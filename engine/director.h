#pragma once
// The director runs the frame loop, owns the running scene, the scheduler and
// the action manager, and dispatches input to the running scene.
//
// A frame (main_loop): (1) a pending scene replacement takes effect: the old
// scene is destroyed with its timers, actions and pending call-backs; (2) every
// running action steps; (3) timers fire; (4) the frame is drawn. Input that
// arrives between frames is dispatched at once to the running scene. After a
// replacement the pictures that nothing holds any more are released (those of
// a scene that keeps its pictures excepted).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/action_manager.h"
#include "engine/draw_list.h"
#include "engine/geometry.h"
#include "engine/gl_view.h"
#include "engine/layer.h"
#include "engine/scheduler.h"

namespace engine {

class RenderBackend;

class Director {
public:
    Director() = default;
    ~Director();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    // --- scenes ---
    void run_with_scene(std::unique_ptr<Scene> scene);
    // Takes effect at the next frame; the caller runs on to its end on the old
    // scene. A null scene is refused with a log line and the running scene stays.
    void replace_scene(std::unique_ptr<Scene> scene);
    Scene* running_scene() const { return running_.get(); }
    bool replacement_pending() const { return pending_ != nullptr; }
    // The scene that takes over at the next frame; null when none is pending.
    Scene* pending_scene() const { return pending_.get(); }
    // Ends the app: at the next frame the scenes are torn down.
    void end();
    bool ended() const { return ended_; }
    bool end_requested() const { return end_requested_; }

    // --- frame loop ---
    void main_loop(float dt);
    void stop_animation();
    // The first frame after a restart has dt 0.
    void start_animation();
    bool animating() const { return animating_; }
    void set_animation_interval(double seconds) { interval_ = seconds; }
    double animation_interval() const { return interval_; }
    // Game time: the sum of every dt the frame loop ran.
    double game_time() const { return game_time_; }
    unsigned long frames() const { return frames_; }

    // --- view ---
    void set_open_gl_view(GLView* view) { view_ = view; }
    GLView* open_gl_view() const { return view_; }
    // The window size in points: the design frame once one is set.
    Size win_size() const;
    Point convert_to_gl(Point view) const;

    // --- rendering ---
    void set_render_backend(RenderBackend* backend) { backend_ = backend; }
    RenderBackend* render_backend() const { return backend_; }
    // The last frame's draw list (filled only when a backend is set or asked for).
    const DrawList& draw_list() const { return draw_list_; }
    void build_draw_list();

    // --- input from the host: ids and view pixels, origin top left ---
    void touches_began(const TouchSet& touches);
    void touches_moved(const TouchSet& touches);
    void touches_ended(const TouchSet& touches);
    void touches_cancelled(const TouchSet& touches);
    void key_back();

    Scheduler& scheduler() { return scheduler_; }
    ActionManager& action_manager() { return actions_; }

    // Observers told of each scene that becomes current (traces, tests).
    void on_scene_start(std::function<void(Scene&)> observer) { scene_observers_.push_back(std::move(observer)); }

    // Back to a fresh director: no scenes, timers, actions, view or backend.
    void reset();

private:
    enum class Phase { began, moved, ended, cancelled };
    void dispatch(Phase phase, const TouchSet& touches);
    void tear_down();
    void release_pictures();

    std::unique_ptr<Scene> running_;
    std::unique_ptr<Scene> pending_;
    Scheduler scheduler_;
    ActionManager actions_;
    GLView* view_ = nullptr;
    RenderBackend* backend_ = nullptr;
    DrawList draw_list_;
    std::vector<int> active_touches_;
    // Fingers that were down when the scene changed: the rest of their touch
    // (moves, the lift) belonged to the scene before and is dropped quietly.
    std::vector<int> old_scene_touches_;
    std::vector<std::function<void(Scene&)>> scene_observers_;
    double interval_ = 1.0 / 60.0;
    double game_time_ = 0.0;
    unsigned long frames_ = 0;
    bool animating_ = true;
    bool next_dt_zero_ = false;
    bool end_requested_ = false;
    bool ended_ = false;
};

Director& director();

}  // namespace engine
