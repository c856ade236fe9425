// The frame in which the player's progress changes (a case solved, a hint
// spent) against an ordinary frame of the same scene: case 1's search, drawn
// offscreen at 1024 x 768 with a one-pixel read-back, through the hosts'
// frame entry.
//
//   ordinary        nothing changes; the record is kept in a file
//   change/memory   the progress changes; no storage (memory only)
//   change/file     the progress changes; the record is kept in a file: the
//                   frame hands the store to the writer thread, which holds,
//                   reads, merges, writes and flushes the record meanwhile
//   change/file_in_frame   the same store run inside the frame, as the game
//                   did before the writer: what the frame would wait for
//
// The change is made just before the timed frame (the hint stock toggled
// between 1 and 2), so the frame's end finds it exactly as it finds a case
// solved by its timers. Between timed frames the store is finished and the
// record removed, so every timed frame's store writes a record of its own.
// Interleave the repetitions on a shared machine, and read the ratios printed
// at the end rather than the times:
//
//   bench_store --benchmark_repetitions=6 --benchmark_enable_random_interleaving=true

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/support/median_reporter.h"
#include "bench/support/offscreen_gl.h"
#include "cases/progress.h"
#include "engine/director.h"
#include "engine/file_storage.h"
#include "engine/gl/renderer.h"
#include "engine/headless/harness.h"
#include "engine/services.h"
#include "playthrough/playthrough.h"
#include "shell/native.h"
#include "shell/progress_writer.h"
#include "shell/saved_progress.h"
#include "shell/testing.h"

namespace {

namespace fs = std::filesystem;
using clock_type = std::chrono::steady_clock;

enum class Kind { ordinary, change_memory, change_file, change_file_in_frame };

const fs::path& folder() {
    static const fs::path f = fs::temp_directory_path() / ("detective-bench-store-" + std::to_string(::getpid()));
    return f;
}

class Driver : public playthrough::Driver {
public:
    void frame() override {
        playthrough::Driver::frame();
        bench_support::finish_gl();
    }
};

// A launch with case 1's search on show, its progress kept as `kind` says.
struct Game {
    engine::headless::Harness harness;
    engine::FileStorage files{folder().string()};
    engine::GLRenderer renderer;
    Driver driver;

    bool start(Kind kind) {
        fs::remove_all(folder());
        engine::set_content_root(DETECTIVE_ASSETS_DIR);
        if (kind != Kind::change_memory) {
            engine::Services s = engine::installed_services();
            s.storage = &files;
            engine::install_services(s);
        }
        shell::set_progress_options({});
        progress::reset();
        shell::testing::relaunch();
        engine::director().set_render_backend(&renderer);
        playthrough::Bot bot(driver);
        if (!bot.leave_title() || !bot.open_card(1)) return false;
        for (int i = 0; i < 60; ++i) driver.frame();  // the case settled, its pictures in place
        return true;
    }
    ~Game() {
        shell::finish_stores();
        engine::director().reset();
        progress::reset();
        fs::remove_all(folder());
    }
};

void BM_Frame(benchmark::State& state, Kind kind) {
    if (!bench_support::gl_context("bench_store")) {
        state.SkipWithError("no offscreen GL ES context");
        return;
    }
    Game game;
    if (!game.start(kind)) {
        state.SkipWithError("case 1 did not open");
        return;
    }
    for (auto _ : state) {
        if (kind != Kind::ordinary) {
            shell::finish_stores();
            fs::remove(folder() / "progress.txt");
            hint = hint == 2 ? 1 : 2;
        }
        const auto t0 = clock_type::now();
        game.driver.frame();
        if (kind == Kind::change_file_in_frame) {
            shell::Store store{&game.files, "progress.txt", progress::current(), false};
            benchmark::DoNotOptimize(shell::run_store(store));
        }
        state.SetIterationTime(std::chrono::duration<double>(clock_type::now() - t0).count());
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const std::pair<const char*, Kind> kinds[] = {
        {"frame/ordinary", Kind::ordinary},
        {"frame/change/memory", Kind::change_memory},
        {"frame/change/file", Kind::change_file},
        {"frame/change/file_in_frame", Kind::change_file_in_frame},
    };
    for (const auto& [name, kind] : kinds)
        benchmark::RegisterBenchmark(name, BM_Frame, kind)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);
    bench_support::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double ordinary = reporter.get("frame/ordinary");
    if (ordinary > 0) {
        std::printf("\nagainst an ordinary frame of case 1 (median of the repetitions):\n");
        for (const char* n : {"frame/change/memory", "frame/change/file", "frame/change/file_in_frame"})
            if (const double t = reporter.get(n); t > 0) std::printf("  %-28s %.2f x%s\n", n, t / ordinary,
                                                                    std::string(n) == "frame/change/file"
                                                                        ? "  (goal <= 1.5)"
                                                                        : "");
    }
    return 0;
}
