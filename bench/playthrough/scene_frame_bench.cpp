// One frame of the game's busiest moment of each kind of scene, logic only
// (actions, timers, particles; no drawing), and the same with the draw list
// built as a renderer would ask for it:
//
//   title          the pulses, the breathing police and the flashing light
//   selection      a card change: card, badge and fox blinking, lock_checker
//   search         a case mid-search: a hint's sparkles, an object flying home
//                  under its stars (case 1 adds the waving water; in case 3
//                  the intro picture still lies over the whole scene)
//   sweep          the case screen with the scanner bar sweeping (case 2: the
//                  fingerprint scan)
//
// Each moment is reached by the playthrough bot from a fresh launch; frames
// are timed one by one, and the moment is set up again before it runs out
// (the set-up is not timed). Goal: at most 5 us a frame, logic only.
//
//   bench_scene_frame [benchmark flags]

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "cases/progress.h"
#include "cases/series_one/case_level.h"
#include "engine/director.h"
#include "front/HelloWorld.h"
#include "front/levelselection.h"
#include "tests/support/playthrough/fresh_process.h"
#include "tests/support/playthrough/playthrough.h"
#include "tests/support/playthrough/series_one_play.h"

namespace {

namespace s1 = playthrough::series_one_play;

// A moment of the game, reached from a fresh launch, that lasts `frames` frames.
struct Moment {
    std::unique_ptr<playthrough::FreshProcess> process;
    playthrough::Driver driver;
    std::unique_ptr<playthrough::Bot> bot;

    void fresh() {
        bot.reset();
        process.reset();
        process = std::make_unique<playthrough::FreshProcess>(DETECTIVE_ASSETS_DIR);
        bot = std::make_unique<playthrough::Bot>(driver);
    }
    bool case_open(int card) {
        if (!bot->leave_title()) return false;
        for (int k = 1; k < card; ++k) *progress::completion_flag(k) = 1;  // the cases before, as solved
        bot->frame();
        return bot->open_card(card);
    }
};

enum class Kind { title, selection, search, sweep };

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
            return bot.tap(c->hint_count_label, "the hint count") && bot.tap(c->hidden_objects[1], "object 2");
        }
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
        case Kind::sweep: return 270;     // the sweep lasts 4.8 s
    }
    return 1;
}

void BM_SceneFrame(benchmark::State& state, Kind kind, int card, bool draw_list) {
    Moment m;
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
        if (draw_list) engine::director().build_draw_list();
        const auto t1 = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        --left;
    }
    state.counters["actions"] = static_cast<double>(engine::director().action_manager().count());
    state.counters["timers"] = static_cast<double>(engine::director().scheduler().count());
    state.counters["nodes"] = static_cast<double>(engine::Node::live_count());
    m.bot.reset();
    m.process.reset();
}

void add(const char* name, Kind kind, int card) {
    for (bool draw_list : {false, true}) {
        const std::string n = std::string(name) + (draw_list ? "/with_draw_list" : "/logic");
        benchmark::RegisterBenchmark(n.c_str(), BM_SceneFrame, kind, card, draw_list)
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
    add("sweep/case1", Kind::sweep, 1);
    add("sweep/case4", Kind::sweep, 4);
    add("sweep/case2", Kind::sweep, 2);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
