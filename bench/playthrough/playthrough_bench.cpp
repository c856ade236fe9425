// The whole game played by the playthrough bot, from a fresh launch to the
// title again, every built case solved in unlock order, timed on the wall clock.
//
//   bench_playthrough [--runs N] [--fail-first] [--verbose]
//       logic only (no rendering): wall time against game time; goal at
//       least 2000 x real time.
//   /usr/bin/time -v bench_playthrough --render [--page SIDE] [--runs N] [--verbose]
//       every frame also drawn offscreen at 1024 x 768 by the GL ES renderer
//       (atlas pages of 2048 as in the desktop host, unless --page says):
//       frames per second, and the peak resident set size; goal at most 200 MB.
//
// Each run is a fresh launch (new director, progress of a new process); with
// --render each run also gets a new renderer, so its pictures are decoded and
// uploaded again, as in a new process. The peak resident set is the process's
// own: take it from one run (the default with --render), as the game has one
// renderer for its life. --verbose also lists the cases and, with --render,
// the resident set at the first frame of each scene.

#include <GLES2/gl2.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/gl/offscreen.h"
#include "engine/gl/renderer.h"
#include "playthrough/playthrough.h"
#include "tests/support/fresh_process.h"

namespace {

constexpr int frame_width = 1024;
constexpr int frame_height = 768;
constexpr double speed_goal = 2000.0;  // x real time, logic only
constexpr double rss_goal_mb = 200.0;  // with rendering

struct Run {
    double wall_ms;
    double game_s;
    unsigned long frames;
};

// The resident set now, from /proc/self/statm (pages).
double resident_mb() {
    long pages = 0, resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Each frame ends with a one-pixel read-back, so the renderer's work is done
// within the frame and not left queued.
// With --verbose it also notes the resident set at each scene change.
class DrawingDriver : public playthrough::Driver {
public:
    void frame() override {
        Driver::frame();
        std::uint8_t pixel[4];
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        sink += pixel[0];
        if (!verbose) return;
        const engine::Scene* now = engine::director().running_scene();
        if (now != scene) {
            scene = now;
            std::printf("  %7.2f s: %5.1f MB resident at the first frame of a scene\n",
                        engine::director().game_time(), resident_mb());
        }
    }
    unsigned sink = 0;
    bool verbose = false;
    const engine::Scene* scene = nullptr;
};

double peak_rss_mb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

int usage() {
    std::fprintf(stderr, "usage: bench_playthrough [--render [--page SIDE]] [--runs N] [--fail-first] [--verbose]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    bool render = false, verbose = false;
    int runs = -1;
    // --page SIDE: the renderer's atlas pages capped at SIDE pixels; by default
    // 2048, the renderer's own default.
    int page = 2048;
    playthrough::Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--render") render = true;
        else if (a == "--verbose") verbose = true;
        else if (a == "--fail-first") options.fail_first = true;
        else if (a == "--runs" && i + 1 < argc) runs = std::atoi(argv[++i]);
        else if (a == "--page" && i + 1 < argc) page = std::atoi(argv[++i]);
        else return usage();
    }
    if (runs < 0) runs = render ? 1 : 50;
    if (runs < 1 || page < 64 || (page & (page - 1)) != 0) return usage();

    std::unique_ptr<engine::OffscreenContext> context;
    if (render) {
        std::string why;
        context = engine::OffscreenContext::create(frame_width, frame_height, &why);
        if (!context) {
            std::fprintf(stderr, "bench_playthrough: no offscreen OpenGL ES 2 context: %s\n", why.c_str());
            return 3;
        }
    }
    const double resident_before = resident_mb();

    std::vector<Run> results;
    for (int i = 0; i < runs; ++i) {
        test_support::FreshProcess process{DETECTIVE_ASSETS_DIR, frame_width, frame_height};
        std::unique_ptr<engine::GLRenderer> renderer;
        if (render) {
            renderer = std::make_unique<engine::GLRenderer>();
            renderer->set_max_page_size(page);
            engine::director().set_render_backend(renderer.get());
        }
        playthrough::Driver logic_only;
        DrawingDriver drawing;
        drawing.verbose = verbose && i == 0;
        playthrough::Driver& driver = render ? drawing : logic_only;
        playthrough::Bot bot(driver, options);
        const auto t0 = std::chrono::steady_clock::now();
        const playthrough::Report r = bot.play();
        const auto t1 = std::chrono::steady_clock::now();
        if (!r.ok()) {
            std::fprintf(stderr, "bench_playthrough: the bot did not get through: %s\n", r.error.c_str());
            return 1;
        }
        if (verbose && i == 0) {
            for (const auto& c : r.cases)
                std::printf("  case %2d %-8s opened %7.2f s, banner %7.2f s\n", c.card,
                            playthrough::outcome_name(c.outcome), c.opened_at, c.ended_at);
            if (renderer)
                std::printf("  atlas pages %d of %d x %d pixels\n", renderer->atlas_pages(), renderer->page_size(),
                            renderer->page_size());
        }
        results.push_back({std::chrono::duration<double, std::milli>(t1 - t0).count(), r.game_seconds, r.frames});
        engine::director().set_render_backend(nullptr);
        // The renderer's GL objects go with it while the context is current.
        renderer.reset();
    }

    std::vector<double> wall;
    for (const Run& r : results) wall.push_back(r.wall_ms);
    const Run& one = results.front();
    const double med = median(wall);
    const double best = *std::min_element(wall.begin(), wall.end());
    std::printf("playthrough%s%s: %d runs, each %.2f s of game time in %lu frames\n", render ? " with rendering" : "",
                options.fail_first ? " (each case failed first)" : "", runs, one.game_s, one.frames);
    std::printf("  wall time per run: median %.3f ms, best %.3f ms\n", med, best);
    if (render) {
        const double fps = static_cast<double>(one.frames) / (med / 1000.0);
        std::printf("  frames per second: %.0f (%.3f ms a frame; the budget at 60 Hz is 16.7 ms)\n", fps,
                    med / static_cast<double>(one.frames));
        const double rss = peak_rss_mb();
        std::printf("  peak resident set: %.1f MB (goal at most %.0f MB: %s); %.1f MB before the first frame\n", rss,
                    rss_goal_mb, rss <= rss_goal_mb ? "met" : "missed", resident_before);
    } else {
        const double speed = one.game_s / (med / 1000.0);
        std::printf("  %.0f x real time (goal at least %.0f x: %s); %.2f us a frame\n", speed, speed_goal,
                    speed >= speed_goal ? "met" : "missed", med * 1000.0 / static_cast<double>(one.frames));
    }
    return 0;
}
