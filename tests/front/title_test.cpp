// The title scene: pop-in, slide-in, pulses, the light, the Play button and the Back key.

#include "engine/texture_cache.h"
#include "game_fixture.h"

namespace {

using Title = GameTest;

// The result is the factor itself, worked out in double and narrowed once: 2 * 1.1 * 0.5 = 1.1.
float uniform(double factor) { return static_cast<float>((1.0 + 1.0) * factor * 0.5); }

TEST_F(Title, SetUpPlacesTheSpritesAndRunsTheOpeningMoves) {
    launch();
    HelloWorld* t = title();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->win_size, (engine::Size{1024, 768}));
    EXPECT_FLOAT_EQ(t->scale_x, 1.0f);
    EXPECT_FLOAT_EQ(t->scale_y, 1.0f);
    EXPECT_EQ(t->backdrop->position(), (engine::Point{512, 384}));
    EXPECT_EQ(t->title_police->position(), (engine::Point{174, 244}));
    EXPECT_EQ(t->police_light->position(), (engine::Point{502, 687}));
    EXPECT_EQ(t->title_logo->position(), (engine::Point{811, 524}));
    // The button starts beyond the left edge, at minus its resting x, and the logo starts at scale
    // 0, so neither is in its final state until the opening moves have run.
    EXPECT_EQ(t->play_button->position(), (engine::Point{-418, 348}));
    EXPECT_FLOAT_EQ(t->title_logo->scale_x(), 0.0f);

    // Draw order: the order the sprites were added.
    ASSERT_EQ(t->child_count(), 5u);
    EXPECT_EQ(t->child_at(0), t->backdrop);
    EXPECT_EQ(t->child_at(1), t->title_logo);
    EXPECT_EQ(t->child_at(2), t->play_button);
    EXPECT_EQ(t->child_at(3), t->title_police);
    EXPECT_EQ(t->child_at(4), t->police_light);

    h.advance(0.3);
    // The logo overshoots: it goes from 0 to 1.1 in the first 0.3 s, then settles back to 1.0 by
    // 0.6 s. The button's slide ends at the first of these two marks.
    EXPECT_NEAR(t->title_logo->scale_x(), uniform(1.1), 1e-5);
    EXPECT_NEAR(t->play_button->position().x, 418.0f, 1e-3);
    h.advance(0.3);
    EXPECT_NEAR(t->title_logo->scale_x(), uniform(1.0), 1e-5);
    EXPECT_NEAR(t->title_logo->scale_y(), uniform(1.0), 1e-5);
}

TEST_F(Title, LightStaysStillForASecondThenFlashesOnceASecond) {
    launch();
    HelloWorld* t = title();
    auto picture = [&] { return t->police_light->texture()->name; };
    for (int i = 0; i < 55; ++i) {
        h.frame();
        ASSERT_EQ(picture(), "Light_01.png") << "frame " << i;
    }
    EXPECT_EQ(t->play_button->running_action_count(), 0u);
    // Advancing by what is left up to 1.1 on the harness clock keeps the checks clear of the 1.0 s
    // mark, however much time the loop above took. The later checks then fall at 1.6 and 2.1, so
    // each picture holds for half a second and the pair repeats every second.
    h.advance(1.0 - h.time() + 0.1);  // play_animation has run
    EXPECT_EQ(picture(), "Light_02.png");
    h.advance(0.5);
    EXPECT_EQ(picture(), "Light_01.png");
    h.advance(0.5);
    EXPECT_EQ(picture(), "Light_02.png");
    EXPECT_GT(t->title_police->running_action_count(), 0u);
}

// Where and when a touch on the Play button counts. The button slides in from
// (-418, 348) to (418, 348) in 0.3 s and pulses from 1.0 s on (0.6 s a beat).
struct PlayCase {
    const char* what;
    double at;                 // seconds after launch
    bool on_current_centre;    // touch the button where it stands now
    engine::Point place;       // else touch here
    float right_edge_factor;   // or, if > 0, at this many half-widths right of (418, 348)
    bool opens;
};

// GoogleTest calls this to show the parameter in its messages, in place of a dump of the struct's
// bytes.
void PrintTo(const PlayCase& c, std::ostream* os) { *os << c.what; }

class PlayButton : public GameTest, public ::testing::WithParamInterface<PlayCase> {};

TEST_P(PlayButton, OpensLevelSelectionOnlyWhereTheButtonIs) {
    const PlayCase& c = GetParam();
    launch();
    HelloWorld* t = title();
    h.advance(c.at);
    engine::Point p = c.place;
    // Read only after the advance, because during the slide the button's position depends on the
    // time.
    if (c.on_current_centre) p = t->play_button->position();
    // Applied last, so a positive factor overrides both other ways to choose the place. At 1.05
    // the touch lies 5% of a half-width beyond the resting edge, and it hits only while the pulse
    // has scaled the button past 1.05.
    if (c.right_edge_factor > 0)
        p = {418.0f + t->play_button->content_size().width * 0.5f * c.right_edge_factor, 348.0f};
    // Drops the music and ad-unit commands of the launch, so that what is recorded below comes
    // from the touch and the frame after it.
    h.audio().clear();
    h.urls().clear();
    h.tap(p.x, p.y);
    // The scene is replaced at a frame, not inside the touch, so the outcome can be seen only
    // after this.
    h.frame();
    if (c.opens) {
        EXPECT_NE(selection(), nullptr);
        EXPECT_EQ(h.audio().effects(), (std::vector<std::string>{"button_click.mp3"}));
        EXPECT_EQ(commands(), (std::vector<std::string>{"fullad"}));
    } else {
        EXPECT_NE(title(), nullptr);
        EXPECT_TRUE(h.audio().effects().empty());
        EXPECT_TRUE(commands().empty());
    }
}

// The last three cases touch the same spot at different times. The pulse starts at 1.0 s with a
// beat of 0.6 s, so 1.3 s is mid-beat, at its largest, and 1.6 s is the end of the first beat,
// back at resting size.
INSTANTIATE_TEST_SUITE_P(
    Title, PlayButton,
    ::testing::Values(
        PlayCase{"during the slide-in, where it is", 0.15, true, {}, 0, true},
        PlayCase{"during the slide-in, where it will be", 0.15, false, {418, 348}, 0, false},
        PlayCase{"after the slide-in", 0.5, false, {418, 348}, 0, true},
        PlayCase{"beside the button", 0.5, false, {700, 348}, 0, false},
        PlayCase{"just outside the resting box, at rest", 0.9, false, {}, 1.05f, false},
        PlayCase{"just outside the resting box, at the pulse's peak", 1.3, false, {}, 1.05f, true},
        PlayCase{"just outside the resting box, pulse back at rest", 1.6, false, {}, 1.05f, false}),
    [](const auto& info) {
        std::string n = info.param.what;
        // GoogleTest accepts only letters, digits and underscores in these names, so "after the
        // slide-in" becomes "after_the_slide_in". The cast is needed because isalnum is undefined
        // for negative char values.
        for (char& ch : n) if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

// Dragging moves the police light, wherever the drag starts, and it stays there.
TEST_F(Title, TheLightFollowsADrag) {
    struct Case {
        engine::Point from, to;
    };
    // The second drag starts on the resting Play button, which must not keep the light from
    // following.
    for (Case c : {Case{{100, 100}, {900, 600}}, Case{{418, 348}, {700, 200}}}) {
        SCOPED_TRACE(c.from.x);
        launch();
        h.advance(1.5);
        HelloWorld* t = title();
        h.press(c.from.x, c.from.y);
        // The first move goes to the midpoint, (500, 350) for the first case, to show that the
        // light follows each move and not just the release.
        h.move((c.from.x + c.to.x) / 2, (c.from.y + c.to.y) / 2);
        EXPECT_NEAR(t->police_light->position().x, (c.from.x + c.to.x) / 2, 1e-3);
        h.move(c.to.x, c.to.y);
        h.release(c.to.x, c.to.y);
        EXPECT_NEAR(t->police_light->position().x, c.to.x, 1e-3);
        EXPECT_NEAR(t->police_light->position().y, c.to.y, 1e-3);
        EXPECT_NEAR(t->touch_point.x, c.to.x, 1e-3);
        // std::to_string gives "900.000000" for 900, and the first five characters leave "900.0",
        // so the log is matched to one decimal only.
        EXPECT_TRUE(h.log().contains("x==>" + std::to_string(c.to.x).substr(0, 5)));
        EXPECT_GT(t->police_light->running_action_count(), 0u);  // still flashing
    }
}

TEST_F(Title, BackKeyQuits) {
    launch();
    h.advance(0.5);
    h.back();
    // The Back key only asks for the end; the next frame carries it out and leaves no running
    // scene. The two ad-unit commands checked below are those of the launch, so quitting sends
    // none.
    EXPECT_FALSE(shell::ended());
    h.frame();
    EXPECT_TRUE(shell::ended());
    EXPECT_EQ(engine::director().running_scene(), nullptr);
    EXPECT_EQ(commands(), (std::vector<std::string>{ad_unit(), ad_unit()}));
}

}  // namespace
