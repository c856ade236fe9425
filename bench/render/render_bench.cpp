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
#include <utility>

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

// SDL2's renderer on its default backend (desktop OpenGL) and on GL ES 2,
// each naive then best.
struct Sdl {
    const char* name;
    std::unique_ptr<SdlScene> scene;
};

// Every program the busy frame is timed in, set up on the same scene.
class Bench {
public:
    Bench(std::string shots, std::string without) : shots_(std::move(shots)), without_(std::move(without)) {}

    bool open_engine();
    void check_engine_savings();
    void open_bare_gl();
    void open_sdl();
    void warm_up_programs();
    void register_benchmarks();
    void write_sdl_shots();
    void print_ratios(const bench_support::MedianReporter& reporter) const;
    void close();

private:
    void register_engine(const char* name, engine::GLRenderer::Savings savings);
    void register_bare(const char* name, BareGL* bare);
    void register_floor(const char* name, bench_floor::Floor* f);
    void register_sdl(const Sdl& s);

    const std::string shots_, without_;
    engine::Director& director_ = engine::director();
    std::unique_ptr<engine::OffscreenContext> ours_context_;
    std::unique_ptr<engine::GLRenderer> renderer_;
    engine::GLRenderer::Savings engine_savings_, savings_off_;
    Snapshot scene_;
    BestPlan plan_;
    std::unique_ptr<engine::OffscreenContext> bare_context_;
    std::unique_ptr<BareGL> bare_nearest_, bare_best_, bare_linear_;
    std::unique_ptr<bench_floor::Floor> floor_one_, floor_same_;
    Sdl sdls_[4];
};

bool Bench::open_engine() {
    std::string error;
    ours_context_ = engine::OffscreenContext::create(frame_width, frame_height, &error);
    if (!ours_context_) {
        std::fprintf(stderr, "render_bench: %s\n", error.c_str());
        return false;
    }
    engine::GLView& view = engine::GLView::shared();
    view.set_frame_size(frame_width, frame_height);
    view.set_design_resolution(frame_width, frame_height);
    director_.set_open_gl_view(&view);
    renderer_ = std::make_unique<engine::GLRenderer>();
    director_.set_render_backend(renderer_.get());
    director_.run_with_scene(busy_scene());
    warm_up();
    scene_ = snapshot(director_.draw_list());
    plan_ = best_plan(scene_);
    if (!shots_.empty()) engine::write_png(shots_ + "/busy_engine.png", ours_context_->read_pixels());
    engine_savings_ = savings_without(without_);
    savings_off_ = savings_without("all");
    return true;
}

// The same draw list with every saving and with none.
void Bench::check_engine_savings() {
    renderer_->render(director_.draw_list(), frame_width, frame_height, frame_width, frame_height);
    const engine::Image on = ours_context_->read_pixels();
    renderer_->set_savings(savings_off_);
    renderer_->render(director_.draw_list(), frame_width, frame_height, frame_width, frame_height);
    say_identical("engine, every saving off against on", differing_pixels(on, ours_context_->read_pixels()));
    renderer_->set_savings(engine_savings_);
}

void Bench::open_bare_gl() {
    const double painted = painted_frames(scene_);
    std::string error;
    bare_context_ = engine::OffscreenContext::create(frame_width, frame_height, &error);
    if (!bare_context_) return;
    bare_nearest_ = std::make_unique<BareGL>(scene_, true);
    bare_best_ = std::make_unique<BareGL>(scene_, true, &plan_);
    bare_linear_ = std::make_unique<BareGL>(scene_, false);
    bare_nearest_->draw(frame_width, frame_height);
    const engine::Image naive = bare_context_->read_pixels();
    if (!shots_.empty()) engine::write_png(shots_ + "/busy_bare_gl.png", naive);
    bare_best_->draw(frame_width, frame_height);
    say_identical("bare GL, best against naive", differing_pixels(naive, bare_context_->read_pixels()));
    floor_one_ = std::make_unique<bench_floor::Floor>(frame_width, frame_height, 1.0);
    floor_same_ = std::make_unique<bench_floor::Floor>(frame_width, frame_height, painted);
    std::printf("the busy scene paints %.2f frames of pixels (overlaps counted): the same-area floor's layers\n",
                painted);
}

void Bench::open_sdl() {
    sdls_[0] = {"busy_frame/sdl2_opengl", std::make_unique<SdlScene>(scene_, "opengl")};
    sdls_[1] = {"busy_frame/sdl2_opengl_best", std::make_unique<SdlScene>(scene_, "opengl", &plan_)};
    sdls_[2] = {"busy_frame/sdl2_gles2", std::make_unique<SdlScene>(scene_, "opengles2")};
    sdls_[3] = {"busy_frame/sdl2_gles2_best", std::make_unique<SdlScene>(scene_, "opengles2", &plan_)};
    for (const Sdl& s : sdls_)
        if (!s.scene->ok())
            std::fprintf(stderr, "render_bench: %s is not available: %s\n", s.name, s.scene->error().c_str());
    for (int i = 0; i < 4; i += 2)
        if (sdls_[i].scene->ok() && sdls_[i + 1].scene->ok()) {
            sdls_[i].scene->activate();
            sdls_[i].scene->draw();
            const engine::Image naive = sdls_[i].scene->read_frame();
            sdls_[i + 1].scene->activate();
            sdls_[i + 1].scene->draw();
            say_identical((std::string(sdls_[i].name + 11) + ", best against naive").c_str(),
                          differing_pixels(naive, sdls_[i + 1].scene->read_frame()));
        }
}

// A few frames each before timing, as the engine had: the software renderer
// compiles its shader variants on first use.
void Bench::warm_up_programs() {
    for (int i = 0; i < 10; ++i) {
        if (bare_context_) {
            bare_context_->make_current();
            bare_nearest_->draw(frame_width, frame_height);
            bare_best_->draw(frame_width, frame_height);
            bare_linear_->draw(frame_width, frame_height);
            floor_one_->draw();
            floor_same_->draw();
            finish_gl();
        }
        for (const Sdl& s : sdls_)
            if (s.scene->ok()) {
                s.scene->activate();
                s.scene->draw();
                s.scene->finish();
            }
    }
}

void Bench::register_benchmarks() {
    register_engine("busy_frame/engine", engine_savings_);
    register_engine("busy_frame/engine_savings_off", savings_off_);
    if (bare_context_) {
        register_bare("busy_frame/bare_gl_nearest", bare_nearest_.get());
        register_bare("busy_frame/bare_gl_nearest_best", bare_best_.get());
        register_bare("busy_frame/bare_gl_linear_pessimistic", bare_linear_.get());
        register_floor("floor/full_screen_quad", floor_one_.get());
        register_floor("floor/same_area", floor_same_.get());
    }
    for (const Sdl& s : sdls_)
        if (s.scene->ok()) register_sdl(s);
}

void Bench::register_engine(const char* name, engine::GLRenderer::Savings savings) {
    benchmark::RegisterBenchmark(name, [this, savings](benchmark::State& state) {
        ours_context_->make_current();
        renderer_->set_savings(savings);
        for (auto _ : state) {
            director_.main_loop(1.0f / 60.0f);
            finish_gl();
        }
        state.counters["draw_calls"] = renderer_->draw_calls();
        state.counters["atlas_pages"] = renderer_->atlas_pages();
        state.counters["vertices"] = static_cast<double>(director_.draw_list().vertices().size());
        renderer_->set_savings(engine_savings_);
    })->Unit(benchmark::kMillisecond)->UseRealTime();
}

void Bench::register_bare(const char* name, BareGL* bare) {
    benchmark::RegisterBenchmark(name, [this, bare](benchmark::State& state) {
        bare_context_->make_current();
        for (auto _ : state) {
            bare->draw(frame_width, frame_height);
            finish_gl();
        }
        state.counters["draw_calls"] = bare->draw_calls();
    })->Unit(benchmark::kMillisecond)->UseRealTime();
}

void Bench::register_floor(const char* name, bench_floor::Floor* f) {
    benchmark::RegisterBenchmark(name, [this, f](benchmark::State& state) {
        bare_context_->make_current();
        for (auto _ : state) {
            f->draw();
            finish_gl();
        }
        state.counters["layers"] = f->layers();
    })->Unit(benchmark::kMillisecond)->UseRealTime();
}

void Bench::register_sdl(const Sdl& s) {
    benchmark::RegisterBenchmark(s.name, [sdl = s.scene.get()](benchmark::State& state) {
        sdl->activate();
        for (auto _ : state) {
            sdl->draw();
            sdl->finish();
        }
        state.SetLabel(sdl->renderer_name());
    })->Unit(benchmark::kMillisecond)->UseRealTime();
}

void Bench::write_sdl_shots() {
    if (shots_.empty()) return;
    for (const Sdl& s : sdls_)
        if (s.scene->ok()) {
            s.scene->activate();
            s.scene->draw();
            engine::write_png(shots_ + "/" + std::string(s.name).substr(11) + ".png", s.scene->read_frame());
        }
}

void Bench::print_ratios(const bench_support::MedianReporter& reporter) const {
    const double ours = reporter.get("busy_frame/engine");
    const double off = reporter.get("busy_frame/engine_savings_off");
    auto ratio = [&](double of, const char* who, const char* against, const char* label, const char* goal) {
        const double ms = reporter.get(against);
        if (of > 0 && ms > 0) std::printf("%s / %s: %.3f%s\n", who, label, of / ms, goal);
    };
    std::printf("\nRatios of the median frame times (the same scene, each frame ending in a one-pixel read-back)%s:\n",
                without_.empty() ? "" : (" with the engine's " + without_ + " off").c_str());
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
    if (ours > 0) std::printf("engine draw calls per frame: %d (goal <= 10)\n", renderer_->draw_calls());
}

// The renderer's GL objects belong to its own context.
void Bench::close() {
    ours_context_->make_current();
    director_.set_render_backend(nullptr);
    director_.reset();
    renderer_.reset();
    for (Sdl& s : sdls_) s.scene.reset();
    if (bare_context_) bare_context_->make_current();
    bare_nearest_.reset();
    bare_best_.reset();
    bare_linear_.reset();
    floor_one_.reset();
    floor_same_.reset();
}

}  // namespace

int main(int argc, char** argv) {
    std::string shots = take_flag(argc, argv, "--shots=");
    std::string without = take_flag(argc, argv, "--without=");
    benchmark::Initialize(&argc, argv);
    Bench bench(std::move(shots), std::move(without));
    if (!bench.open_engine()) return 1;
    bench.check_engine_savings();
    bench.open_bare_gl();
    bench.open_sdl();
    bench.warm_up_programs();
    bench.register_benchmarks();
    bench_support::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    bench.write_sdl_shots();
    bench.print_ratios(reporter);
    bench.close();
    return 0;
}
