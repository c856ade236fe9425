/*
 * Checks timed actions on a scene node by stepping game time at 60 frames a second with no window.
 * A test hands an action to a node, the harness advances the director, and the checks then read
 * the node's place, scale, visibility or texture. Call-backs are dated by the director's frame
 * counter, so a test notes the counter first and compares differences. The director and its action
 * manager are shared by the whole process, so the fixture boots a fresh scene for each test. The
 * last test replaces the harness's short steps with one huge frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/actions.h"
#include "engine/headless/harness.h"
#include "engine/sprite.h"
#include "engine/texture_cache.h"

namespace a = engine::actions;
using engine::Node;

namespace {

// A layer that counts its call-backs and notes the frame each came in.
struct Probe : engine::Layer {
    // Holds absolute frame numbers, which mean something only against a frame() noted earlier in
    // the same test.
    std::vector<unsigned long> calls;
    void hit() { calls.push_back(engine::director().frames()); }
    void stop_me() { stop_all_actions(); }
};

// The booted scene owns the probe and the fixture keeps only a plain pointer. Once a test replaces
// the scene, that pointer must not be used again.
struct Actions : ::testing::Test {
    engine::headless::Harness h;
    Probe* probe = nullptr;
    void SetUp() override {
        auto scene = engine::Scene::create();
        probe = scene->add_child(std::make_unique<Probe>());
        h.boot(std::move(scene));
    }
    unsigned long frame() const { return engine::director().frames(); }
};

}  // namespace

TEST_F(Actions, ASequenceHandsLeftoverTimeOnSoSixStepsOfPointEightEndAtFourPointEight) {
    std::vector<engine::ActionPtr> steps;
    // Targets run from 1 to 6, so the final scale of 6 also shows that the last step was reached.
    for (int i = 0; i < 6; ++i) steps.push_back(a::scale_to(0.8f, 1.0f + i));
    steps.push_back(a::call(probe, &Probe::hit));
    const unsigned long start = frame();
    probe->run_action(a::sequence(std::move(steps)));
    h.advance(4.8);
    ASSERT_EQ(probe->calls.size(), 1u);
    // Each 0.8 s step is 48 frames, and six of them make 288.
    EXPECT_EQ(probe->calls[0] - start, 288u);  // 4.8 s at 60 frames a second, not a frame later per step
    EXPECT_FLOAT_EQ(probe->scale_x(), 6.0f);
}

TEST_F(Actions, MoveToStartsFromWhereTheNodeIsWhenItStarts) {
    probe->set_position(0, 0);
    probe->run_action(a::sequence(a::delay(0.5f), a::move_to(0.5f, {100, 0})));
    probe->run_action(a::move_to(0.25f, {0, 40}));  // runs side by side, then is done
    h.advance(0.25);
    EXPECT_FLOAT_EQ(probe->position().y, 40.0f);
    h.advance(0.25);  // the move starts here, from (0, 40)
    h.advance(0.25);
    // Halfway from (0, 40) to (100, 0) is (50, 20). Had the move taken its start when it was
    // built, at (0, 0), y would be 0 here.
    EXPECT_NEAR(probe->position().x, 50.0f, 0.01f);
    EXPECT_NEAR(probe->position().y, 20.0f, 0.01f);
    h.advance(0.25);
    EXPECT_FLOAT_EQ(probe->position().x, 100.0f);
    EXPECT_FLOAT_EQ(probe->position().y, 0.0f);
    EXPECT_EQ(probe->running_action_count(), 0u);
}

TEST_F(Actions, BlinkTogglesAndRestoresTheVisibilityItStartedWith) {
    for (bool start_visible : {true, false}) {
        probe->set_visible(start_visible);
        probe->run_action(a::blink(0.5f, 2));
        bool saw_other = false;
        // The blink lasts 0.5 s, which is 30 frames: 29 are watched here, and the thirtieth, after
        // the loop, must end it and put the visibility back.
        for (int i = 0; i < 29; ++i) {
            h.frame();
            saw_other |= probe->visible() != start_visible;
        }
        EXPECT_TRUE(saw_other);
        h.frame();
        EXPECT_EQ(probe->visible(), start_visible);
        EXPECT_EQ(probe->running_action_count(), 0u);
    }
}

TEST_F(Actions, RepeatForeverPulsesWithoutDrift) {
    probe->set_scale(1.0f);
    probe->run_action(a::repeat_forever(a::sequence(a::scale_to(0.3f, 1.1f), a::scale_to(0.3f, 1.0f))));
    h.advance(0.3);
    EXPECT_FLOAT_EQ(probe->scale_x(), 1.1f);
    // The first 0.3 s ends on the peak of a 0.6 s period. Sixty whole periods, 36 s or 2160
    // frames, must land on the same peak, so time lost at each turn would add up and show.
    h.advance(60 * 0.6);  // sixty more pulses
    EXPECT_FLOAT_EQ(probe->scale_x(), 1.1f);
    EXPECT_FLOAT_EQ(probe->scale_y(), 1.1f);
    EXPECT_EQ(probe->running_action_count(), 1u);
}

TEST_F(Actions, ShowHideAndCallRunInTheSameFrameAsTheStepBefore) {
    probe->run_action(a::sequence(a::hide(), a::delay(0.1f), a::show(), a::call(probe, &Probe::hit)));
    const unsigned long start = frame();
    h.frame();
    EXPECT_FALSE(probe->visible());
    h.advance(0.1);
    EXPECT_TRUE(probe->visible());
    ASSERT_EQ(probe->calls.size(), 1u);
    // The hide takes no time, so the delay already uses the first frame. Its 0.1 s is six frames,
    // and the show and the call share the sixth.
    EXPECT_EQ(probe->calls[0] - start, 6u);
}

TEST_F(Actions, StoppingFromACallBackStopsTheRestOfTheSequence) {
    // The stop arrives while the manager is running this very sequence. It must cancel the call
    // behind it and also the second sequence, whose 0.1 s delay would have ended within the 0.2 s
    // advanced.
    probe->run_action(a::sequence(a::call(probe, &Probe::stop_me), a::call(probe, &Probe::hit)));
    probe->run_action(a::sequence(a::delay(0.1f), a::call(probe, &Probe::hit)));
    h.advance(0.2);
    EXPECT_TRUE(probe->calls.empty());
    EXPECT_EQ(probe->running_action_count(), 0u);

    probe->run_action(a::sequence(a::stop_all(), a::call(probe, &Probe::hit)));
    h.advance(0.1);
    EXPECT_TRUE(probe->calls.empty());
}

TEST_F(Actions, StoppingKeepsValuesWhereTheyAre) {
    probe->set_position(0, 0);
    probe->run_action(a::move_to(1.0f, {100, 0}));
    h.advance(0.5);
    probe->stop_all_actions();
    h.advance(0.5);
    EXPECT_NEAR(probe->position().x, 50.0f, 0.01f);
}

TEST_F(Actions, FrameAnimationShowsEachPictureAndTheLastStays) {
    auto* sprite = probe->add_child(engine::Sprite::create("first.png"));
    const engine::Texture* first = sprite->texture();
    sprite->run_action(a::animate({"second.png", "third.png"}, 0.5f));
    h.frame();
    // Each picture stays for 0.5 s. One frame plus 0.5 s is just past the change to the third, and
    // two more seconds are well past the end of the animation.
    EXPECT_EQ(sprite->texture()->name, "second.png");
    h.advance(0.5);
    EXPECT_EQ(sprite->texture()->name, "third.png");
    h.advance(2.0);
    EXPECT_EQ(sprite->texture()->name, "third.png");
    EXPECT_NE(sprite->texture(), first);
}

TEST_F(Actions, WavesRecordTheirGridForTheRenderer) {
    probe->run_action(a::waves(2.0f, 10, 8, 3, 12.0f, true, false));
    h.advance(1.0);
    const engine::WavesGrid* g = probe->grid();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->columns, 10);
    EXPECT_EQ(g->rows, 8);
    // Read halfway through the two seconds, so the time is elapsed seconds and not a fraction of
    // the duration, which would be 0.5. The tolerance is a little over one frame.
    EXPECT_NEAR(g->time, 1.0f, 0.02f);
    EXPECT_TRUE(g->horizontal);
    EXPECT_FALSE(g->vertical);
}

TEST_F(Actions, ActionsDieWithTheirNode) {
    auto* sprite = probe->add_child(engine::Sprite::create("first.png"));
    // A repeat without end cannot finish by itself, so the count can fall to zero only because the
    // node went with its scene.
    sprite->run_action(a::repeat_forever(a::blink(1.0f, 3)));
    EXPECT_EQ(engine::director().action_manager().count(), 1u);
    engine::director().replace_scene(engine::Scene::create());
    h.frame();
    EXPECT_EQ(engine::director().action_manager().count(), 0u);
}

// A frame of any length returns, and leaves each action where short frames
// would: a pulse at the point of its period the time comes to, a sequence
// finished with its call made, a blink with the visibility it began with.
// A repeat that calls back calls once a run, up to its bound in one frame.
TEST_F(Actions, AFrameOfAnyLengthReturnsAndLandsWhereShortFramesWould) {
    for (const double seconds : {1e3, 1e6, 1e9, 1e30, double{std::numeric_limits<float>::max()}}) {
        SCOPED_TRACE(seconds);
        auto* pulse = probe->add_child(std::make_unique<Node>());
        // 0.375 and 0.625 are exact in binary and add up to a period of exactly 1 s, so the
        // remainder worked out below carries no rounding of its own.
        pulse->run_action(a::repeat_forever(a::sequence(a::scale_to(0.375f, 2.0f), a::scale_to(0.625f, 1.0f))));
        auto* course = probe->add_child(std::make_unique<Node>());
        course->run_action(a::sequence(a::delay(2.0f), a::move_to(1.0f, {100, 0}), a::call(probe, &Probe::hit),
                                       a::scale_to(0.5f, 3.0f)));
        auto* blinker = probe->add_child(std::make_unique<Node>());
        blinker->run_action(a::repeat_forever(a::sequence(a::hide(), a::delay(0.3f), a::blink(0.7f, 3))));
        auto* caller = probe->add_child(std::make_unique<Probe>());
        caller->run_action(a::repeat_forever(a::sequence(a::delay(2.0f), a::call(caller, &Probe::hit))));
        probe->calls.clear();

        engine::director().main_loop(static_cast<float>(seconds));

        // The loop receives a float, so the remainder is taken from the same rounded value. All
        // five lengths are whole numbers as floats: `into` is 0, the pulse is back at 1.0, and the
        // blinker has just been hidden again.
        const double into = std::fmod(static_cast<double>(static_cast<float>(seconds)), 1.0);
        const double expected = into < 0.375 ? 1.0 + into / 0.375 : 2.0 - (into - 0.375) / 0.625;
        EXPECT_NEAR(pulse->scale_x(), expected, 1e-4);
        EXPECT_EQ(course->position(), (engine::Point{100, 0}));
        EXPECT_FLOAT_EQ(course->scale_x(), 3.0f);
        EXPECT_EQ(probe->calls.size(), 1u);
        EXPECT_EQ(course->running_action_count(), 0u);
        if (into < 0.3) {
            EXPECT_FALSE(blinker->visible());  // between its hide and its blink
        }
        // 1000 s over a 2 s period gives 500 runs. The longer frames would need 500,000 or more,
        // so there the bound decides.
        if (seconds == 1e3) EXPECT_EQ(caller->calls.size(), 500u);  // one every two seconds
        else EXPECT_EQ(caller->calls.size(), static_cast<std::size_t>(engine::most_runs_a_frame));
        // And on from there at the usual pace.
        caller->calls.clear();
        h.advance(4.0);
        EXPECT_EQ(caller->calls.size(), 2u);
        EXPECT_EQ(pulse->running_action_count(), 1u);
        // The nodes remain children of the probe, so their endless actions must be stopped or they
        // would run on into the next length's frame.
        for (Node* n : std::initializer_list<Node*>{pulse, course, blinker, caller}) n->stop_all_actions();
    }
}
