// The pieces both series' case scenes share: parking, the case's looping
// effect, image buttons and leaving for level selection.

#include <gtest/gtest.h>

#include "cases/case_scene.h"
#include "cases/progress.h"
#include "cases/way_out.h"
#include "engine/actions.h"
#include "engine/director.h"
#include "engine/headless/harness.h"
#include "engine/services.h"
#include "front/levelselection.h"
#include "front/way_out.h"

namespace {

namespace act = engine::actions;

struct bare_case : cases::case_scene {
    cases::case_view view() const override { return {}; }
    int case_number() const override { return 1; }
    int pressed = 0;
    engine::Sprite* sliding = nullptr;
    engine::MenuItemImage* button = nullptr;

    bool init() override {
        if (!engine::Layer::init()) return false;
        set_touch_enabled(true);
        take_layout();
        sliding = add_sprite("Arrest.png", {100, 100});
        button = add_image_button("level3_bgobj1.png", "level3_bgobj1.png", to_screen(120, 200), [this] { ++pressed; });
        return true;
    }
    void touches_began(const engine::TouchSet& touches) override { touch_point = touches.front().location(); }

    using case_scene::leave_case;
    using case_scene::park;
    using case_scene::play;
    using case_scene::play_loop;
    using case_scene::stop_loop;
};

struct CaseBase : ::testing::Test {
    engine::headless::Harness h;
    bare_case* lv = nullptr;
    CaseBase() {
        progress::reset();
        engine::set_content_root(DETECTIVE_ASSETS_DIR);
        front::install_way_out();  // as the launch does
        h.boot(engine::scene_of<bare_case>());
        lv = h.layer<bare_case>();
    }
    ~CaseBase() override { engine::audio().stop_all_effects(); }
};

TEST_F(CaseBase, AParkedSpriteStaysParkedWhateverWasMovingIt) {
    lv->sliding->run_action(act::move_to(1.0f, {800, 300}));
    h.advance(0.5);
    lv->park(lv->sliding);
    h.advance(1.0);
    EXPECT_EQ(lv->sliding->position(), cases::PARK_POINT);
}

TEST_F(CaseBase, LeavingStopsTheCasesLoopAloneAndAStoppedLoopIsNotStoppedTwice) {
    lv->play_loop("Telephone_Theme_Sound.wav");
    lv->play("button_click.mp3");
    lv->leave_case();
    EXPECT_TRUE(h.audio().looping().empty());
    lv->stop_loop();
    int stops = 0;
    for (const auto& c : h.audio().calls()) {
        EXPECT_NE(c.what, "stop effects") << "only the loop is stopped";
        stops += c.what == "stop effect Telephone_Theme_Sound.wav";
    }
    EXPECT_EQ(stops, 1);
    h.frame();
    EXPECT_NE(h.layer<levelselection>(), nullptr);
}

// A case leaves for whatever the front end installed, and with nothing
// installed it stays as it is, loop and all, with a log line.
TEST_F(CaseBase, LeavingGoesWhereTheFrontEndSaysAndNowhereWithoutIt) {
    cases::set_way_out(nullptr);
    lv->play_loop("ticking.mp3");
    lv->leave_case();
    h.frame();
    EXPECT_EQ(h.layer<bare_case>(), lv);
    EXPECT_EQ(h.audio().looping().count("ticking.mp3"), 1u);
    EXPECT_TRUE(h.log().contains("no way out installed"));

    cases::set_way_out([] { return engine::scene_of<bare_case>(); });
    lv->leave_case();
    h.frame();
    EXPECT_NE(h.layer<bare_case>(), nullptr);
    EXPECT_NE(h.layer<bare_case>(), lv);
    EXPECT_TRUE(h.audio().looping().empty());
    front::install_way_out();
}

TEST_F(CaseBase, ANewLoopStopsTheOneBefore) {
    lv->play_loop("ticking.mp3");
    lv->play_loop("Telephone_Theme_Sound.wav");
    EXPECT_EQ(h.audio().looping(), (std::multiset<std::string>{"Telephone_Theme_Sound.wav"}));
    lv->stop_loop();
}

TEST_F(CaseBase, AnImageButtonAnswersWhereItsMenuStandsAndNotOnceParked) {
    h.tap(120, 200);
    EXPECT_EQ(lv->pressed, 1);
    lv->park(lv->button->parent(), cases::FAR_PARK_POINT);
    h.tap(120, 200);
    EXPECT_EQ(lv->pressed, 1);
}

}  // namespace
