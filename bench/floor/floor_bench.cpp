// The machine's floor for a 2D frame at 1024 x 768: one full-screen opaque
// quad, and `--layers=X` full-screen layers (the first opaque, the others
// blended), each frame ending in the drawn benchmarks' one-pixel read-back.
// render_bench times the same floors beside the busy frame and prints the ratios.
//
//   floor_bench [--layers=X] [benchmark flags]

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/support/offscreen_gl.h"
#include "floor.h"

int main(int argc, char** argv) {
    double layers = 6.0;
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--layers=", 9) == 0) {
            layers = std::atof(argv[i] + 9);
            for (int j = i; j + 1 < argc; ++j) argv[j] = argv[j + 1];
            --argc;
            break;
        }
    benchmark::Initialize(&argc, argv);
    engine::OffscreenContext* context = bench_support::gl_context("floor_bench");
    if (!context) return 1;
    bench_floor::Floor one(1024, 768, 1.0), many(1024, 768, layers);
    auto add = [](const std::string& name, bench_floor::Floor* f) {
        benchmark::RegisterBenchmark(name.c_str(), [f](benchmark::State& state) {
            for (auto _ : state) {
                f->draw();
                bench_support::finish_gl();
            }
        })->Unit(benchmark::kMillisecond)->UseRealTime();
    };
    add("floor/full_screen_quad", &one);
    add("floor/layers_" + std::to_string(layers), &many);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
