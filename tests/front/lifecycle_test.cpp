// The application shell: launch, a second native init, pause and resume, calls
// before the launch, and input that arrives while a scene is being replaced.

#include "engine/application.h"
#include "engine/render_backend.h"
#include "game_fixture.h"

namespace {

using Lifecycle = GameTest;

// Screens of every shape, and sizes no surface should have: the frame is
// always the 1024 x 768 design frame stretched over the whole surface.
TEST_F(Lifecycle, LaunchOnEveryScreenShape) {
    struct Case {
        int width, height;
    };
    engine::Application* first = nullptr;
    for (Case c : {Case{1024, 768}, Case{1920, 1080}, Case{1280, 800}, Case{800, 480}, Case{0, 0}, Case{-5, -10},
                   Case{2048, 0}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        h.audio().clear();
        h.urls().clear();
        launch(c.width, c.height);
        // One application object for the process: the first launch made it, every later one reuses it.
        if (!first) first = engine::Application::shared();
        EXPECT_EQ(engine::Application::shared(), first);
        EXPECT_FALSE(h.log().contains("a second application object"));
        const engine::Director& d = engine::director();
        EXPECT_EQ(d.win_size(), (engine::Size{1024, 768}));
        EXPECT_EQ(d.open_gl_view(), &engine::GLView::shared());
        EXPECT_DOUBLE_EQ(d.animation_interval(), 1.0 / 60.0);
        ASSERT_NE(title(), nullptr);
        EXPECT_FLOAT_EQ(title()->scale_x, 1.0f);
        EXPECT_FLOAT_EQ(title()->scale_y, 1.0f);
        EXPECT_EQ(commands(), (std::vector<std::string>{ad_unit(), ad_unit()}));
        EXPECT_EQ(audio_calls(),
                  (std::vector<std::string>{"music mainbg.mp3 loop", "music volume 0.50", "effects volume 1.00"}));
        if (c.width <= 0 || c.height <= 0) {
            EXPECT_TRUE(h.log().contains("native init with a"));
        }

        if (c.width > 0 && c.height > 0) {
            // The design frame's top-right corner is the surface's top-right corner.
            const engine::Point corner = engine::GLView::shared().design_to_view({1024, 768});
            EXPECT_FLOAT_EQ(corner.x, static_cast<float>(c.width));
            EXPECT_FLOAT_EQ(corner.y, 0.0f);
        }
        // A touch in view pixels on the Play button, through the hosts' entry.
        h.advance(0.5);
        const engine::Point v = engine::GLView::shared().design_to_view({418, 348});
        const int id = 7;
        shell::touches_began(&id, &v.x, &v.y, 1);
        shell::touches_ended(&id, &v.x, &v.y, 1);
        shell::step_frame(1.0f / 60);
        EXPECT_NE(selection(), nullptr);
    }
    EXPECT_NE(engine::Application::shared(), nullptr);
}

struct RecordingBackend : engine::RenderBackend {
    std::vector<std::string>* steps;
    explicit RecordingBackend(std::vector<std::string>* s) : steps(s) {}
    void render(const engine::DrawList&, float, float, int, int) override { ++frames; }
    void reinit_primitives() override { steps->push_back("primitives"); }
    void invalidate_state_cache() override { steps->push_back("state cache"); }
    void reload_shaders() override { steps->push_back("shaders"); }
    void reload_textures() override { steps->push_back("textures"); }
    void reset_gl_state() override { steps->push_back("gl state"); }
    int frames = 0;
};

// A new surface after a lost context reloads the GL state and changes nothing else.
TEST_F(Lifecycle, SecondNativeInitOnlyReloadsTheGlState) {
    std::vector<std::string> steps;
    engine::clear_notification_observers();
    engine::add_notification_observer([&](const std::string& name) { steps.push_back(name); });
    for (bool with_backend : {false, true}) {
        SCOPED_TRACE(with_backend ? "with a renderer" : "without a renderer");
        steps.clear();
        open_level_selection();
        RecordingBackend backend(&steps);
        if (with_backend) engine::director().set_render_backend(&backend);
        h.tap(872, 508);  // card 2
        progress::level_complete(3) = 1;
        h.advance(0.2);
        engine::Application* const application = engine::Application::shared();
        engine::Scene* scene = engine::director().running_scene();
        const auto commands_before = commands();
        const auto audio_before = audio_calls();

        shell::native_init(1920, 1080);
        h.advance(0.5);

        EXPECT_EQ(engine::director().running_scene(), scene);
        EXPECT_EQ(selection()->card_index, 2);
        EXPECT_EQ(progress::level_complete(3), 1);
        EXPECT_EQ(commands(), commands_before);
        EXPECT_EQ(audio_calls(), audio_before);
        // No second launch (it would have started the title and its music again) and no second application.
        EXPECT_EQ(engine::Application::shared(), application);
        EXPECT_FALSE(h.log().contains("a second application object"));
        if (with_backend) {
            EXPECT_EQ(steps, (std::vector<std::string>{"primitives", "state cache", "shaders", "textures",
                                                       "event_come_to_foreground", "gl state"}));
            EXPECT_GT(backend.frames, 0);
        } else {
            EXPECT_EQ(steps, (std::vector<std::string>{"event_come_to_foreground"}));
        }
        engine::director().set_render_backend(nullptr);
    }
    engine::clear_notification_observers();
}

// Pause stops the frame loop and the sound; resume starts both again, and its
// first frame has no time in it, so a long pause fires no burst of timers.
TEST_F(Lifecycle, PauseAndResume) {
    launch();
    h.advance(0.5);
    std::vector<std::string> notes;
    engine::clear_notification_observers();
    engine::add_notification_observer([&](const std::string& name) { notes.push_back(name); });
    h.audio().clear();

    shell::pause();
    EXPECT_EQ(audio_calls(), (std::vector<std::string>{"pause music", "pause effects"}));
    EXPECT_EQ(notes, (std::vector<std::string>{"event_come_to_background"}));
    const double paused_at = h.time();
    const unsigned long frames = engine::director().frames();
    h.advance(5.0);
    EXPECT_EQ(h.time(), paused_at);
    EXPECT_EQ(engine::director().frames(), frames);
    EXPECT_EQ(title()->play_button->running_action_count(), 0u);  // play_animation has not run

    h.audio().clear();
    shell::resume();
    EXPECT_EQ(audio_calls(), (std::vector<std::string>{"resume music", "resume effects"}));
    h.frame();
    EXPECT_EQ(h.time(), paused_at);
    EXPECT_EQ(engine::director().frames(), frames + 1);
    EXPECT_EQ(title()->play_button->running_action_count(), 0u);
    h.advance(0.6);
    EXPECT_GT(title()->play_button->running_action_count(), 0u);
    engine::clear_notification_observers();
}

// Before the first native init the game has no view: every other entry is ignored with a log line.
TEST_F(Lifecycle, CallsBeforeTheFirstNativeInitAreIgnored) {
    engine::director().reset();
    const int id = 1;
    const float x = 10, y = 10;
    shell::step_frame(1.0f / 60);
    shell::touches_began(&id, &x, &y, 1);
    shell::touches_moved(&id, &x, &y, 1);
    shell::touches_ended(&id, &x, &y, 1);
    shell::key_back();
    shell::pause();
    shell::resume();
    EXPECT_EQ(h.log().count("a frame before the first native init; ignored"), 1u);
    EXPECT_EQ(h.log().count("touches began before the first native init; ignored"), 1u);
    EXPECT_EQ(h.log().count("the Back key before the first native init; ignored"), 1u);
    EXPECT_EQ(h.log().count("pause before the first native init; ignored"), 1u);
    EXPECT_EQ(h.log().count("resume before the first native init; ignored"), 1u);
    EXPECT_TRUE(h.audio().calls().empty());
    EXPECT_TRUE(commands().empty());
    EXPECT_EQ(engine::director().running_scene(), nullptr);
    EXPECT_FALSE(shell::ended());
    // Empty or missing touch lists do nothing either, once launched.
    launch();
    shell::touches_began(nullptr, nullptr, nullptr, 3);
    shell::touches_began(&id, &x, &y, 0);
    h.frame();
    EXPECT_NE(title(), nullptr);
}

// Input between a replacement and the next frame still goes to the scene on
// show; the new scene takes over at the frame. Nothing crashes, nothing is lost.
TEST_F(Lifecycle, InputDuringASceneReplacement) {
    struct Case {
        const char* what;
        bool from_selection;
        void (*input)(engine::headless::Harness&);
        const char* ends_on;  // "title", "selection" or "ended"
        std::vector<std::string> commands_after;
    };
    const std::string id = ad_unit();
    const Case cases[] = {
        {"Play touched twice", false, [](engine::headless::Harness& h) { h.tap(418, 348); h.tap(418, 348); },
         "selection", {"fullad", "fullad"}},
        {"Play then the Back key", false, [](engine::headless::Harness& h) { h.tap(418, 348); h.back(); }, "ended",
         {"fullad"}},
        {"back button then the Back key", true, [](engine::headless::Harness& h) { h.tap(55, 58); h.back(); },
         "title", {id, id}},
        {"Back key then the next arrow", true, [](engine::headless::Harness& h) { h.back(); h.tap(872, 508); },
         "title", {id}},
        {"a touch begun before the change ends after it", true,
         [](engine::headless::Harness& h) { h.back(); h.press(418, 348); h.frame(); h.move(500, 500); h.release(418, 348); },
         "title", {id}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.from_selection) open_level_selection();
        else {
            launch();
            h.advance(0.5);
        }
        h.urls().clear();
        c.input(h);
        h.frame();
        h.frame();
        const std::string on = shell::ended() ? "ended" : title() ? "title" : selection() ? "selection" : "other";
        EXPECT_EQ(on, c.ends_on);
        EXPECT_EQ(commands(), c.commands_after);
    }
}

}  // namespace
