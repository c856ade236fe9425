// SDL's events as the game's input: the mouse and fingers as touches in view
// pixels (none that begins in the bars beside the game's frame), the Back
// key, the mute key, pause and resume, resizing and quitting.

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/sdl/sdl_input.h"
#include "tests/desktop/sdl_events.h"

namespace {

using engine::sdl::HostEvent;
using engine::sdl::InputMapper;
using K = HostEvent::Kind;
using desktop_test::finger;
using desktop_test::mouse;

SDL_Event window_event(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

SDL_Event key(SDL_Keycode sym, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat;
    return e;
}

// The one touch event an SDL event gives (fails if it gives another number of events).
::testing::AssertionResult one_touch(const std::vector<HostEvent>& got, K kind, int id, float x, float y) {
    if (got.size() != 1) return ::testing::AssertionFailure() << got.size() << " events";
    const HostEvent& e = got[0];
    if (e.kind != kind || e.touches.size() != 1) return ::testing::AssertionFailure() << "another kind of event";
    const engine::Touch& t = e.touches[0];
    // Exact float comparison holds because the tests pick positions whose scaled values are exact,
    // such as 0.5 * 1280 = 640.
    if (t.id != id || t.view.x != x || t.view.y != y)
        return ::testing::AssertionFailure() << "touch " << t.id << " at " << t.view.x << ", " << t.view.y;
    return ::testing::AssertionSuccess();
}

TEST(Input, TheMouseIsTouchZeroInDrawablePixels) {
    InputMapper in;
    in.set_sizes(1024, 768, 2048, 1536);  // a high-density screen: two pixels a point
    EXPECT_TRUE(in.translate(mouse(SDL_MOUSEMOTION, 10, 10)).empty()) << "no button, no touch";
    EXPECT_TRUE(one_touch(in.translate(mouse(SDL_MOUSEBUTTONDOWN, 100, 50)), K::touches_began, 0, 200, 100));
    EXPECT_TRUE(one_touch(in.translate(mouse(SDL_MOUSEMOTION, 110, 60)), K::touches_moved, 0, 220, 120));
    EXPECT_TRUE(in.translate(mouse(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_RIGHT)).empty());
    EXPECT_TRUE(in.translate(mouse(SDL_MOUSEBUTTONDOWN, 1, 1)).empty()) << "already down";
    EXPECT_TRUE(one_touch(in.translate(mouse(SDL_MOUSEBUTTONUP, 120, 70)), K::touches_ended, 0, 240, 140));
    EXPECT_TRUE(in.translate(mouse(SDL_MOUSEBUTTONUP, 120, 70)).empty()) << "no second end";
    // Mouse events SDL makes up from a finger are not a second touch.
    EXPECT_TRUE(in.translate(mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)).empty());
}

TEST(Input, FingersAreTouchesFromOneWithTheirIdsReused) {
    InputMapper in;
    in.set_sizes(1280, 720, 1280, 720);
    EXPECT_TRUE(one_touch(in.translate(finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f)), K::touches_began, 1, 640, 180));
    EXPECT_TRUE(one_touch(in.translate(finger(SDL_FINGERDOWN, 78, 1.0f, 1.0f)), K::touches_began, 2, 1280, 720));
    EXPECT_TRUE(one_touch(in.translate(finger(SDL_FINGERMOTION, 77, 0.0f, 0.5f)), K::touches_moved, 1, 0, 360));
    EXPECT_TRUE(one_touch(in.translate(finger(SDL_FINGERUP, 77, 0.0f, 0.5f)), K::touches_ended, 1, 0, 360));
    EXPECT_TRUE(in.translate(finger(SDL_FINGERMOTION, 77, 0.1f, 0.1f)).empty()) << "a finger that is up";
    EXPECT_TRUE(in.translate(finger(SDL_FINGERUP, 99, 0.1f, 0.1f)).empty()) << "a finger never down";
    // Id 1 came free when finger 77 went up, so finger 80 gets it instead of 3, while finger 78
    // still holds 2.
    EXPECT_TRUE(one_touch(in.translate(finger(SDL_FINGERDOWN, 80, 0.25f, 0.5f)), K::touches_began, 1, 320, 360));
    EXPECT_EQ(in.fingers_down(), 2u);
}

TEST(Input, ATouchThatBeginsInTheBarsIsNobodysToItsEnd) {
    InputMapper in;
    in.set_sizes(800, 300, 1600, 600);   // two pixels a point
    in.set_picture({400, 0, 800, 600});  // the frame between bars 400 pixels (200 points) wide
    EXPECT_TRUE(in.translate(mouse(SDL_MOUSEBUTTONDOWN, 150, 100)).empty()) << "in the left bar";
    EXPECT_TRUE(in.translate(mouse(SDL_MOUSEMOTION, 400, 100)).empty());
    EXPECT_TRUE(in.translate(mouse(SDL_MOUSEBUTTONUP, 400, 100)).empty());
    // Begun on the frame, it is followed into the bars.
    EXPECT_TRUE(one_touch(in.translate(mouse(SDL_MOUSEBUTTONDOWN, 250, 100)), K::touches_began, 0, 500, 200));
    EXPECT_TRUE(one_touch(in.translate(mouse(SDL_MOUSEMOTION, 100, 100)), K::touches_moved, 0, 200, 200));
    EXPECT_TRUE(one_touch(in.translate(mouse(SDL_MOUSEBUTTONUP, 100, 100)), K::touches_ended, 0, 200, 200));
    // Fingers alike.
    EXPECT_TRUE(in.translate(finger(SDL_FINGERDOWN, 7, 0.9f, 0.5f)).empty()) << "in the right bar";
    EXPECT_TRUE(in.translate(finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f)).empty());
    EXPECT_TRUE(in.translate(finger(SDL_FINGERUP, 7, 0.5f, 0.5f)).empty());
    EXPECT_EQ(in.fingers_down(), 0u);
    EXPECT_TRUE(one_touch(in.translate(finger(SDL_FINGERDOWN, 8, 0.5f, 0.5f)), K::touches_began, 1, 800, 300));
}

TEST(Input, BackKeysWindowStatesAndQuitting) {
    InputMapper in;
    struct Case {
        SDL_Event event;
        std::vector<K> expected;
    };
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    const Case cases[] = {
        {key(SDLK_ESCAPE), {K::back}},
        {key(SDLK_BACKSPACE), {K::back}},
        {key(SDLK_AC_BACK), {K::back}},
        {key(SDLK_ESCAPE, 1), {}},  // a key held down repeats: one Back only
        {key(SDLK_SPACE), {}},
        {key(SDLK_m), {K::mute}},
        {key(SDLK_m, 1), {}},  // held down: once
        {window_event(SDL_WINDOWEVENT_MINIMIZED), {K::pause}},
        {window_event(SDL_WINDOWEVENT_HIDDEN), {}},  // already in the background
        {window_event(SDL_WINDOWEVENT_RESTORED), {K::resume}},
        {window_event(SDL_WINDOWEVENT_SHOWN), {}},  // already back
        {window_event(SDL_WINDOWEVENT_HIDDEN), {K::pause}},
        {window_event(SDL_WINDOWEVENT_SHOWN), {K::resume}},
        {window_event(SDL_WINDOWEVENT_SIZE_CHANGED), {K::resized}},
        {window_event(SDL_WINDOWEVENT_CLOSE), {K::quit}},
        {quit, {K::quit}},
    };
    int i = 0;
    for (const Case& c : cases) {
        std::vector<K> got;
        for (const HostEvent& e : in.translate(c.event)) got.push_back(e.kind);
        EXPECT_EQ(got, c.expected) << "case " << i;
        ++i;
    }
}

// A size of zero must not replace the scale. After the second call the press at 400, 300 still
// comes out at 400, 300, so the one-to-one scale of the first call is in force.
TEST(Input, SizesOfNothingKeepTheLastRealOnes) {
    InputMapper in;
    in.set_sizes(800, 600, 800, 600);
    in.set_sizes(0, 0, 0, 0);  // a minimised window
    EXPECT_TRUE(one_touch(in.translate(mouse(SDL_MOUSEBUTTONDOWN, 400, 300)), K::touches_began, 0, 400, 300));
}

}  // namespace
