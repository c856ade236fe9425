/*
 * Drives the director through a headless harness and checks what a recording layer receives. Each
 * fixture test boots a new scene holding one Board, whose `seen` list keeps delivered touches and
 * key presses in order. The tests step frames themselves, so they can look at the state between a
 * request, such as a scene replacement or an end, and the frame that carries it out. The director
 * is global, while the harness and the scene pointers belong to one test. The last two tests cover
 * the application's pause hooks and what is left once a harness is gone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/actions.h"
#include "engine/application.h"
#include "engine/headless/harness.h"
#include "engine/log.h"
#include "engine/menu.h"

namespace {

// Kept outside Board because it is read after the board's scene has been replaced, when the board
// can no longer be asked. A test that uses it sets it to zero first.
int next_scene_callbacks = 0;

// Records what reaches it; can ask for a new scene from a touch.
struct Board : engine::Layer {
    std::vector<std::string> seen;
    bool replace_on_touch = false;
    Board* next = nullptr;  // the board of the scene a touch asked for
    int pressed = 0;
    Board() {
        set_touch_enabled(true);
        set_keypad_enabled(true);
    }
    void touches_began(const engine::TouchSet& t) override {
        // Only the first touch of the set is recorded, and front() needs a set that is not empty.
        const engine::Point p = t.front().location();
        seen.push_back(engine::format("began %.0f,%.0f", p.x, p.y));
        if (replace_on_touch) {
            auto scene = engine::Scene::create();
            // The raw pointer is taken before the scene is moved away; the scene owns the board,
            // so the pointer is good only as long as that scene lives.
            next = scene->add_child(std::make_unique<Board>());
            engine::director().replace_scene(std::move(scene));
            seen.push_back("after replace");  // the handler runs on
        }
    }
    void touches_moved(const engine::TouchSet&) override { seen.push_back("moved"); }
    void touches_ended(const engine::TouchSet&) override { seen.push_back("ended"); }
    void key_back() override { seen.push_back("back"); }
    void button() { ++pressed; }
    void late() { ++next_scene_callbacks; }
};

struct DirectorTest : ::testing::Test {
    engine::headless::Harness h;
    // Owned by the scene, not by the fixture: it must not be used once a frame has carried out a
    // replacement or an end.
    Board* board = nullptr;
    void SetUp() override {
        auto scene = engine::Scene::create();
        board = scene->add_child(std::make_unique<Board>());
        h.boot(std::move(scene));
    }
};

}  // namespace

TEST_F(DirectorTest, ReplacementTakesEffectAtTheNextFrameAndPendingCallBacksNeverRun) {
    next_scene_callbacks = 0;
    // The same call is made pending twice, through the scheduler and through an action, both due
    // at 0.5 s. Either one outliving the scene would raise the counter.
    engine::director().scheduler().schedule_once(board, &Board::late, 0.5f);
    board->run_action(engine::actions::sequence(engine::actions::delay(0.5f), engine::actions::call(board, &Board::late)));
    board->replace_on_touch = true;
    // Used only to compare addresses, never dereferenced. The new scene is allocated while this
    // one is still alive, so the two addresses cannot coincide.
    engine::Scene* before = engine::director().running_scene();
    h.tap(100, 100);
    EXPECT_EQ(board->seen, (std::vector<std::string>{"began 100,100", "after replace", "ended"}));
    EXPECT_EQ(engine::director().running_scene(), before);  // still the old one until the frame
    h.frame();
    EXPECT_NE(engine::director().running_scene(), before);
    // Runs well past the 0.5 s at which both calls were due.
    h.advance(1.0);
    EXPECT_EQ(next_scene_callbacks, 0);
}

TEST_F(DirectorTest, AFingerDownWhenTheSceneChangesNeverReachesTheNewScene) {
    // A button that changes the scene as it is pressed: the finger is lifted
    // over the new scene, which neither sees it nor logs it.
    board->replace_on_touch = true;
    h.press(100, 100);
    Board* next = board->next;  // the old board goes at the frame
    ASSERT_NE(next, nullptr);
    h.frame();
    h.move(120, 120);
    h.release(120, 120);
    EXPECT_TRUE(next->seen.empty());
    // Has to be checked before the second lift below, which logs this very text.
    EXPECT_FALSE(h.log().contains("without a began")) << "a scene change is no fault";
    // The same finger down again is a new touch of the new scene.
    h.press(200, 200);
    h.release(200, 200);
    EXPECT_EQ(next->seen, (std::vector<std::string>{"began 200,200", "ended"}));
    h.release(200, 200);  // a second lift of it is a real fault
    EXPECT_TRUE(h.log().contains("touch 1 ended without a began"));
}

TEST_F(DirectorTest, ANullSceneIsRefusedWithALogLine) {
    engine::Scene* before = engine::director().running_scene();
    engine::director().replace_scene(nullptr);
    h.frame();
    EXPECT_EQ(engine::director().running_scene(), before);
    EXPECT_TRUE(h.log().contains("could not be made"));
}

TEST_F(DirectorTest, StoppedLoopRunsNothingAndTheFirstFrameAfterARestartHasNoTime) {
    engine::director().stop_animation();
    const double t = h.time();
    // Five seconds are asked for while the loop is stopped, so a clock that still ran would show
    // it clearly.
    h.advance(5.0);
    EXPECT_EQ(h.time(), t);
    engine::director().start_animation();
    h.frame();
    EXPECT_EQ(h.time(), t);  // dt 0: a long pause fires no burst of timers
    h.frame();
    EXPECT_NEAR(h.time(), t + 1.0 / 60.0, 1e-6);
}

TEST_F(DirectorTest, EndTearsTheScenesDownAtTheNextFrame) {
    engine::director().end();
    // end() only asks: the scene is still running until the next frame.
    EXPECT_NE(engine::director().running_scene(), nullptr);
    h.frame();
    EXPECT_TRUE(engine::director().ended());
    EXPECT_EQ(engine::director().running_scene(), nullptr);
    h.tap(10, 10);  // nothing to reach, nothing breaks
    h.back();
}

TEST_F(DirectorTest, StretchToFillMapsTheWholeViewOntoTheDesignFrame) {
    engine::GLView& view = engine::GLView::shared();
    view.set_frame_size(1280, 720);
    EXPECT_EQ(engine::director().win_size(), (engine::Size{1024, 768}));
    struct Case {
        engine::Point view, design;
    } cases[] = {{{0, 0}, {0, 768}}, {{1280, 720}, {1024, 0}}, {{640, 360}, {512, 384}}, {{1280, 0}, {1024, 768}}};
    for (const Case& c : cases) {
        const engine::Point p = engine::director().convert_to_gl(c.view);
        EXPECT_FLOAT_EQ(p.x, c.design.x);
        EXPECT_FLOAT_EQ(p.y, c.design.y);
    }
}

TEST_F(DirectorTest, BadTouchesAreDroppedAndTheGameGoesOn) {
    // An empty set must stop at the director, since Board's handler reads the first touch without
    // checking.
    engine::director().touches_began({});
    engine::director().touches_moved({{7, {10, 10}}});  // no began for id 7
    engine::director().touches_ended({{8, {10, 10}}});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    engine::director().touches_began({{1, {nan, 10}}});
    EXPECT_TRUE(board->seen.empty());
    EXPECT_TRUE(h.log().contains("without a began"));
    EXPECT_TRUE(h.log().contains("non-finite"));
    h.tap(1e30f, -1e30f);  // huge but finite: delivered
    // Two entries: the began and the ended of this one tap, as nothing before it was delivered.
    EXPECT_EQ(board->seen.size(), 2u);
    h.back();
    EXPECT_EQ(board->seen.back(), "back");
}

TEST_F(DirectorTest, AButtonCallsBackWhenATouchBeganAndEndedOnItAndTheLayerSeesTheTouchToo) {
    auto* menu = board->add_child(engine::Menu::create());
    auto* item = menu->add_item(engine::MenuItemImage::create("a.png", "b.png", board, &Board::button));
    // Centred on its position, the button covers 168 to 232 on both axes, so 200,200 is inside and
    // 500,500 is well outside.
    item->set_position(200, 200);  // the stand-in picture: 64 x 64
    h.tap(200, 200);
    EXPECT_EQ(board->pressed, 1);
    EXPECT_EQ(board->seen, (std::vector<std::string>{"began 200,200", "ended"}));

    h.press(200, 200);
    h.move(500, 500);
    h.release(500, 500);  // ended elsewhere: no call
    h.press(500, 500);
    h.release(200, 200);  // began elsewhere: no call
    EXPECT_EQ(board->pressed, 1);

    // The item keeps its own 200,200 inside the menu, so its centre is now at 300,200 in the
    // frame.
    menu->set_position(100, 0);  // moving the menu moves its buttons
    h.tap(300, 200);
    EXPECT_EQ(board->pressed, 2);
}

namespace {
struct App : engine::Application {
    std::vector<std::string> calls;
    bool launch_finished() override {
        calls.push_back("launch");
        return true;
    }
    void enter_background() override { calls.push_back("background"); }
    void enter_foreground() override { calls.push_back("foreground"); }
};
}  // namespace

TEST_F(DirectorTest, PauseAndResumeReachTheApplicationAndResumeNeedsAView) {
    App app;
    std::vector<std::string> posted;
    // The observer holds a reference to the local `posted`, so it has to be cleared before this
    // test returns.
    engine::add_notification_observer([&](const std::string& n) { posted.push_back(n); });
    EXPECT_EQ(app.run(), 0);
    engine::host_pause();
    engine::host_resume();
    // Without a view the second resume must do nothing; otherwise `calls` would end with a second
    // "foreground".
    engine::director().set_open_gl_view(nullptr);
    engine::host_resume();
    engine::clear_notification_observers();
    EXPECT_EQ(app.calls, (std::vector<std::string>{"launch", "background", "foreground"}));
    EXPECT_EQ(posted, (std::vector<std::string>{"event_come_to_background"}));
}

// Not a fixture test, because the harness has to be destroyed inside the body for the counts to be
// read afterwards.
TEST(Lifetime, AResetDirectorHoldsNoNodesActionsOrTimers) {
    const std::size_t before = engine::Node::live_count();
    {
        engine::headless::Harness h;
        auto scene = engine::Scene::create();
        auto* board = scene->add_child(std::make_unique<Board>());
        // Neither this endless action nor the 5 s timer finishes by itself here, so the zero
        // counts at the end come from the teardown.
        board->run_action(engine::actions::repeat_forever(engine::actions::blink(1.0f, 2)));
        engine::director().scheduler().schedule_once(board, &Board::late, 5.0f);
        h.boot(std::move(scene));
        // Two more nodes: the scene and its board.
        EXPECT_EQ(engine::Node::live_count(), before + 2);
    }
    EXPECT_EQ(engine::Node::live_count(), before);
    EXPECT_EQ(engine::director().action_manager().count(), 0u);
    EXPECT_EQ(engine::director().scheduler().count(), 0u);
}
