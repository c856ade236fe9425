// One frame of the game's busiest moment of each kind of scene, logic only
// (actions, timers, particles; no drawing), and the same with the draw list
// built as a renderer would ask for it:
//
//   title          the pulses, the breathing police and the flashing light
//   selection      a card change: card, badge and fox blinking, lock_checker
//   search         a case mid-search: a hint's sparkles, an object flying home
//                  under its stars (case 1 adds the waving water; in case 3
//                  the intro picture still lies over the whole scene)
//   idle           a case just open, nothing touched (case 1's water waves)
//   sweep          the case screen with the scanner bar sweeping (case 2: the
//                  fingerprint scan)
//
// Each moment is reached by the playthrough bot from a fresh launch; frames
// are timed one by one, and the moment is set up again before it runs out
// (the set-up is not timed; each of its frames, drawn, ends with the same
// read-back as a timed one, so no timed frame pays for the set-up). Goal: at most 5 us a frame, logic only.
//
// "drawn" is the whole frame drawn offscreen at 1024 x 768 by the GL ES
// renderer (atlas pages of 2048, as on the desktop), ending in a one-pixel
// read-back so the drawing is done. Goal: case 1's frame (with its waving
// water) within 10 % of case 4's (without), idle and mid-search; the ratios
// are printed at the end.
//
//   bench_scene_frame [benchmark flags]
//   bench_scene_frame --benchmark_filter=drawn --benchmark_repetitions=6 --benchmark_enable_random_interleaving=true

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "bench/support/median_reporter.h"
#include "bench/support/offscreen_gl.h"
#include "cases/progress.h"
#include "cases/series_one/case_level.h"
#include "engine/director.h"
#include "engine/gl/offscreen.h"
#include "engine/gl/renderer.h"
#include "front/HelloWorld.h"
#include "front/levelselection.h"
#include "playthrough/playthrough.h"
#include "playthrough/series_one_play.h"
#include "tests/support/fresh_process.h"

namespace {

namespace s1 = playthrough::series_one_play;

engine::OffscreenContext* gl_context() { return bench_support::gl_context("bench_scene_frame"); }
using bench_support::finish_gl;

// The bot's frames while a moment is set up. Drawn, each ends as a timed frame
// does, with the read-back: otherwise the GPU's queue of set-up frames is paid
// for by the first timed one.
struct SetUpDriver : playthrough::Driver {
    bool drawn = false;
    void frame() override {
        Driver::frame();
        if (drawn) finish_gl();
    }
};

// A moment of the game, reached from a fresh launch, that lasts `frames` frames.
struct Moment {
    std::unique_ptr<engine::GLRenderer> renderer;  // when drawn
    std::unique_ptr<test_support::FreshProcess> process;
    SetUpDriver driver;
    std::unique_ptr<playthrough::Bot> bot;

    explicit Moment(bool drawn) : drawn_(drawn) { driver.drawn = drawn; }
    ~Moment() { end(); }
    void end() {
        bot.reset();
        process.reset();  // the scenes go first, while the renderer is still there
        renderer.reset();
    }
    void fresh() {
        end();
        process = std::make_unique<test_support::FreshProcess>(DETECTIVE_ASSETS_DIR);
        if (drawn_) {
            renderer = std::make_unique<engine::GLRenderer>();
            renderer->set_max_page_size(2048);
            engine::director().set_render_backend(renderer.get());
        }
        bot = std::make_unique<playthrough::Bot>(driver);
    }
    bool case_open(int card) {
        if (!bot->leave_title()) return false;
        for (int k = 1; k < card; ++k) *progress::completion_flag(k) = 1;  // the cases before, as solved
        bot->frame();
        return bot->open_card(card);
    }

private:
    bool drawn_;
};

enum class Kind { title, selection, search, idle, sweep };

// Sets the moment up; false (with the bot's reason) if the game did not get there.
bool reach(Moment& m, Kind kind, int card) {
    m.fresh();
    playthrough::Bot& bot = *m.bot;
    switch (kind) {
        case Kind::title:
            // Past the slide-in and the start of the pulses and the light.
            return bot.wait_for([] { return engine::director().game_time() > 1.2; }, 2.0, "the title's pulses");
        case Kind::selection: {
            if (!bot.leave_title() || !bot.show_card(2)) return false;
            // Turn back to card 1: the card, its badge and the fox blink again.
            auto* s = bot.layer<levelselection>();
            return bot.tap(s->previous_arrow, "the previous arrow");
        }
        case Kind::search: {
            if (!m.case_open(card)) return false;
            auto* c = s1::running_case(bot, card);
            if (!c) return false;
            // A hint on object 1, then object 2 touched: sparkles, stars and a flight.
            return bot.tap(c->view().hint_count_label, "the hint count") &&
                   bot.tap(c->view().hidden_objects[1], "object 2");
        }
        case Kind::idle:
            // The case open, nothing touched: only what the case itself moves.
            return m.case_open(card);
        case Kind::sweep: {
            if (!m.case_open(card)) return false;
            auto* c = s1::running_case(bot, card);
            return c && s1::search(bot, *c) && s1::bring_suspects(bot, *c) && s1::choose(bot, *c, true);
        }
    }
    return false;
}

// How many frames the moment stays what it is after it is reached.
int lasting(Kind kind) {
    switch (kind) {
        case Kind::title: return 600;     // the pulses go on for good
        case Kind::selection: return 30;  // the blink lasts 0.5 s
        case Kind::search: return 60;     // the flight lasts 1.1 s
        case Kind::idle: return 600;      // 10 s, long before the case's three minutes run out
        case Kind::sweep: return 270;     // the sweep lasts 4.8 s
    }
    return 1;
}

enum class Work { logic, with_draw_list, drawn };

void BM_SceneFrame(benchmark::State& state, Kind kind, int card, Work work) {
    if (work == Work::drawn && !gl_context()) {
        state.SkipWithError("no offscreen GL ES 2 context");
        return;
    }
    Moment m(work == Work::drawn);
    int left = 0;
    for (auto _ : state) {
        if (left == 0) {
            if (!reach(m, kind, card)) {
                state.SkipWithError(m.bot->error().c_str());
                break;
            }
            left = lasting(kind);
        }
        const auto t0 = std::chrono::steady_clock::now();
        engine::director().main_loop(static_cast<float>(playthrough::Driver::frame_seconds));
        if (work == Work::with_draw_list) engine::director().build_draw_list();
        if (work == Work::drawn) finish_gl();
        const auto t1 = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        --left;
    }
    state.counters["actions"] = static_cast<double>(engine::director().action_manager().count());
    state.counters["timers"] = static_cast<double>(engine::director().scheduler().count());
    state.counters["nodes"] = static_cast<double>(engine::Node::live_count());
    if (m.renderer) state.counters["draw_calls"] = m.renderer->draw_calls();
    m.end();
}

void add(const char* name, Kind kind, int card) {
    for (Work work : {Work::logic, Work::with_draw_list, Work::drawn}) {
        const char* tail = work == Work::logic ? "/logic" : work == Work::with_draw_list ? "/with_draw_list" : "/drawn";
        const std::string n = std::string(name) + tail;
        benchmark::RegisterBenchmark(n.c_str(), BM_SceneFrame, kind, card, work)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond)
            ->MinTime(0.3);
    }
}

}  // namespace

int main(int argc, char** argv) {
    add("title", Kind::title, 0);
    add("selection", Kind::selection, 0);
    add("search/case1", Kind::search, 1);
    add("search/case4", Kind::search, 4);
    add("search/case2", Kind::search, 2);
    add("search/case3", Kind::search, 3);
    add("idle/case1", Kind::idle, 1);
    add("idle/case4", Kind::idle, 4);
    add("sweep/case1", Kind::sweep, 1);
    add("sweep/case4", Kind::sweep, 4);
    add("sweep/case2", Kind::sweep, 2);
    benchmark::Initialize(&argc, argv);
    bench_support::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* moment : {"idle", "search"}) {
        const double case1 = reporter.get(std::string(moment) + "/case1/drawn");
        const double case4 = reporter.get(std::string(moment) + "/case4/drawn");
        if (case1 > 0 && case4 > 0)
            std::printf("case 1 / case 4, %s frame drawn: %.3f (goal <= 1.10)\n", moment, case1 / case4);
    }
    benchmark::Shutdown();
    return 0;
}
