#include <gtest/gtest.h>

#include <limits>

#include "engine/actions.h"
#include "engine/headless/harness.h"

namespace {

struct Clock : engine::Layer {
    int ticks = 0;
    int once = 0;
    int every = 0;
    float seen_x = -1;
    std::vector<std::string> order;
    void tick(float) {
        ++ticks;
        order.push_back("interval");
    }
    void fire_once() {
        ++once;
        order.push_back("once");
    }
    void each_frame(float) {
        ++every;
        seen_x = position().x;
        order.push_back("frame");
    }
    void stop_self(float) {
        ++ticks;
        engine::director().scheduler().unschedule(this, &Clock::stop_self);
    }
    void schedule_later() { engine::director().scheduler().schedule_once(this, &Clock::fire_once, 1.0f); }
};

struct Timers : ::testing::Test {
    engine::headless::Harness h;
    Clock* clock = nullptr;
    engine::Scheduler& s = engine::director().scheduler();
    void SetUp() override {
        auto scene = engine::Scene::create();
        clock = scene->add_child(std::make_unique<Clock>());
        h.boot(std::move(scene));
    }
};

}  // namespace

TEST_F(Timers, AnIntervalTimerFiresOneIntervalLaterAndKeepsTheRemainder) {
    s.schedule(clock, &Clock::tick, 0.3f);
    h.advance(0.29);
    EXPECT_EQ(clock->ticks, 0);
    h.advance(0.01 + 1e-9);
    EXPECT_EQ(clock->ticks, 1);
    h.advance(60.0 - 0.3);  // a 0.3 s clock stepped at 1/60 s for a minute
    EXPECT_EQ(clock->ticks, 200);
}

TEST_F(Timers, AskingAgainOnlyUpdatesTheInterval) {
    s.schedule(clock, &Clock::tick, 1.0f);
    h.advance(0.5);
    s.schedule(clock, &Clock::tick, 1.0f);  // neither a second run nor a new wait
    h.advance(0.5);
    EXPECT_EQ(clock->ticks, 1);
    s.schedule(clock, &Clock::tick, 0.5f);
    h.advance(0.5);
    EXPECT_EQ(clock->ticks, 2);
    EXPECT_EQ(s.count(), 1u);
}

TEST_F(Timers, EveryFrameTimersRunLastAndSeeTheFramesActions) {
    clock->set_position(0, 0);
    clock->run_action(engine::actions::move_to(1.0f / 60.0f, {7, 0}));
    s.schedule(clock, &Clock::each_frame, 0.0f);
    s.schedule(clock, &Clock::tick, 1.0f / 60.0f);
    s.schedule_once(clock, &Clock::fire_once, 1.0f / 60.0f);
    h.frame();
    EXPECT_FLOAT_EQ(clock->seen_x, 7.0f);
    EXPECT_EQ(clock->order, (std::vector<std::string>{"interval", "once", "frame"}));
    h.advance(1.0);
    EXPECT_EQ(clock->once, 1);
    EXPECT_EQ(clock->every, 61);
}

TEST_F(Timers, UnscheduleFromInsideTheMethodIsSafe) {
    s.schedule(clock, &Clock::stop_self, 0.1f);
    h.advance(1.0);
    EXPECT_EQ(clock->ticks, 1);
    EXPECT_EQ(s.count(), 0u);
}

TEST_F(Timers, AOneShotAskedForInsideAFrameWaitsItsFullDelay) {
    // Scheduled from an action's call-back, during the frame: not a frame early.
    clock->run_action(engine::actions::call(clock, &Clock::schedule_later));
    h.frame();
    h.advance(1.0 - 1.0 / 60.0);
    EXPECT_EQ(clock->once, 0);
    h.frame();
    EXPECT_EQ(clock->once, 1);
}

TEST_F(Timers, TimersDieWithTheSceneAndNeverRun) {
    s.schedule_once(clock, &Clock::fire_once, 1.0f);
    s.schedule(clock, &Clock::tick, 0.1f);
    h.advance(0.5);
    const int ticks = clock->ticks;
    EXPECT_GT(ticks, 0);
    engine::director().replace_scene(engine::Scene::create());
    h.advance(2.0);
    EXPECT_EQ(s.count(), 0u);
}

// A frame of any length returns. An interval timer fires once for each whole
// interval, up to its bound in one frame, and keeps the remainder; a clock
// that stops itself stops where short frames would stop it; a one-shot fires
// once; an every-frame timer once.
struct Countdown : engine::Layer {
    int left = 180;
    void tick(float) {
        if (--left == 0) engine::director().scheduler().unschedule(this, &Countdown::tick);
    }
};

TEST_F(Timers, AFrameOfAnyLengthReturnsAndFiresAsShortFramesWould) {
    for (const double seconds : {1e3, 1e6, 1e9, 1e30, double{std::numeric_limits<float>::max()}}) {
        SCOPED_TRACE(seconds);
        clock->ticks = clock->once = clock->every = 0;
        s.schedule(clock, &Clock::tick, 2.0f);
        s.schedule_once(clock, &Clock::fire_once, 2.0f);
        s.schedule(clock, &Clock::each_frame, 0.0f);
        auto* countdown = clock->add_child(std::make_unique<Countdown>());
        s.schedule(countdown, &Countdown::tick, 1.0f);

        engine::director().main_loop(static_cast<float>(seconds));

        const int fired = seconds == 1e3 ? 500 : engine::Scheduler::most_fires_a_frame;
        EXPECT_EQ(clock->ticks, fired);
        EXPECT_EQ(clock->once, 1);
        EXPECT_EQ(clock->every, 1);
        EXPECT_EQ(countdown->left, 0);
        EXPECT_FALSE(s.is_scheduled(countdown, &Countdown::tick));
        // On from there at the usual pace, the remainder kept.
        h.advance(2.0);
        EXPECT_EQ(clock->ticks, fired + 1);
        s.unschedule_all(clock);
    }
}
