// The scene switch from level selection to each built case: from the touch on
// the card to the end of the case's first frame (the card's handler builds
// the case; the next frame drops level selection and runs the case).
//
//   warm   the case was opened before in this process and left again; its
//          own pictures went with it (only the front end's stay loaded), and
//          level selection shows its card again, on a renderer whose atlas is
//          already made
//   cold   the first opening in a process: the texture cache and the store
//          of decoded pictures were emptied before the launch and the
//          renderer is new, so the case's own pictures are read now (the
//          title and level selection have read theirs)
//
// Either way level selection has the shown card's pictures decoded on a
// worker and uploaded a few a frame while the card is on show; the touch
// comes once that is done (a player looks at the card for a moment; frames
// run meanwhile, for at most 5 s), or at once with "cold_at_once", when the
// case's first frame decodes and uploads what is not there yet.
//
//   logic  no rendering;   render  the frame drawn offscreen at 1024 x 768 by
//          the GL ES renderer with the desktop host's atlas pages of 2048,
//          with a one-pixel read-back so the drawing is done
//
// and, in the same run, the bare decode of the same PNG files with stb_image
// (read and decode each file the cold switch read), to set against "cold".
//
//   bench_switch [benchmark flags]

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>
#include <stb/stb_image.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "cases/catalogue.h"
#include "bench/support/offscreen_gl.h"
#include "cases/progress.h"
#include "engine/decoded_pictures.h"
#include "engine/director.h"
#include "engine/gl/offscreen.h"
#include "engine/gl/renderer.h"
#include "engine/services.h"
#include "engine/texture_cache.h"
#include "front/levelselection.h"
#include "playthrough/playthrough.h"
#include "tests/support/fresh_process.h"

namespace {

using clock_type = std::chrono::steady_clock;

// The renderer's atlas pages at their default size.
constexpr int page_side = 2048;

engine::OffscreenContext* gl_context() { return bench_support::gl_context("bench_switch"); }
using bench_support::finish_gl;

class Driver : public playthrough::Driver {
public:
    bool drawing = false;
    void frame() override {
        playthrough::Driver::frame();
        if (drawing) finish_gl();
    }
};

// The pictures each case read when it was first opened, by card.
std::map<int, std::vector<std::string>>& first_read() {
    static std::map<int, std::vector<std::string>> names;
    return names;
}

std::set<std::string> cached_names() {
    std::set<std::string> out;
    for (const auto& t : engine::texture_cache().all()) out.insert(t->name);
    return out;
}

// A fresh launch with level selection showing `card`, ready to be touched.
struct Launch {
    Driver driver;
    std::unique_ptr<engine::GLRenderer> renderer;
    std::unique_ptr<test_support::FreshProcess> process;
    std::unique_ptr<playthrough::Bot> bot;

    ~Launch() { end(); }

    void end() {
        bot.reset();
        process.reset();  // the scenes go first, while the renderer is still there
        renderer.reset();
    }

    bool start(int card, bool render, bool cold, bool at_once = false) {
        end();
        if (cold) {
            engine::texture_cache().clear();  // no scene is alive here
            engine::decoded_pictures().clear();
        }
        process = std::make_unique<test_support::FreshProcess>(DETECTIVE_ASSETS_DIR);
        if (render) {
            renderer = std::make_unique<engine::GLRenderer>();
            renderer->set_max_page_size(page_side);
            engine::director().set_render_backend(renderer.get());
        }
        driver.drawing = render;
        bot = std::make_unique<playthrough::Bot>(driver);
        if (!bot->leave_title()) return false;
        for (int k = 1; k < card; ++k) *progress::completion_flag(k) = 1;  // the cases before, as solved
        bot->frame();
        if (!bot->show_card(card)) return false;
        if (!at_once) look_at_card();
        return true;
    }

    // Back from the case to level selection, the card on show again.
    bool back_to(int card) {
        driver.back();
        if (!bot->wait_for([&] { return bot->layer<levelselection>() != nullptr; }, 2.0, "level selection") ||
            !bot->show_card(card))
            return false;
        look_at_card();
        return true;
    }

    // Frames while the player looks at the card, until the renderer has the
    // shown case's pictures in place (at most 5 s).
    void look_at_card() {
        if (!renderer) return;
        const auto until = clock_type::now() + std::chrono::seconds(5);
        do {
            bot->frame();
        } while (renderer->pictures_coming() > 0 && clock_type::now() < until);
    }

    // The timed part: the touch on the card (the case is built) and the first
    // frame of the case (logic, draw list, pictures decoded and handed to GL,
    // draw calls issued), then the wait for the drawing to be done.
    struct Split {
        double touch = 0, frame = 0, finish = 0;
        double total() const { return touch + frame + finish; }
    };
    Split switch_to(int card) {
        const engine::Node* shown = bot->layer<levelselection>()->level_cards[card - 1];
        auto s = [](auto d) { return std::chrono::duration<double>(d).count(); };
        const auto t0 = clock_type::now();
        bot->tap(shown, "the card");
        const auto t1 = clock_type::now();
        driver.playthrough::Driver::frame();
        const auto t2 = clock_type::now();
        if (driver.drawing) finish_gl();
        const auto t3 = clock_type::now();
        return {s(t1 - t0), s(t2 - t1), s(t3 - t2)};
    }
};

void BM_Switch(benchmark::State& state, int card, bool render, bool cold, bool at_once) {
    if (render && !gl_context()) {
        state.SkipWithError("no offscreen GL ES context");
        return;
    }
    Launch launch;
    bool ready = false;
    double touch = 0, frame = 0, finish = 0;
    int timed = 0;
    for (auto _ : state) {
        if (cold || !ready) {
            if (!launch.start(card, render, cold, at_once)) {
                state.SkipWithError(launch.bot->error().c_str());
                break;
            }
            if (!cold) {  // open it once, so every picture is known, and come back
                launch.switch_to(card);
                if (!launch.back_to(card)) {
                    state.SkipWithError(launch.bot->error().c_str());
                    break;
                }
            }
            ready = true;
        }
        const std::set<std::string> before = cold ? cached_names() : std::set<std::string>{};
        const Launch::Split split = launch.switch_to(card);
        state.SetIterationTime(split.total());
        touch += split.touch;
        frame += split.frame;
        finish += split.finish;
        ++timed;
        if (launch.bot->layer<levelselection>()) {
            state.SkipWithError("the card did not open its case");
            break;
        }
        if (cold && first_read()[card].empty())
            for (const std::string& n : cached_names())
                if (!before.count(n)) first_read()[card].push_back(n);
        if (!cold && !launch.back_to(card)) {
            state.SkipWithError(launch.bot->error().c_str());
            break;
        }
    }
    if (cold) state.counters["pictures"] = static_cast<double>(first_read()[card].size());
    if (timed > 0) {
        state.counters["touch_us"] = touch * 1e6 / timed;
        state.counters["frame_us"] = frame * 1e6 / timed;
        if (render) state.counters["gl_finish_us"] = finish * 1e6 / timed;
    }
    launch.end();
}

// Reads and decodes every picture the cold switch to `card` read, as the engine's
// texture source does: the bare cost of the files themselves.
void BM_Decode(benchmark::State& state, int card) {
    std::vector<std::string> names = first_read()[card];
    if (names.empty()) {
        state.SkipWithError("run after a cold switch to the same card (the default order)");
        return;
    }
    for (auto _ : state) {
        for (const std::string& n : names) {
            int w = 0, h = 0, comp = 0;
            unsigned char* data = stbi_load(engine::content_path(n).c_str(), &w, &h, &comp, 4);
            benchmark::DoNotOptimize(data);
            stbi_image_free(data);
        }
    }
    state.counters["pictures"] = static_cast<double>(names.size());
}

}  // namespace

int main(int argc, char** argv) {
    engine::set_content_root(DETECTIVE_ASSETS_DIR);
    std::vector<int> cards;
    for (int k = 1; k <= progress::case_count(); ++k) {
        const cases::CaseEntry* e = cases::case_for_card(k);
        if (e && e->scene) cards.push_back(k);
    }
    for (int card : cards) {
        const std::string c = "case" + std::to_string(card);
        for (bool render : {false, true}) {
            const std::string kind = render ? "/render" : "/logic";
            benchmark::RegisterBenchmark(("switch/" + c + kind + "/warm").c_str(), BM_Switch, card, render, false,
                                         false)
                ->UseManualTime()
                ->Unit(benchmark::kMicrosecond)
                ->Iterations(render ? 50 : 500);
            benchmark::RegisterBenchmark(("switch/" + c + kind + "/cold").c_str(), BM_Switch, card, render, true, false)
                ->UseManualTime()
                ->Unit(benchmark::kMicrosecond)
                ->Iterations(render ? 20 : 200);
            if (render)
                benchmark::RegisterBenchmark(("switch/" + c + kind + "/cold_at_once").c_str(), BM_Switch, card, render,
                                             true, true)
                    ->UseManualTime()
                    ->Unit(benchmark::kMicrosecond)
                    ->Iterations(20);
        }
        benchmark::RegisterBenchmark(("decode/" + c).c_str(), BM_Decode, card)
            ->Unit(benchmark::kMicrosecond)
            ->Iterations(100);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
