// One frame of the busy scene rendered offscreen at 1024 x 768 by our engine
// (scene update, draw list and GL ES renderer), by a bare GL ES 2 program
// drawing the same triangles (linear filtering, as our renderer's default; and
// nearest, as SDL2's), and by SDL2's own 2D renderer, in one run.
// Each timed frame ends with a one-pixel read-back, so the GPU's work counts.
//
//   render_bench [--shots=DIR] [benchmark flags]
//
// --shots=DIR writes each program's frame as a PNG, to see they draw the same.

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "bare_gl.h"
#include "busy_scene.h"
#include "engine/director.h"
#include "engine/gl/offscreen.h"
#include "engine/gl/renderer.h"
#include "sdl_scene.h"

namespace {

using namespace bench_render;

void finish_gl() {
    std::uint8_t pixel[4];
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    benchmark::DoNotOptimize(pixel);
}

// Keeps each benchmark's mean real time, to print the ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.error_occurred) continue;
            std::string name = r.benchmark_name();
            name = name.substr(0, name.find("/real_time"));
            // The mean of repetitions when there are some, else the one run.
            if (r.run_type == Run::RT_Aggregate) {
                if (r.aggregate_name != "mean") continue;
                mean_[name] = true;
            } else if (mean_.count(name)) {
                continue;
            }
            ms_[name] = r.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    double get(const std::string& name) const {
        auto it = ms_.find(name);
        return it == ms_.end() ? 0.0 : it->second;
    }

private:
    std::map<std::string, double> ms_;
    std::map<std::string, bool> mean_;
};

}  // namespace

int main(int argc, char** argv) {
    std::string shots;
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--shots=", 8) == 0) {
            shots = argv[i] + 8;
            for (int j = i; j + 1 < argc; ++j) argv[j] = argv[j + 1];
            --argc;
            break;
        }
    benchmark::Initialize(&argc, argv);

    std::string error;
    auto ours_context = engine::OffscreenContext::create(frame_width, frame_height, &error);
    if (!ours_context) {
        std::fprintf(stderr, "render_bench: %s\n", error.c_str());
        return 1;
    }
    engine::GLView& view = engine::GLView::shared();
    view.set_frame_size(frame_width, frame_height);
    view.set_design_resolution(frame_width, frame_height, engine::ResolutionPolicy::stretch_to_fill);
    engine::Director& director = engine::director();
    director.set_open_gl_view(&view);
    auto renderer = std::make_unique<engine::GLRenderer>();
    director.set_render_backend(renderer.get());
    director.run_with_scene(busy_scene());
    warm_up();
    const Snapshot scene = snapshot(director.draw_list());
    if (!shots.empty()) engine::write_png(shots + "/busy_engine.png", ours_context->read_pixels());

    auto bare_context = engine::OffscreenContext::create(frame_width, frame_height, &error);
    std::unique_ptr<BareGL> bare = bare_context ? std::make_unique<BareGL>(scene, false) : nullptr;
    std::unique_ptr<BareGL> bare_nearest = bare_context ? std::make_unique<BareGL>(scene, true) : nullptr;
    if (bare && !shots.empty()) {
        bare->draw(frame_width, frame_height);
        engine::write_png(shots + "/busy_bare_gl.png", bare_context->read_pixels());
    }

    auto sdl = std::make_unique<SdlScene>(scene);
    if (!sdl->ok()) std::fprintf(stderr, "render_bench: SDL2's renderer is not available: %s\n", sdl->error().c_str());

    // A few frames each before timing, as the engine had: the software
    // renderer compiles its shader variants on first use.
    for (int i = 0; i < 10; ++i) {
        if (bare) {
            bare_context->make_current();
            bare->draw(frame_width, frame_height);
            bare_nearest->draw(frame_width, frame_height);
            finish_gl();
        }
        if (sdl->ok()) {
            sdl->activate();
            sdl->draw();
            sdl->finish();
        }
    }

    benchmark::RegisterBenchmark("busy_frame/engine", [&](benchmark::State& state) {
        ours_context->make_current();
        for (auto _ : state) {
            director.main_loop(1.0f / 60.0f);
            finish_gl();
        }
        state.counters["draw_calls"] = renderer->draw_calls();
        state.counters["atlas_pages"] = renderer->atlas_pages();
        state.counters["vertices"] = static_cast<double>(director.draw_list().vertices().size());
    })->Unit(benchmark::kMillisecond)->UseRealTime();

    if (bare)
        benchmark::RegisterBenchmark("busy_frame/bare_gl", [&](benchmark::State& state) {
            bare_context->make_current();
            for (auto _ : state) {
                bare->draw(frame_width, frame_height);
                finish_gl();
            }
            state.counters["draw_calls"] = bare->draw_calls();
        })->Unit(benchmark::kMillisecond)->UseRealTime();

    if (bare_nearest)
        benchmark::RegisterBenchmark("busy_frame/bare_gl_nearest", [&](benchmark::State& state) {
            bare_context->make_current();
            for (auto _ : state) {
                bare_nearest->draw(frame_width, frame_height);
                finish_gl();
            }
            state.counters["draw_calls"] = bare_nearest->draw_calls();
        })->Unit(benchmark::kMillisecond)->UseRealTime();

    if (sdl->ok())
        benchmark::RegisterBenchmark("busy_frame/sdl2_renderer", [&](benchmark::State& state) {
            sdl->activate();
            for (auto _ : state) {
                sdl->draw();
                sdl->finish();
            }
            state.SetLabel(sdl->renderer_name());
        })->Unit(benchmark::kMillisecond)->UseRealTime();

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    if (sdl->ok() && !shots.empty()) {
        sdl->activate();
        sdl->draw();
        engine::write_png(shots + "/busy_sdl2.png", sdl->read_frame());
    }

    const double ours = reporter.get("busy_frame/engine"), floor = reporter.get("busy_frame/bare_gl"),
                 sdl_ms = reporter.get("busy_frame/sdl2_renderer");
    const double floor_nearest = reporter.get("busy_frame/bare_gl_nearest");
    if (ours > 0 && floor > 0) std::printf("engine / bare GL ES 2: %.3f (goal <= 1.15)\n", ours / floor);
    if (ours > 0 && floor_nearest > 0)
        std::printf("engine / bare GL ES 2, nearest sampling: %.3f\n", ours / floor_nearest);
    if (ours > 0 && sdl_ms > 0) std::printf("engine / SDL2 renderer: %.3f (goal <= 1.0)\n", ours / sdl_ms);
    if (ours > 0) std::printf("engine draw calls per frame: %d (goal <= 10)\n", renderer->draw_calls());

    // The renderer's GL objects belong to its own context.
    ours_context->make_current();
    director.set_render_backend(nullptr);
    director.reset();
    renderer.reset();
    sdl.reset();
    if (bare_context) bare_context->make_current();
    bare.reset();
    bare_nearest.reset();
    return 0;
}
