// One frame of the busy scene rendered offscreen at 1024 x 768 by our engine
// (scene update, draw list and GL ES renderer) and, in the same run, by the
// programs to measure it against, each drawing the same triangles:
//   sdl2_opengl   SDL2's own 2D renderer on its default backend, desktop OpenGL
//   sdl2_gles2    the same on its GL ES 2 backend
//   bare_gl_nearest   a bare GL ES 2 program, nearest sampling (as SDL2 samples,
//                 and as our renderer samples pictures at their own size)
//   bare_gl_linear_pessimistic   the same with linear sampling: a slower floor
// Each timed frame ends with a one-pixel read-back, so the GPU's work counts.
// Interleave the repetitions on a shared machine, and read the ratios printed
// at the end rather than the times:
//   render_bench --benchmark_repetitions=6 --benchmark_enable_random_interleaving=true
//
//   render_bench [--shots=DIR] [benchmark flags]
//
// --shots=DIR writes each program's frame as a PNG, to see they draw the same.

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "bare_gl.h"
#include "bench/support/median_reporter.h"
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
    view.set_design_resolution(frame_width, frame_height);
    engine::Director& director = engine::director();
    director.set_open_gl_view(&view);
    auto renderer = std::make_unique<engine::GLRenderer>();
    director.set_render_backend(renderer.get());
    director.run_with_scene(busy_scene());
    warm_up();
    const Snapshot scene = snapshot(director.draw_list());
    if (!shots.empty()) engine::write_png(shots + "/busy_engine.png", ours_context->read_pixels());

    auto bare_context = engine::OffscreenContext::create(frame_width, frame_height, &error);
    std::unique_ptr<BareGL> bare_nearest = bare_context ? std::make_unique<BareGL>(scene, true) : nullptr;
    std::unique_ptr<BareGL> bare_linear = bare_context ? std::make_unique<BareGL>(scene, false) : nullptr;
    if (bare_context && !shots.empty()) {
        bare_nearest->draw(frame_width, frame_height);
        engine::write_png(shots + "/busy_bare_gl.png", bare_context->read_pixels());
    }

    // SDL2's renderer on its default backend (desktop OpenGL) and on GL ES 2.
    struct Sdl {
        const char* name;
        std::unique_ptr<SdlScene> scene;
    };
    Sdl sdls[] = {{"busy_frame/sdl2_opengl", std::make_unique<SdlScene>(scene, "opengl")},
                  {"busy_frame/sdl2_gles2", std::make_unique<SdlScene>(scene, "opengles2")}};
    for (const Sdl& s : sdls)
        if (!s.scene->ok())
            std::fprintf(stderr, "render_bench: %s is not available: %s\n", s.name, s.scene->error().c_str());

    // A few frames each before timing, as the engine had: the software
    // renderer compiles its shader variants on first use.
    for (int i = 0; i < 10; ++i) {
        if (bare_context) {
            bare_context->make_current();
            bare_nearest->draw(frame_width, frame_height);
            bare_linear->draw(frame_width, frame_height);
            finish_gl();
        }
        for (const Sdl& s : sdls)
            if (s.scene->ok()) {
                s.scene->activate();
                s.scene->draw();
                s.scene->finish();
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

    auto register_bare = [&](const char* name, BareGL* bare) {
        benchmark::RegisterBenchmark(name, [&, bare](benchmark::State& state) {
            bare_context->make_current();
            for (auto _ : state) {
                bare->draw(frame_width, frame_height);
                finish_gl();
            }
            state.counters["draw_calls"] = bare->draw_calls();
        })->Unit(benchmark::kMillisecond)->UseRealTime();
    };
    if (bare_context) {
        register_bare("busy_frame/bare_gl_nearest", bare_nearest.get());
        register_bare("busy_frame/bare_gl_linear_pessimistic", bare_linear.get());
    }

    for (const Sdl& s : sdls)
        if (s.scene->ok())
            benchmark::RegisterBenchmark(s.name, [sdl = s.scene.get()](benchmark::State& state) {
                sdl->activate();
                for (auto _ : state) {
                    sdl->draw();
                    sdl->finish();
                }
                state.SetLabel(sdl->renderer_name());
            })->Unit(benchmark::kMillisecond)->UseRealTime();

    bench_support::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    if (!shots.empty())
        for (const Sdl& s : sdls)
            if (s.scene->ok()) {
                s.scene->activate();
                s.scene->draw();
                engine::write_png(shots + "/" + std::string(s.name).substr(11) + ".png", s.scene->read_frame());
            }

    // The goals against SDL2 depend on the cores the rasteriser has.
    const char* threads = std::getenv("LP_NUM_THREADS");
    const bool two_cores = threads && std::atoi(threads) <= 2;
    const double ours = reporter.get("busy_frame/engine");
    auto ratio = [&](const char* against, const char* label, const char* goal) {
        const double ms = reporter.get(against);
        if (ours > 0 && ms > 0) std::printf("engine / %s: %.3f%s\n", label, ours / ms, goal);
    };
    std::printf("\nRatios of the median frame times (the same scene, each frame ending in a one-pixel read-back):\n");
    ratio("busy_frame/sdl2_opengl", "SDL2 renderer, OpenGL (its default backend)",
          two_cores ? " (goal <= 0.9 on 2 cores)" : " (goal <= 0.8)");
    ratio("busy_frame/sdl2_gles2", "SDL2 renderer, GL ES 2", "");
    ratio("busy_frame/bare_gl_nearest", "bare GL ES 2, nearest sampling", " (goal <= 1.0)");
    ratio("busy_frame/bare_gl_linear_pessimistic", "bare GL ES 2, linear sampling (pessimistic)", "");
    if (ours > 0) std::printf("engine draw calls per frame: %d (goal <= 10)\n", renderer->draw_calls());

    // The renderer's GL objects belong to its own context.
    ours_context->make_current();
    director.set_render_backend(nullptr);
    director.reset();
    renderer.reset();
    for (Sdl& s : sdls) s.scene.reset();
    if (bare_context) bare_context->make_current();
    bare_nearest.reset();
    bare_linear.reset();
    return 0;
}
