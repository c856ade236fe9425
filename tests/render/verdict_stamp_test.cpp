// The series-two verdict, drawn with the game's own pictures on an offscreen
// context: the stamp ("Match" or "Not Match") is seen over the picked suspect,
// whichever suspect is picked.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "cases/series_two/level_10.h"
#include "cases/series_two/level_13.h"
#include "cases/series_two/level_14.h"
#include "cases/series_two/level_15.h"
#include "cases/series_two/level_16.h"
#include "cases/series_two/level_8.h"
#include "cases/series_two/level_9.h"
#include "engine/gl/offscreen.h"
#include "engine/gl/renderer.h"
#include "tests/cases/scene_node.h"
#include "tests/cases/series_two_fixture.h"

namespace {

using case_tests::two::case_level;
using series_two::suspect;

// One case of the parameterized test: a label for test output, a scene factory, and the suspect to
// tap. The factory is kept as a function pointer and called in SetUp, so every test builds a fresh
// scene of its own.
struct Row {
    const char* name;
    std::unique_ptr<engine::Scene> (*scene)();
    suspect picked;
};

const Row rows[] = {
    {"case8_suspect_one", &level_8::scene, suspect::one},   {"case8_suspect_two", &level_8::scene, suspect::two},
    {"case9_suspect_one", &level_9::scene, suspect::one},   {"case9_suspect_two", &level_9::scene, suspect::two},
    {"case10_suspect_one", &level_10::scene, suspect::one}, {"case10_suspect_two", &level_10::scene, suspect::two},
    {"case13_suspect_one", &level_13::scene, suspect::one}, {"case13_suspect_two", &level_13::scene, suspect::two},
    {"case14_suspect_one", &level_14::scene, suspect::one}, {"case14_suspect_two", &level_14::scene, suspect::two},
    {"case15_suspect_one", &level_15::scene, suspect::one}, {"case15_suspect_two", &level_15::scene, suspect::two},
    {"case16_suspect_one", &level_16::scene, suspect::one}, {"case16_suspect_two", &level_16::scene, suspect::two},
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the same namespace
// as Row; failures then show the label instead of raw bytes.
void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }

struct VerdictStamp : case_tests::two::Fixture, ::testing::WithParamInterface<Row> {
    void SetUp() override {
        std::string error;
        context = engine::OffscreenContext::create(1024, 768, &error);
        // A skip here also skips the test body, but TearDown still runs, with both pointers null.
        if (!context) GTEST_SKIP() << "no offscreen GL ES context here: " << error;
        h.boot(GetParam().scene());
    }
    void TearDown() override {
        // The order matters: the director lets go of the renderer before it is destroyed, and the
        // renderer goes while its GL context still exists.
        engine::director().set_render_backend(nullptr);
        renderer.reset();
        context.reset();
    }
    // The frame as it stands, drawn again without the clock moving.
    engine::Image draw() {
        engine::director().main_loop(0.0f);
        return context->read_pixels();
    }
    // Declared before the renderer so that, by reverse destruction, the context outlives it here
    // too.
    std::unique_ptr<engine::OffscreenContext> context;
    std::unique_ptr<engine::GLRenderer> renderer;
};

// The share of the pixels in `box` (design frame, origin bottom left) that differ between two frames.
double changed_share(const engine::Image& a, const engine::Image& b, const engine::Rect& box) {
    const int x0 = std::clamp(static_cast<int>(box.origin.x), 0, a.width);
    const int x1 = std::clamp(static_cast<int>(box.origin.x + box.size.width), 0, a.width);
    // Image rows run from the top down, so y is flipped: a box with y 100 and height 200 covers
    // rows 468 up to, but not including, 668.
    const int y0 = std::clamp(static_cast<int>(768 - (box.origin.y + box.size.height)), 0, a.height);
    const int y1 = std::clamp(static_cast<int>(768 - box.origin.y), 0, a.height);
    long changed = 0, all = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * a.width + x) * 4;
            ++all;
            for (int c = 0; c < 3; ++c)
                if (std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c])) > 8) {
                    ++changed;
                    break;
                }
        }
    // A box that is empty or wholly outside the image gives 0 instead of dividing by zero.
    return all ? static_cast<double>(changed) / static_cast<double>(all) : 0.0;
}

TEST_P(VerdictStamp, IsSeenOverThePickedSuspect) {
    const Row& row = GetParam();
    bring_suspects();
    case_level* c = lv();
    tap(row.picked == suspect::one ? c->view().suspect_one : c->view().suspect_two);
    ASSERT_EQ(c->view().suspect_chosen, 1);
    // Played without drawing up to the frame the stamp shows.
    const double picked = h.time();
    // The limit is 20 seconds of the harness clock, so a stamp that never shows ends the loop.
    while (!c->view().match_stamp->visible() && !c->view().not_match_stamp->visible() && h.time() < picked + 20.0)
        h.frame();
    // If the wait timed out, this falls back to the other stamp, which is hidden, and the
    // assertion below reports it.
    const engine::Sprite* shown_stamp =
        c->view().match_stamp->visible() ? c->view().match_stamp : c->view().not_match_stamp;
    ASSERT_TRUE(shown_stamp->visible()) << "no stamp 20 s after the pick";
    // Hidden for one frame through the scene's tree, to see what it covers.
    engine::Node* stamp = case_tests::in_tree(*c, shown_stamp);

    renderer = std::make_unique<engine::GLRenderer>();
    engine::director().set_render_backend(renderer.get());
    const engine::Image shown = draw();
    stamp->set_visible(false);
    const engine::Image hidden = draw();
    stamp->set_visible(true);
    // The clock stands still between the two frames, so the stamp's visibility is the only thing
    // changed here. In a box of 100 by 50 pixels, more than 1000 of the 5000 must differ.
    const double share = changed_share(shown, hidden, stamp->bounding_box());
    EXPECT_GT(share, 0.2) << picture(shown_stamp) << ": " << share * 100 << " % of its box is its own";
}

// The labels become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(PlainCases, VerdictStamp, ::testing::ValuesIn(rows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
