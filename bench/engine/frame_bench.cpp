// One frame of the frame loop (logic only, no drawing) over a busy scene:
// 60 sprites, 100 running actions (sequences and repeat-forever pulses) and
// 10 timers. The frame budget at 60 Hz is 16.7 ms.
//
// BM_LongFrame: one frame that carries 1e3 s, 1e6 s, 1e30 s or the largest
// float (a host that takes its first frame's time from the device's uptime)
// over the same busy scene, where half the repeats call back and so are
// played run by run up to their bound, and over case 1 opened (its waving
// water, the clock and the pulses). Goal: a long frame returns within a few
// frames' budget.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <limits>
#include <memory>
#include <string>

#include "cases/series_one/level1.h"
#include "engine/actions.h"
#include "engine/headless/harness.h"
#include "engine/sprite.h"

namespace {

struct Busy : engine::Layer {
    int ticks = 0;
    void tick(float) { ++ticks; }
    void t1(float) { ++ticks; }
    void t2(float) { ++ticks; }
    void t3(float) { ++ticks; }
    void t4(float) { ++ticks; }
    void t5(float) { ++ticks; }
    void t6(float) { ++ticks; }
    void t7(float) { ++ticks; }
    void t8(float) { ++ticks; }
    void every(float) { ++ticks; }
    void noop() {}
};

// Boots the busy scene on `h`; returns its layer.
Busy* boot_busy_scene(engine::headless::Harness& h) {
    namespace a = engine::actions;
    auto scene = engine::Scene::create();
    Busy* layer = scene->add_child(std::make_unique<Busy>());
    std::vector<engine::Sprite*> sprites;
    for (int i = 0; i < 60; ++i) {
        auto* s = layer->add_child(engine::Sprite::create("Panel.png"));
        s->set_position(static_cast<float>(i * 17 % 1024), static_cast<float>(i * 13 % 768));
        sprites.push_back(s);
    }
    for (int i = 0; i < 100; ++i) {
        engine::Sprite* s = sprites[static_cast<std::size_t>(i) % sprites.size()];
        if (i % 2 == 0) {
            s->run_action(a::repeat_forever(a::sequence(a::scale_to(0.3f, 1.1f), a::scale_to(0.3f, 1.0f))));
        } else {
            s->run_action(a::repeat_forever(a::sequence(a::move_to(0.8f, {100, 100}), a::delay(0.2f),
                                                        a::move_to(0.8f, {900, 600}), a::call(layer, &Busy::noop))));
        }
    }
    engine::Scheduler& sch = engine::director().scheduler();
    sch.schedule(layer, &Busy::tick, 1.0f);
    sch.schedule(layer, &Busy::t1, 0.3f);
    sch.schedule(layer, &Busy::t2, 0.5f);
    sch.schedule(layer, &Busy::t3, 0.7f);
    sch.schedule(layer, &Busy::t4, 1.1f);
    sch.schedule(layer, &Busy::t5, 2.0f);
    sch.schedule(layer, &Busy::t6, 3.0f);
    sch.schedule(layer, &Busy::t7, 0.1f);
    sch.schedule(layer, &Busy::t8, 0.2f);
    sch.schedule(layer, &Busy::every, 0.0f);
    h.boot(std::move(scene));
    return layer;
}

void BM_BusySceneFrame(benchmark::State& state) {
    engine::set_content_root(DETECTIVE_ASSETS_DIR);
    engine::headless::Harness h;
    Busy* layer = boot_busy_scene(h);
    for (auto _ : state) {
        engine::director().main_loop(1.0f / 60.0f);
    }
    benchmark::DoNotOptimize(layer->ticks);
    state.counters["actions"] = static_cast<double>(engine::director().action_manager().count());
    state.counters["timers"] = static_cast<double>(engine::director().scheduler().count());
}
BENCHMARK(BM_BusySceneFrame)->Repetitions(5)->ReportAggregatesOnly(true);

const float long_frames[] = {1e3f, 1e6f, 1e30f, std::numeric_limits<float>::max()};

// range(0): 0 the busy scene, 1 case 1; range(1): which of `long_frames`.
void BM_LongFrame(benchmark::State& state) {
    engine::set_content_root(DETECTIVE_ASSETS_DIR);
    const float seconds = long_frames[state.range(1)];
    for (auto _ : state) {
        state.PauseTiming();
        auto h = std::make_unique<engine::headless::Harness>();
        if (state.range(0) == 0) boot_busy_scene(*h);
        else h->boot(level1::scene());
        h->advance(0.5);
        state.ResumeTiming();
        engine::director().main_loop(seconds);
        state.PauseTiming();
        h.reset();
        state.ResumeTiming();
    }
    char label[64];
    std::snprintf(label, sizeof label, "%s, a frame of %g s", state.range(0) == 0 ? "busy scene" : "case 1",
                  static_cast<double>(seconds));
    state.SetLabel(label);
}
BENCHMARK(BM_LongFrame)
    ->ArgsProduct({{0, 1}, {0, 1, 2, 3}})
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
