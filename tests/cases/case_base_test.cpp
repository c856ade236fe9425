// The pieces both series' case scenes share: parking, the case's looping
// effect, image buttons and leaving for level selection.

#include <gtest/gtest.h>

#include "cases/case_scene.h"
#include "cases/catalogue.h"
#include "cases/progress.h"
#include "cases/way_out.h"
#include "engine/actions.h"
#include "engine/director.h"
#include "engine/headless/harness.h"
#include "engine/log.h"
#include "engine/services.h"
#include "engine/texture_cache.h"
#include "front/levelselection.h"
#include "front/way_out.h"

namespace {

namespace act = engine::actions;

// The smallest case the shared code can run on: an empty view, one sprite to move and one button
// that counts its presses. The using lines at the end make the inherited helpers public so that
// the tests can call them directly.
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
    // Only keeps the place of the first touch, so a touch has no other effect here and the button
    // is tested alone.
    void touches_began(const engine::TouchSet& touches) override { touch_point = touches.front().location(); }

    using case_scene::add_foreground;
    using case_scene::leave_case;
    using case_scene::park;
    using case_scene::play;
    using case_scene::play_loop;
    using case_scene::stop_loop;
};

// The constructor clears the progress, sets the content root and installs the way out before it
// boots the scene. lv points to that first layer, so after a scene change it may only be compared,
// not used.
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
    // A test may end with a loop still playing, and the audio service is reached through a global
    // call. The body runs before h is destroyed, so the harness still exists here.
    ~CaseBase() override { engine::audio().stop_all_effects(); }
};

TEST_F(CaseBase, AParkedSpriteStaysParkedWhateverWasMovingIt) {
    // Parked at 0.5 s, the sprite is halfway through a 1 s move from (100, 100) to (800, 300). The
    // further second would bring it to (800, 300) if parking left the move running.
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
    // leave_case() has already stopped the loop, so this call must do nothing. It comes before
    // h.frame() because the next frame replaces the scene that lv belongs to.
    lv->stop_loop();
    int stops = 0;
    for (const auto& c : h.audio().calls()) {
        EXPECT_NE(c.what, "stop effects") << "only the loop is stopped";
        // The comparison adds 1 for each matching call, so the sum counts how often the loop was
        // stopped.
        stops += c.what == "stop effect Telephone_Theme_Sound.wav";
    }
    EXPECT_EQ(stops, 1);
    h.frame();
    EXPECT_NE(h.layer<levelselection>(), nullptr);
}

// A case leaves for whatever the front end installed, and with nothing
// installed it stays as it is, loop and all, with a log line.
TEST_F(CaseBase, LeavingGoesWhereTheFrontEndSaysAndNowhereWithoutIt) {
    // The way out is shared by all cases, so the test puts the front end's own back in its last
    // line.
    cases::set_way_out(nullptr);
    lv->play_loop("ticking.mp3");
    lv->leave_case();
    h.frame();
    EXPECT_EQ(h.layer<bare_case>(), lv);
    EXPECT_EQ(h.audio().looping().count("ticking.mp3"), 1u);
    EXPECT_TRUE(h.log().contains("no way out installed"));

    // The new way out leads to another bare_case. The layer type is then the same before and
    // after, and only the pointer shows that the scene has changed.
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
    // A multiset keeps duplicates, so a loop started twice would show up here too.
    EXPECT_EQ(h.audio().looping(), (std::multiset<std::string>{"Telephone_Theme_Sound.wav"}));
    lv->stop_loop();
}

TEST_F(CaseBase, AnImageButtonAnswersWhereItsMenuStandsAndNotOnceParked) {
    h.tap(120, 200);
    EXPECT_EQ(lv->pressed, 1);
    // The button answers where its menu stands, so it is the menu, its parent, that is parked.
    lv->park(lv->button->parent(), cases::FAR_PARK_POINT);
    h.tap(120, 200);
    EXPECT_EQ(lv->pressed, 1);
}

// A foreground that is not there is named in the log and left out: no
// stand-in over the search, nothing added; no picture, nothing at all.
TEST_F(CaseBase, AMissingForegroundIsLoggedAndLeftOut) {
    const std::size_t children = lv->child_count();
    EXPECT_EQ(lv->add_foreground(nullptr), nullptr);
    EXPECT_EQ(lv->add_foreground("no-such-front.png"), nullptr);
    EXPECT_TRUE(h.log().contains(
        "the foreground \"no-such-front.png\" cannot be read; the crime scene is shown without it"));
    EXPECT_EQ(lv->child_count(), children);
}

// Every case lays its own foreground over the whole frame: drawn after each
// hidden object, before each icon of the panel and the case screen.
TEST(Foreground, EachCaseDrawsItsOwnOverItsObjectsAndUnderItsIconsAndCaseScreen) {
    // Each card gets a harness of its own, and the trace names the card in a failure.
    for (int card = 1; card <= progress::case_count(); ++card) {
        SCOPED_TRACE("case " + std::to_string(card));
        engine::headless::Harness h;
        progress::reset();
        engine::set_content_root(DETECTIVE_ASSETS_DIR);
        front::install_way_out();
        h.boot(cases::case_for_card(card)->scene());
        const auto* c = h.layer<cases::case_scene>();
        ASSERT_NE(c, nullptr);
        const cases::case_view v = c->view();
        ASSERT_NE(v.foreground, nullptr);
        // The card number is padded to two digits: card 3 must show "Foreground_03.png".
        EXPECT_EQ(v.foreground->texture()->name, engine::format("Foreground_%02d.png", card));
        EXPECT_EQ(v.foreground->position(), (engine::Point{512, 384}));
        // Gives the place among the layer's direct children, which is the draw order, or -1 for a
        // node that is not one of them.
        auto order = [&](const engine::Node* n) {
            for (std::size_t i = 0; i < c->child_count(); ++i)
                if (c->child_at(i) == n) return static_cast<long>(i);
            return -1L;
        };
        const long front = order(v.foreground);
        // Cases differ in how many slots they fill, so null objects and icons are skipped, and so
        // is a missing case board below.
        for (int k = 0; k < cases::max_objects; ++k) {
            if (v.hidden_objects[k]) {
                EXPECT_LT(order(v.hidden_objects[k]), front) << "object " << k + 1;
            }
            if (v.panel_icons[k]) {
                EXPECT_GT(order(v.panel_icons[k]), front) << "icon " << k + 1;
            }
        }
        if (v.case_board) {
            EXPECT_GT(order(v.case_board), front);
        }
        // No fixture cleans up after this test, so the progress is cleared by hand at the end of
        // each round.
        progress::reset();
    }
}

}  // namespace
