// A host that sends touches from one thread while another renders (an Android
// app that calls the touch entries from its UI thread, a common mistake): the
// game takes the calls one after the other. One thread steps frames through
// the shell while the other plays the title, level selection and case 1 with
// touches, drags, two fingers, the Back key, pause and resume, each landing
// while a frame may be running. Nothing may crash or trip a sanitizer, and
// afterwards the game answers as ever.

#include <atomic>
#include <climits>
#include <functional>
#include <thread>
#include <vector>

#include "tests/lifecycle/play.h"

namespace lifecycle {
namespace {

// Keeps the two threads close without a clock: the toucher lets the renderer
// run at most `slack` frames past the frame it acts at, and waits for that
// frame; so the game is where the script expects it whichever way the calls
// interleave. Both wait by yielding, not sleeping, so the renderer is still
// stepping its slack frames when the touch lands.
class Pace {
public:
    static constexpr long slack = 8;

    // The renderer, before frame `f` (from 0) and after it.
    void before_frame(long f) const {
        while (allowed_.load() <= f) std::this_thread::yield();
    }
    void after_frame(long f) { frames_.store(f + 1); }
    // The toucher: lets the renderer run on and returns once frame `at` is stepped.
    void reach(long at) {
        allowed_.store(at + slack);
        while (frames_.load() < at) std::this_thread::yield();
    }
    void release() { allowed_.store(LONG_MAX); }

private:
    std::atomic<long> frames_{0};
    std::atomic<long> allowed_{0};
};

// What the touching thread does, in view pixels of the 1024 x 768 surface
// (design y flipped); every call goes through the hosts' entries.
void touch(void (*entry)(const int*, const float*, const float*, std::size_t), std::vector<int> ids,
           std::vector<engine::Point> design) {
    std::vector<float> xs, ys;
    for (engine::Point p : design) {
        xs.push_back(p.x);
        ys.push_back(768.0f - p.y);
    }
    entry(ids.data(), xs.data(), ys.data(), ids.size());
}
void send_tap(engine::Point p) {
    touch(shell::touches_began, {1}, {p});
    touch(shell::touches_ended, {1}, {p});
}

struct Step {
    long after;  // frames after the step before
    std::function<void()> act;
};

// One round from the title, which has just come: Play, card 1, then `found`
// of case 1's objects (the taps of tests/cases/scripts/case1_solved.txt) with
// a drag, two fingers, a cancelled touch, the HINT label and a pause among
// them, Back out of the case and Back from level selection to the title.
void round(std::vector<Step>& script, int found) {
    static const engine::Point objects[] = {{619.8f, 549.6f}, {546.9f, 628.5f}, {996.3f, 572.6f},
                                            {802.5f, 546.6f}, {840.5f, 496.8f}, {710.6f, 548.6f}};
    script.push_back({40, [] { send_tap({418, 348}); }});  // Play, once it has slid in
    script.push_back({30, [] { send_tap({872, 508}); }});  // level selection's next arrow and back
    script.push_back({2, [] { send_tap({150, 508}); }});
    script.push_back({20, [] { send_tap({509, 530}); }});  // card 1: the case opens
    for (int k = 0; k < found; ++k) {
        const engine::Point p = objects[k];
        script.push_back({30, [p] { send_tap(p); }});
        script.push_back({1, [] {
                              touch(shell::touches_began, {2}, {{100, 300}});
                              touch(shell::touches_moved, {2}, {{400, 420}});
                          }});
        script.push_back({1, [] { touch(shell::touches_moved, {2}, {{700, 500}}); }});
        script.push_back({1, [] {
                              touch(shell::touches_began, {3}, {{300, 200}});
                              touch(shell::touches_ended, {2, 3}, {{700, 500}, {300, 200}});
                          }});
    }
    script.push_back({30, [] {
                          touch(shell::touches_began, {4}, {{50, 30}});  // the HINT label
                          touch(shell::touches_cancelled, {4}, {{50, 30}});
                      }});
    script.push_back({1, [] { send_tap({50, 30}); }});
    script.push_back({1, shell::pause});
    script.push_back({5, shell::resume});
    script.push_back({10, shell::key_back});  // out of the case
    script.push_back({40, shell::key_back});  // to the title
}

using TwoThreads = Game;

TEST_F(TwoThreads, TouchesFromAnotherThreadWhileFramesRun) {
    launch();
    std::vector<Step> script;
    for (int r = 0; r < 210; ++r) round(script, r % 7);
    long total = 0;
    for (const Step& s : script) total += s.after;

    Pace pace;
    std::thread renderer([&] {
        for (long f = 0; f < total + Pace::slack; ++f) {
            pace.before_frame(f);
            shell::step_frame(static_cast<float>(frame));
            pace.after_frame(f);
        }
    });
    long at = 0;
    for (const Step& s : script) {
        at += s.after;
        pace.reach(at);
        s.act();
    }
    pace.release();
    renderer.join();

    // The game answers: the title again, Play, then case 1 from its card.
    shell::step_frame(static_cast<float>(frame));
    ASSERT_FALSE(shell::ended());
    ASSERT_NE(title(), nullptr);
    h.advance(0.5);
    send_tap({418, 348});
    shell::step_frame(static_cast<float>(frame));
    ASSERT_NE(selection(), nullptr);
    send_tap({509, 530});
    shell::step_frame(static_cast<float>(frame));
    ASSERT_NE(lv(), nullptr);
    EXPECT_EQ(lv()->view().stage, 0);
}

}  // namespace
}  // namespace lifecycle
