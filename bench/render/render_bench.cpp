// One frame of the busy scene rendered offscreen at 1024 x 768 by our engine
// (scene update, draw list and GL ES renderer) and, in the same run, by the
// programs to measure it against, each drawing the same triangles:
//   sdl2_opengl   SDL2's own 2D renderer on its default backend, desktop OpenGL
//   sdl2_gles2    the same on its GL ES 2 backend
//   bare_gl_nearest   a bare GL ES 2 program, nearest sampling (as SDL2 samples,
//                 and as our renderer samples pictures at their own size)
//   bare_gl_linear_pessimistic   the same with linear sampling: a slower floor
// each naive (everything blended, every pixel multiplied by its colour) and,
// as *_best, with the savings our renderer makes done by hand (the opaque
// bottom unblended, the background only where it shows, a plain shader where
// SDL2 has a way), their frames checked pixel for pixel against the naive ones;
//   engine_savings_off   our renderer with every saving turned off
//   floor/full_screen_quad, floor/same_area   the machine's floor (bench/floor):
//                 one opaque full-screen quad, and as many full-screen layers
//                 (opaque, then blended) as the busy scene paints
// Each timed frame ends with a one-pixel read-back, so the GPU's work counts.
// Interleave the repetitions on a shared machine, and read the ratios printed
// at the end rather than the times:
//   render_bench --benchmark_repetitions=6 --benchmark_enable_random_interleaving=true
//
//   render_bench [--shots=DIR] [--without=SAVINGS] [benchmark flags]
//
// --shots=DIR writes each program's frame as a PNG, to see they draw the same.
// --without=opaque_unblended,hidden_cut,plain_shader,inner_covers (or all)
// turns those savings of our renderer off in busy_frame/engine.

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
#include "floor.h"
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

// Takes `--name=value` out of the arguments; empty when it is not there.
std::string take_flag(int& argc, char** argv, const char* name) {
    const std::size_t n = std::strlen(name);
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], name, n) == 0) {
            std::string value = argv[i] + n;
            for (int j = i; j + 1 < argc; ++j) argv[j] = argv[j + 1];
            --argc;
            return value;
        }
    return {};
}

engine::GLRenderer::Savings savings_without(const std::string& list) {
    engine::GLRenderer::Savings s;
    auto has = [&](const char* name) { return list == "all" || list.find(name) != std::string::npos; };
    s.opaque_unblended = !has("opaque_unblended");
    s.hidden_cut = !has("hidden_cut");
    s.plain_shader = !has("plain_shader");
    s.inner_covers = !has("inner_covers");
    return s;
}

void say_identical(const char* what, long long differing) {
    if (differing == 0) std::printf("%s: the same pixels\n", what);
    else std::printf("%s: NOT the same frame (%lld pixels differ)\n", what, differing);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string shots = take_flag(argc, argv, "--shots=");
    const std::string without = take_flag(argc, argv, "--without=");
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
    const engine::GLRenderer::Savings engine_savings = savings_without(without);
    const engine::GLRenderer::Savings savings_off = savings_without("all");
    {
        // The same draw list with every saving and with none.
        renderer->render(director.draw_list(), frame_width, frame_height, frame_width, frame_height);
        const engine::Image on = ours_context->read_pixels();
        renderer->set_savings(savings_off);
        renderer->render(director.draw_list(), frame_width, frame_height, frame_width, frame_height);
        say_identical("engine, every saving off against on", differing_pixels(on, ours_context->read_pixels()));
        renderer->set_savings(engine_savings);
    }
    const BestPlan plan = best_plan(scene);
    const double painted = painted_frames(scene);

    auto bare_context = engine::OffscreenContext::create(frame_width, frame_height, &error);
    std::unique_ptr<BareGL> bare_nearest = bare_context ? std::make_unique<BareGL>(scene, true) : nullptr;
    std::unique_ptr<BareGL> bare_best = bare_context ? std::make_unique<BareGL>(scene, true, &plan) : nullptr;
    std::unique_ptr<BareGL> bare_linear = bare_context ? std::make_unique<BareGL>(scene, false) : nullptr;
    std::unique_ptr<bench_floor::Floor> floor_one, floor_same;
    if (bare_context) {
        bare_nearest->draw(frame_width, frame_height);
        const engine::Image naive = bare_context->read_pixels();
        if (!shots.empty()) engine::write_png(shots + "/busy_bare_gl.png", naive);
        bare_best->draw(frame_width, frame_height);
        say_identical("bare GL, best against naive", differing_pixels(naive, bare_context->read_pixels()));
        floor_one = std::make_unique<bench_floor::Floor>(frame_width, frame_height, 1.0);
        floor_same = std::make_unique<bench_floor::Floor>(frame_width, frame_height, painted);
        std::printf("the busy scene paints %.2f frames of pixels (overlaps counted): the same-area floor's layers\n",
                    painted);
    }

    // SDL2's renderer on its default backend (desktop OpenGL) and on GL ES 2.
    struct Sdl {
        const char* name;
        std::unique_ptr<SdlScene> scene;
    };
    Sdl sdls[] = {{"busy_frame/sdl2_opengl", std::make_unique<SdlScene>(scene, "opengl")},
                  {"busy_frame/sdl2_opengl_best", std::make_unique<SdlScene>(scene, "opengl", &plan)},
                  {"busy_frame/sdl2_gles2", std::make_unique<SdlScene>(scene, "opengles2")},
                  {"busy_frame/sdl2_gles2_best", std::make_unique<SdlScene>(scene, "opengles2", &plan)}};
    for (const Sdl& s : sdls)
        if (!s.scene->ok())
            std::fprintf(stderr, "render_bench: %s is not available: %s\n", s.name, s.scene->error().c_str());
    for (int i = 0; i < 4; i += 2)
        if (sdls[i].scene->ok() && sdls[i + 1].scene->ok()) {
            sdls[i].scene->activate();
            sdls[i].scene->draw();
            const engine::Image naive = sdls[i].scene->read_frame();
            sdls[i + 1].scene->activate();
            sdls[i + 1].scene->draw();
            say_identical((std::string(sdls[i].name + 11) + ", best against naive").c_str(),
                          differing_pixels(naive, sdls[i + 1].scene->read_frame()));
        }

    // A few frames each before timing, as the engine had: the software
    // renderer compiles its shader variants on first use.
    for (int i = 0; i < 10; ++i) {
        if (bare_context) {
            bare_context->make_current();
            bare_nearest->draw(frame_width, frame_height);
            bare_best->draw(frame_width, frame_height);
            bare_linear->draw(frame_width, frame_height);
            floor_one->draw();
            floor_same->draw();
            finish_gl();
        }
        for (const Sdl& s : sdls)
            if (s.scene->ok()) {
                s.scene->activate();
                s.scene->draw();
                s.scene->finish();
            }
    }

    auto register_engine = [&](const char* name, engine::GLRenderer::Savings savings) {
        benchmark::RegisterBenchmark(name, [&, savings](benchmark::State& state) {
            ours_context->make_current();
            renderer->set_savings(savings);
            for (auto _ : state) {
                director.main_loop(1.0f / 60.0f);
                finish_gl();
            }
            state.counters["draw_calls"] = renderer->draw_calls();
            state.counters["atlas_pages"] = renderer->atlas_pages();
            state.counters["vertices"] = static_cast<double>(director.draw_list().vertices().size());
            renderer->set_savings(engine_savings);
        })->Unit(benchmark::kMillisecond)->UseRealTime();
    };
    register_engine("busy_frame/engine", engine_savings);
    register_engine("busy_frame/engine_savings_off", savings_off);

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
        register_bare("busy_frame/bare_gl_nearest_best", bare_best.get());
        register_bare("busy_frame/bare_gl_linear_pessimistic", bare_linear.get());
        auto register_floor = [&](const char* name, bench_floor::Floor* f) {
            benchmark::RegisterBenchmark(name, [&, f](benchmark::State& state) {
                bare_context->make_current();
                for (auto _ : state) {
                    f->draw();
                    finish_gl();
                }
                state.counters["layers"] = f->layers();
            })->Unit(benchmark::kMillisecond)->UseRealTime();
        };
        register_floor("floor/full_screen_quad", floor_one.get());
        register_floor("floor/same_area", floor_same.get());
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

    const double ours = reporter.get("busy_frame/engine");
    const double off = reporter.get("busy_frame/engine_savings_off");
    auto ratio = [&](double of, const char* who, const char* against, const char* label, const char* goal) {
        const double ms = reporter.get(against);
        if (of > 0 && ms > 0) std::printf("%s / %s: %.3f%s\n", who, label, of / ms, goal);
    };
    std::printf("\nRatios of the median frame times (the same scene, each frame ending in a one-pixel read-back)%s:\n",
                without.empty() ? "" : (" with the engine's " + without + " off").c_str());
    ratio(ours, "engine", "busy_frame/sdl2_opengl", "SDL2 renderer, OpenGL (its default backend), naive", "");
    ratio(ours, "engine", "busy_frame/sdl2_opengl_best", "SDL2 renderer, OpenGL, best", " (goal <= 0.8)");
    ratio(ours, "engine", "busy_frame/sdl2_gles2", "SDL2 renderer, GL ES 2, naive", "");
    ratio(ours, "engine", "busy_frame/sdl2_gles2_best", "SDL2 renderer, GL ES 2, best", "");
    ratio(ours, "engine", "busy_frame/bare_gl_nearest", "bare GL ES 2, nearest sampling, naive", "");
    ratio(ours, "engine", "busy_frame/bare_gl_nearest_best", "bare GL ES 2, nearest sampling, best", " (goal <= 0.9)");
    ratio(ours, "engine", "busy_frame/bare_gl_linear_pessimistic", "bare GL ES 2, linear sampling (pessimistic)", "");
    ratio(ours, "engine", "floor/full_screen_quad", "floor, one full-screen opaque quad", "");
    ratio(ours, "engine", "floor/same_area", "floor, the same painted area", " (goal <= 1.6)");
    ratio(off, "engine, savings off", "busy_frame/sdl2_opengl", "SDL2 renderer, OpenGL, naive", "");
    ratio(off, "engine, savings off", "busy_frame/bare_gl_nearest", "bare GL ES 2, nearest sampling, naive", "");
    ratio(ours, "engine", "busy_frame/engine_savings_off", "engine, savings off", "");
    auto own = [&](const char* best, const char* naive, const char* label) {
        const double b = reporter.get(best), n = reporter.get(naive);
        if (b > 0 && n > 0) std::printf("%s best / naive: %.3f\n", label, b / n);
    };
    own("busy_frame/sdl2_opengl_best", "busy_frame/sdl2_opengl", "SDL2 renderer, OpenGL,");
    own("busy_frame/bare_gl_nearest_best", "busy_frame/bare_gl_nearest", "bare GL ES 2,");
    if (ours > 0) std::printf("engine draw calls per frame: %d (goal <= 10)\n", renderer->draw_calls());

    // The renderer's GL objects belong to its own context.
    ours_context->make_current();
    director.set_render_backend(nullptr);
    director.reset();
    renderer.reset();
    for (Sdl& s : sdls) s.scene.reset();
    if (bare_context) bare_context->make_current();
    bare_nearest.reset();
    bare_best.reset();
    bare_linear.reset();
    floor_one.reset();
    floor_same.reset();
    return 0;
}
