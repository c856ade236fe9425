#include <GLES2/gl2.h>
#include <sys/resource.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <random>

#include <algorithm>
#include <cstring>

#include "engine/actions.h"
#include "engine/decoded_pictures.h"
#include "engine/font.h"
#include "engine/label.h"
#include "engine/particles.h"
#include "engine/texture_cache.h"
#include "render_fixture.h"

namespace render_test {
namespace {

using engine::Sprite;

constexpr Rgb black{0, 0, 0}, red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255};

TEST_F(RenderTest, SpriteStandsWhereTheScenePutItAndAParkedOneIsGone) {
    engine::Layer* layer = boot();
    sprite(layer, "red.png", 100, 100);
    Sprite* parked = sprite(layer, "green.png", 300, 500);
    EXPECT_TRUE(near(at(frame(), 300, 500), green));

    parked->set_position(20000, 20000);
    const engine::Image img = frame();
    EXPECT_TRUE(near(at(img, 100, 100), red)) << at(img, 100, 100);
    // The 40 x 40 box around (100, 100): inside its edges red, just outside black.
    EXPECT_TRUE(near(at(img, 81, 81), red));
    EXPECT_TRUE(near(at(img, 118.5f, 118.5f), red));
    EXPECT_TRUE(near(at(img, 78, 100), black));
    EXPECT_TRUE(near(at(img, 100, 122), black));
    EXPECT_TRUE(near(at(img, 300, 500), black)) << at(img, 300, 500);
}

TEST_F(RenderTest, OpacityAndColourTintThePicture) {
    engine::Layer* layer = boot();
    sprite(layer, "white.png", 100, 100)->set_opacity(100);
    Sprite* tinted = sprite(layer, "white.png", 200, 100);
    tinted->set_color({0, 128, 255});
    sprite(layer, "white.png", 300, 100)->set_visible(false);
    const engine::Image img = frame();
    EXPECT_TRUE(near(at(img, 100, 100), {100, 100, 100}, 2)) << at(img, 100, 100);
    EXPECT_TRUE(near(at(img, 200, 100), {0, 128, 255}, 2)) << at(img, 200, 100);
    EXPECT_TRUE(near(at(img, 300, 100), black));
}

TEST_F(RenderTest, HigherZDrawsOnTopThenLaterAdded) {
    struct Case {
        int z_first, z_second;
        Rgb on_top;  // first is red, second blue
    } cases[] = {{0, 0, blue}, {1, 0, red}, {0, 1, blue}, {-1, -2, red}};
    for (const Case& c : cases) {
        engine::Layer* layer = boot();
        sprite(layer, "red.png", 500, 400, c.z_first);
        sprite(layer, "blue.png", 510, 400, c.z_second);
        const Rgb got = at(frame(), 505, 400);
        EXPECT_TRUE(near(got, c.on_top)) << "z " << c.z_first << " then " << c.z_second << ": " << got;
    }
}

TEST_F(RenderTest, ParentTransformAndScaleCarryToChildren) {
    engine::Layer* layer = boot();
    Sprite* parent = sprite(layer, "blue.png", 200, 200);
    parent->set_scale(2.0f, 1.0f);  // 120 x 60 around (200, 200)
    auto child = Sprite::create("red.png");
    child->set_position(30, 30);  // the parent's centre, in its node space
    child->set_scale(0.5f);       // 20 x 20 in the parent's space, 40 x 20 on screen
    parent->add_child(std::move(child));
    const engine::Image img = frame();
    EXPECT_TRUE(near(at(img, 145, 200), blue));
    EXPECT_TRUE(near(at(img, 255, 200), blue));
    EXPECT_TRUE(near(at(img, 182, 200), red)) << at(img, 182, 200);
    EXPECT_TRUE(near(at(img, 200, 208), red));
    EXPECT_TRUE(near(at(img, 200, 212), blue));
    EXPECT_TRUE(near(at(img, 178, 200), blue));
}

TEST_F(RenderTest, PicturesOfOnePageBatchIntoOneDrawCall) {
    engine::Layer* layer = boot();
    sprite(layer, "back.png", 512, 384);
    for (int i = 0; i < 20; ++i) sprite(layer, i % 2 ? "red.png" : "blue.png", 50.0f + i * 45, 300);
    frame();
    EXPECT_EQ(renderer_->draw_calls(), 1);
    EXPECT_EQ(renderer_->atlas_pages(), 1);

    // An additive particle system between two sprites splits the batch in three.
    engine::EmitterConfig fire;
    fire.max_particles = 10;
    fire.life = 5;
    fire.additive = true;
    auto ps = engine::ParticleSystem::create(fire);
    ps->set_position(500, 500);
    layer->add_child(std::move(ps));
    sprite(layer, "green.png", 700, 700);
    harness_->advance(0.5);
    EXPECT_EQ(renderer_->draw_calls(), 3);
}

TEST_F(RenderTest, APageGrowsAndKeepsThePicturesItHolds) {
    engine::Layer* layer = boot();
    sprite(layer, "red.png", 100, 100);
    sprite(layer, "blue.png", 200, 100);
    frame();
    // A full-window picture does not fit the page's first rows: the page grows under the others.
    sprite(layer, "back.png", 512, 384, -1);
    sprite(layer, "green.png", 300, 100);
    const engine::Image img = frame();
    EXPECT_EQ(renderer_->atlas_pages(), 1);
    EXPECT_TRUE(near(at(img, 100, 100), red)) << at(img, 100, 100);
    EXPECT_TRUE(near(at(img, 200, 100), blue)) << at(img, 200, 100);
    EXPECT_TRUE(near(at(img, 300, 100), green));
    EXPECT_TRUE(near(at(img, 600, 600), {40, 40, 40}));
}

TEST_F(RenderTest, SmallPagesStillDrawEveryPicture) {
    renderer_->set_max_page_size(64);  // one small picture per page
    engine::Layer* layer = boot();
    sprite(layer, "red.png", 100, 100);
    sprite(layer, "blue.png", 200, 100);
    sprite(layer, "green.png", 300, 100);
    sprite(layer, "back.png", 512, 600)->set_scale(0.2f);  // bigger than a page: a page of its own
    const engine::Image img = frame();
    EXPECT_EQ(renderer_->atlas_pages(), 4);
    EXPECT_TRUE(near(at(img, 100, 100), red));
    EXPECT_TRUE(near(at(img, 200, 100), blue));
    EXPECT_TRUE(near(at(img, 300, 100), green));
    EXPECT_TRUE(near(at(img, 512, 600), {40, 40, 40}));
}

TEST_F(RenderTest, PicturesNewInAFrameFillThePagesInTheOrderTheyAreDrawn) {
    // The big one leaves a gap on its page too narrow for the middle one, which
    // opens a second page; the small one drawn after it goes there too rather
    // than into the gap, so the three take two draw calls, not three.
    renderer_->set_max_page_size(256);
    engine::Layer* layer = boot();
    sprite(layer, "big.png", 200, 300);
    sprite(layer, "mid.png", 500, 300);
    sprite(layer, "red.png", 700, 300);
    const engine::Image img = frame();
    EXPECT_EQ(renderer_->atlas_pages(), 2);
    EXPECT_EQ(renderer_->draw_calls(), 2);
    EXPECT_TRUE(near(at(img, 200, 300), {200, 200, 0}));
    EXPECT_TRUE(near(at(img, 500, 300), {0, 200, 200}));
    EXPECT_TRUE(near(at(img, 700, 300), red));

    // A later frame's new picture may still use the first page's gap.
    sprite(layer, "green.png", 900, 300);
    EXPECT_TRUE(near(at(frame(), 900, 300), green));
    EXPECT_EQ(renderer_->atlas_pages(), 2);
}

TEST_F(RenderTest, OpaquePicturesHideWhatTheyCoverWithoutAGapOrAPixelLost) {
    // The background is drawn only around the opaque pictures over it (and the
    // first of those only around the second), a sprite only around the opaque
    // border of a frame over it: every pixel still shows what is on top there.
    engine::Layer* layer = boot();
    sprite(layer, "back.png", 512, 384);
    sprite(layer, "big.png", 300, 300);  // pixels 200..400 by 200..400 from the bottom
    sprite(layer, "mid.png", 400, 350);  // 350..450 by 300..400, over big's right edge
    Sprite* waving = sprite(layer, "pattern.png", 750, 500);
    engine::WavesGrid grid;
    grid.columns = grid.rows = 20;
    grid.amplitude = 9.0f;
    grid.horizontal = grid.vertical = true;
    grid.duration = 2.0f;
    grid.time = 0.7f;
    waving->set_grid(grid);
    sprite(layer, "red.png", 100, 700);    // over the background alone
    sprite(layer, "green.png", 610, 200);  // 590..630 by 180..220: half under the frame's left border
    sprite(layer, "frame.png", 700, 200);  // 600..800 by 120..280, its border 20 wide
    const engine::Image img = frame();
    EXPECT_LE(renderer_->draw_calls(), 4);
    auto expected = [](int x, int y) -> Rgb {  // y from the bottom
        if (x >= 80 && x < 120 && y >= 680 && y < 720) return red;
        if (x >= 350 && x < 450 && y >= 300 && y < 400) return {0, 200, 200};
        if (x >= 200 && x < 400 && y >= 200 && y < 400) return {200, 200, 0};
        const Rgb under = x >= 590 && x < 630 && y >= 180 && y < 220 ? green : Rgb{40, 40, 40};
        if (x < 600 || x >= 800 || y < 120 || y >= 280) return under;
        if (x < 620 || x >= 780 || y < 140 || y >= 260) return {90, 60, 30};
        auto mix = [](int top, int bottom) { return (top * 40 + bottom * 215 + 127) / 255; };
        return {mix(90, under.r), mix(60, under.g), mix(30, under.b)};
    };
    int wrong = 0, black = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const std::uint8_t* p = &img.rgba[(static_cast<std::size_t>(img.height - 1 - y) * img.width + x) * 4];
            const Rgb got{p[0], p[1], p[2]};
            black += got.r == 0 && got.g == 0 && got.b == 0;
            // The waving picture (about 595..905 by 385..615) is its own pattern.
            if (x >= 580 && x < 920 && y >= 370 && y < 630) continue;
            wrong += !near(got, expected(x, y), 1);
        }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(black, 0);  // nothing left uncovered, under the waves either
}

TEST_F(RenderTest, EverySavingLeavesTheFrameAsItIsWithoutIt) {
    // Cut-outs over a patterned background and over each other (their opaque
    // bodies hide what lies under them), one tinted, one faded, one scaled, a
    // frame over them and a waving picture: the same bytes whichever of the
    // renderer's savings are on.
    engine::Layer* layer = boot();
    sprite(layer, "pattern.png", 512, 384)->set_scale(3.4f);
    sprite(layer, "back.png", 512, 384);
    for (int i = 0; i < 12; ++i) {
        const std::string picture = "cutout" + std::to_string(i % 3) + ".png";
        Sprite* s = sprite(layer, picture.c_str(), 80.0f + 73.5f * i, 300.0f - 23.25f * (i % 5));
        if (i == 3) s->set_color({200, 255, 120});
        if (i == 5) s->set_opacity(200);
        if (i == 8) s->set_scale(1.5f);
    }
    Sprite* waving = sprite(layer, "stripes.png", 500, 600);
    engine::WavesGrid grid;
    grid.columns = grid.rows = 10;
    grid.amplitude = 6.0f;
    grid.vertical = true;
    grid.duration = 2.0f;
    grid.time = 0.3f;
    waving->set_grid(grid);
    sprite(layer, "cutout1.png", 505, 610);
    sprite(layer, "frame.png", 300, 200);
    const engine::Image all_on = frame();
    using Savings = engine::GLRenderer::Savings;
    const struct {
        const char* off;
        Savings savings;
    } cases[] = {
        {"opaque unblended", {false, true, true, true}}, {"hidden cut", {true, false, true, true}},
        {"plain shader", {true, true, false, true}},     {"inner covers", {true, true, true, false}},
        {"all", {false, false, false, false}},
    };
    for (const auto& c : cases) {
        renderer_->set_savings(c.savings);
        const engine::Image img = frame();
        ASSERT_EQ(img.rgba.size(), all_on.rgba.size());
        EXPECT_TRUE(img.rgba == all_on.rgba) << "with " << c.off << " off";
    }
}

TEST_F(RenderTest, AScenesPicturesDecodedAheadOrNotGiveTheSameFrame) {
    // The same scene three times, its pictures new to the renderer each time:
    // decoded in the frame, decoded ahead by the worker and waited for, and
    // handed to a worker held back (the frame takes the jobs back).
    const std::vector<std::string> pictures = {"pattern.png", "cutout0.png", "cutout1.png", "frame.png", "big.png"};
    auto draw = [&] {
        engine::Layer* layer = boot();
        for (std::size_t i = 0; i < pictures.size(); ++i)
            sprite(layer, pictures[i].c_str(), 150.0f + 140 * i, 300.0f + 40 * (i % 2));
        const engine::Image img = frame();
        boot();  // the pictures go, and the renderer frees their places
        frame();
        return img;
    };
    engine::DecodedPictures& store = engine::decoded_pictures();
    store.clear();
    const engine::Image in_frame = draw();

    store.clear();
    store.prefetch(pictures);
    ASSERT_TRUE(store.wait_idle(60.0));
    EXPECT_GE(store.held(), pictures.size());
    EXPECT_TRUE(draw().rgba == in_frame.rgba) << "decoded ahead";

    store.clear();
    store.hold_worker(true);
    store.prefetch(pictures);
    const engine::Image taken_back = draw();
    store.hold_worker(false);
    EXPECT_TRUE(taken_back.rgba == in_frame.rgba) << "taken back from the worker";
    store.clear();
}

TEST_F(RenderTest, ExpectedPicturesAreUploadedBetweenFramesAndTheirSceneDrawsTheSame) {
    const std::vector<std::string> pictures = {"pattern.png", "cutout0.png", "cutout1.png", "frame.png", "big.png"};
    auto show = [&] {
        engine::Layer* layer = boot();
        for (std::size_t i = 0; i < pictures.size(); ++i)
            sprite(layer, pictures[i].c_str(), 150.0f + 140 * i, 300.0f + 40 * (i % 2));
        return frame();
    };
    engine::DecodedPictures& store = engine::decoded_pictures();
    store.clear();
    const engine::Image in_frame = show();
    boot();  // the pictures go, and the renderer frees their places
    frame();

    // Expected while another scene shows: a few a frame until all are in place.
    engine::TextureCache& cache = engine::texture_cache();
    cache.expect(pictures);
    frame();
    for (int k = 0; k < 600 && renderer_->pictures_coming() > 0; ++k) {
        store.wait_idle(0.1);
        frame();
    }
    ASSERT_EQ(renderer_->pictures_coming(), 0);
    const long long texels = renderer_->atlas_texels();
    const engine::Image ahead = show();
    EXPECT_TRUE(ahead.rgba == in_frame.rgba);
    EXPECT_EQ(renderer_->atlas_texels(), texels);  // nothing more was placed for it
    cache.expect({});

    // With the worker held back they wait for it (no frame decodes them), then come the same.
    boot();
    frame();
    store.hold_worker(true);
    cache.expect(pictures);
    frame();
    EXPECT_GT(renderer_->pictures_coming(), 0);
    store.hold_worker(false);
    for (int k = 0; k < 600 && renderer_->pictures_coming() > 0; ++k) {
        store.wait_idle(0.1);
        frame();
    }
    ASSERT_EQ(renderer_->pictures_coming(), 0);
    EXPECT_TRUE(show().rgba == in_frame.rgba);
    cache.expect({});
    store.clear();
}

TEST_F(RenderTest, APictureAtItsOwnSizeStaysSharpOffTheGridAndAScaledOneIsSmoothed) {
    engine::Layer* layer = boot();
    sprite(layer, "stripes.png", 300.5f, 300.25f);             // 200 x 100, edges between pixels
    sprite(layer, "stripes.png", 300, 600)->set_scale(1.55f);  // 310 x 155
    const engine::Image img = frame();
    auto row = [&](float y, int& ink, int& grey) {
        ink = grey = 0;
        const int py = static_cast<int>(768 - y);
        for (int x = 0; x < 1024; ++x) {
            const int v = img.rgba[(static_cast<std::size_t>(py) * 1024 + x) * 4];
            ink += v == 255;
            grey += v > 0 && v < 255;
        }
    };
    int ink = 0, grey = 0;
    row(300, ink, grey);
    EXPECT_EQ(ink, 100);  // ten white bands of ten pixels, nothing blurred
    EXPECT_EQ(grey, 0);
    row(600, ink, grey);
    EXPECT_GT(grey, 20);  // magnified: filtered between the bands
}

TEST_F(RenderTest, LabelGlyphsSitInsideTheBoxItMeasures) {
    engine::Layer* layer = boot();
    auto label = engine::Label::create("Hgjy Qd", "Verdana", 40);
    label->set_position(400, 300);
    label->set_color({255, 200, 0});
    engine::Label* l = layer->add_child(std::move(label));
    ASSERT_FALSE(l->font().is_fallback());
    const engine::Image img = frame();

    const engine::Rect box = l->bounding_box();
    int lit = 0, x0 = img.width, x1 = -1, y0 = img.height, y1 = -1;  // design frame, y up
    Rgb brightest{0, 0, 0};
    for (int py = 0; py < img.height; ++py)
        for (int px = 0; px < img.width; ++px) {
            const std::uint8_t* p = &img.rgba[(static_cast<std::size_t>(py) * img.width + px) * 4];
            if (p[0] < 40 && p[1] < 40) continue;
            ++lit;
            const int y = img.height - 1 - py;
            x0 = std::min(x0, px);
            x1 = std::max(x1, px);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
            if (p[0] + p[1] > brightest.r + brightest.g) brightest = {p[0], p[1], p[2]};
        }
    ASSERT_GT(lit, 300);
    EXPECT_GE(x0, box.min_x());
    EXPECT_LT(x1, box.max_x());
    EXPECT_GE(y0, box.min_y());
    EXPECT_LT(y1, box.max_y());
    // The ink reaches near every edge: "H" from the left, "Q" and "d" up, "gjy" down.
    EXPECT_LT(x0 - box.min_x(), 6);
    EXPECT_LT(box.max_x() - x1, 6);
    EXPECT_LT(box.max_y() - y1, 12);
    EXPECT_LT(y0 - box.min_y(), 6);
    EXPECT_TRUE(near(brightest, {255, 200, 0}, 4)) << brightest;

    // Parked with the sprites, nothing of it is drawn.
    l->set_position(20000, 20000);
    frame();
    EXPECT_EQ(renderer_->draw_calls(), 0);
}

TEST_F(RenderTest, AMissingFontStillDrawsTheTextInsideItsBox) {
    engine::Layer* layer = boot();
    engine::Label* l = layer->add_child(engine::Label::create("Hint", "NoSuchFamily", 30));
    l->set_position(300, 300);
    EXPECT_TRUE(harness_->log().contains("font \"NoSuchFamily\" not found"));
    const engine::Image img = frame();
    const engine::Rect box = l->bounding_box();
    int inside = 0, outside = 0;
    for (int py = 0; py < img.height; ++py)
        for (int px = 0; px < img.width; ++px) {
            if (img.rgba[(static_cast<std::size_t>(py) * img.width + px) * 4] < 128) continue;
            const float x = px + 0.5f, y = img.height - py - 0.5f;
            (box.contains({x, y}) ? inside : outside) += 1;
        }
    EXPECT_GT(inside, 4 * 100);  // four boxes of about 15 x 21
    EXPECT_EQ(outside, 0);
}

TEST_F(RenderTest, NewTextAddsGlyphsAndOpacityDimsThem) {
    engine::Layer* layer = boot();
    engine::Label* l = layer->add_child(engine::Label::create("I", "Verdana", 60));
    l->set_position(200, 200);
    frame();
    l->set_text("\xC3\x89\xC3\x89");  // two capital E with acute: not in the first set of glyphs
    l->set_opacity(128);
    const engine::Image img = frame();
    int lit = 0, brightest = 0;
    for (std::size_t i = 0; i < img.rgba.size(); i += 4)
        if (img.rgba[i] > 20) ++lit, brightest = std::max<int>(brightest, img.rgba[i]);
    EXPECT_GT(lit, 200);
    EXPECT_NEAR(brightest, 128, 3);
}

TEST_F(RenderTest, StretchFillsA1280x720TargetEachAxisOnItsOwn) {
    ASSERT_TRUE(context_->resize(1280, 720));
    engine::GLView::shared().set_frame_size(1280, 720);
    engine::Layer* layer = boot();
    sprite(layer, "red.png", 1004, 748);   // the top-right corner of the frame
    sprite(layer, "blue.png", 30, 30);     // the bottom-left corner
    sprite(layer, "green.png", 512, 384);  // the middle
    frame();
    const engine::Image shot = context_->read_pixels();
    ASSERT_EQ(shot.width, 1280);
    auto spx = [&](int x, int y) {  // pixels, rows from the top
        const std::uint8_t* p = &shot.rgba[(static_cast<std::size_t>(y) * 1280 + x) * 4];
        return Rgb{p[0], p[1], p[2]};
    };
    EXPECT_TRUE(near(spx(1279, 0), red));
    EXPECT_TRUE(near(spx(1231, 23), red));  // 40 x 40 design = 50 x 37.5 pixels
    EXPECT_TRUE(near(spx(1228, 20), black));
    EXPECT_TRUE(near(spx(1250, 40), black));
    EXPECT_TRUE(near(spx(0, 719), blue));
    EXPECT_TRUE(near(spx(74, 665), blue));  // 60 x 60 design = 75 x 56.25 pixels
    EXPECT_TRUE(near(spx(77, 700), black));
    EXPECT_TRUE(near(spx(640, 360), green));
    EXPECT_TRUE(near(spx(640 + 23, 360), green));
    EXPECT_TRUE(near(spx(640 + 27, 360), black));
}

// Letterboxed, the frame keeps its shape in the middle of the target and
// everything else is the bars' colour; the frame's own background (nothing
// drawn there) stays the clear colour. The leftovers are odd, so a row or
// column counted from the wrong edge shows.
TEST_F(RenderTest, ALetterboxedFrameIsDrawnInItsPictureAndTheRestIsBars) {
    const engine::Color4F b = renderer_->bar_color();
    const Rgb bars{int(std::lround(b.r * 255)), int(std::lround(b.g * 255)), int(std::lround(b.b * 255))};
    for (const auto& [w, h] : {std::pair{1281, 720}, std::pair{600, 821}}) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        ASSERT_TRUE(context_->resize(w, h));
        engine::GLView& view = engine::GLView::shared();
        view.set_frame_size(static_cast<float>(w), static_cast<float>(h));
        view.set_fit(engine::GLView::Fit::letterbox);
        engine::Layer* layer = boot();
        sprite(layer, "red.png", 20, 20);      // the frame's bottom-left corner
        sprite(layer, "blue.png", 994, 738);   // its top-right corner
        sprite(layer, "green.png", 512, 384);  // its middle
        const engine::Image shot = frame();
        const engine::PixelRect p = view.picture();
        ASSERT_TRUE(p.width < w || p.height < h) << "no bars to look at";
        auto spx = [&](int x, int y) {  // pixels, rows from the top
            const std::uint8_t* q = &shot.rgba[(static_cast<std::size_t>(y) * w + x) * 4];
            return Rgb{q[0], q[1], q[2]};
        };
        int stray = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const bool inside = x >= p.x && x < p.x + p.width && y >= p.y && y < p.y + p.height;
                if (!inside && !near(spx(x, y), bars, 1)) ++stray;
            }
        EXPECT_EQ(stray, 0) << "pixels outside the picture that are not the bars'";
        const int right = p.x + p.width - 1, bottom = p.y + p.height - 1;
        EXPECT_TRUE(near(spx(p.x, bottom), red)) << spx(p.x, bottom);
        EXPECT_TRUE(near(spx(right, p.y), blue)) << spx(right, p.y);
        EXPECT_TRUE(near(spx(right, bottom), black)) << "the frame's own background: " << spx(right, bottom);
        const engine::Point middle = view.design_to_view({512, 384});
        EXPECT_TRUE(near(spx(int(middle.x), int(middle.y)), green));
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }
}

TEST_F(RenderTest, ANewContextAndTheReinitStepsGiveTheSamePixels) {
    engine::Layer* layer = boot();
    sprite(layer, "back.png", 512, 384);
    sprite(layer, "stripes.png", 300, 300)->set_opacity(180);
    sprite(layer, "red.png", 600, 200)->set_scale(2.5f, 0.7f);
    engine::Label* l = layer->add_child(engine::Label::create("Case solved", "Verdana", 36));
    l->set_position(512, 600);
    engine::EmitterConfig sparks;
    sparks.max_particles = 40;
    sparks.life = 3;
    sparks.speed = 60;
    sparks.angle_variance = 180;
    sparks.start_size = 12;
    sparks.additive = true;
    engine::ParticleSystem* ps = layer->add_child(engine::ParticleSystem::create(sparks));
    ps->set_position(700, 500);
    harness_->advance(0.5);
    const engine::Image before = context_->read_pixels();
    const int calls = renderer_->draw_calls();

    // The old context dies with every GL name in it; a new one is made.
    renderer_->forget_gl_objects();
    context_.reset();
    std::string error;
    context_ = engine::OffscreenContext::create(1024, 768, &error);
    ASSERT_TRUE(context_) << error;
    renderer_->reinit_primitives();
    renderer_->invalidate_state_cache();
    renderer_->reload_shaders();
    renderer_->reload_textures();
    renderer_->reset_gl_state();

    // The same frame again (the scene stands still while the loop is stopped).
    engine::director().stop_animation();
    engine::director().build_draw_list();
    renderer_->render(engine::director().draw_list(), 1024, 768, 1024, 768);
    const engine::Image after = context_->read_pixels();
    EXPECT_EQ(renderer_->draw_calls(), calls);
    ASSERT_EQ(before.rgba.size(), after.rgba.size());
    std::size_t differing = 0;
    for (std::size_t i = 0; i < before.rgba.size(); ++i) differing += before.rgba[i] != after.rgba[i];
    EXPECT_EQ(differing, 0u);
    EXPECT_TRUE(renderer_->ok());
}

TEST_F(RenderTest, WavesAndParticlesChangeThePictureOverTime) {
    engine::Layer* layer = boot();
    Sprite* flag = sprite(layer, "stripes.png", 300, 300);
    flag->run_action(engine::actions::waves(4.0f, 20, 10, 2, 12.0f, true, true));
    engine::EmitterConfig sparks;
    sparks.max_particles = 60;
    sparks.life = 2;
    sparks.speed = 80;
    sparks.angle_variance = 180;
    sparks.start_size = 10;
    engine::ParticleSystem* ps = layer->add_child(engine::ParticleSystem::create(sparks));
    ps->set_position(700, 400);

    auto count_lit = [](const engine::Image& img, int x0, int y0, int x1, int y1) {  // pixel rows from the top
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += img.rgba[(static_cast<std::size_t>(y) * img.width + x) * 4] > 30;
        return n;
    };
    auto differing = [](const engine::Image& a, const engine::Image& b, int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const std::size_t i = (static_cast<std::size_t>(y) * a.width + x) * 4;
                n += std::abs(a.rgba[i] - b.rgba[i]) > 40;
            }
        return n;
    };
    const engine::Image first = frame();
    harness_->advance(0.4);
    const engine::Image later = context_->read_pixels();
    harness_->advance(0.4);
    const engine::Image latest = context_->read_pixels();
    // The stripes (200 x 100 around (300, 300): pixels 200..400 by 418..518) sway.
    EXPECT_GT(differing(first, later, 190, 400, 410, 530), 500);
    EXPECT_GT(differing(later, latest, 190, 400, 410, 530), 500);
    // Sparks spread from (700, 400): pixels around 700, 368.
    EXPECT_LT(count_lit(first, 550, 220, 850, 520), 50);
    EXPECT_GT(count_lit(later, 550, 220, 850, 520), count_lit(first, 550, 220, 850, 520) + 200);
    EXPECT_GT(differing(later, latest, 550, 220, 850, 520), 200);
}

// The same picture under the same grid, drawn two triangles a cell with each
// corner worked out per triangle: what the grid looked like before it was drawn
// with fewer vertices.
class CellByCell : public Sprite {
public:
    explicit CellByCell(const engine::Texture* t) : Sprite(t) {}

protected:
    void draw(engine::DrawList& list, const engine::Affine& world) const override {
        engine::draw_waves_cells(list, texture(), world, content_size(), *grid(), color(), opacity());
    }
};

TEST_F(RenderTest, AWavesGridGivesTheSamePixelsAsItsCellsDrawnOneByOne) {
    struct Case {
        const char* picture;
        bool plain;  // untinted and fully opaque: it hides the background under it
        bool horizontal, vertical;
        int columns, rows;
        float scale_x, scale_y;
        std::size_t vertices;  // drawn for the grid
        std::size_t indices;   // none: one quad per row or column
    };
    const Case cases[] = {
        {"BG_Water.png", true, false, true, 50, 50, 1.0f, 1.0f, 50 * 6, 0},  // case 1's water: each row sways as one
        {"pattern.png", false, false, true, 50, 50, 1.0f, 1.0f, 50 * 6, 0},
        {"pattern.png", false, true, false, 40, 30, 1.37f, 0.83f, 40 * 6, 0},  // each column bobs; scaled, so filtered
        {"pattern.png", true, true, true, 50, 50, 1.0f, 1.0f, 51 * 51, 50 * 50 * 6},
        {"pattern.png", false, true, true, 23, 17, 1.41f, 1.19f, 24 * 18, 23 * 17 * 6},
        {"pattern.png", false, false, false, 8, 8, 1.2f, 1.2f, 6, 0},  // a grid that does not wave at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.picture << ", horizontal " << c.horizontal << ", vertical " << c.vertical
                                          << ", " << c.columns << " x " << c.rows);
        engine::WavesGrid grid;
        grid.columns = c.columns;
        grid.rows = c.rows;
        grid.waves = 2;
        grid.amplitude = 12.5f;
        grid.horizontal = c.horizontal;
        grid.vertical = c.vertical;
        grid.duration = 4.0f;
        grid.time = 1.3f;
        auto shown = [&](std::unique_ptr<Sprite> s) {
            engine::Layer* layer = boot();
            sprite(layer, "back.png", 512, 384);
            if (std::strcmp(c.picture, "BG_Water.png") == 0) {
                s->set_position(418, 373);  // as case 1 shows it
            } else {
                s->set_position(487.3f, 371.6f);
                s->set_scale(c.scale_x, c.scale_y);
            }
            if (!c.plain) {
                s->set_color({250, 230, 255});
                s->set_opacity(230);
            }
            s->set_grid(grid);
            layer->add_child(std::move(s));
            return frame();
        };
        const engine::Image fewer = shown(Sprite::create(c.picture));
        const engine::DrawList& list = engine::director().draw_list();
        ASSERT_EQ(list.commands().size(), 2u);
        EXPECT_EQ(list.commands()[1].vertex_count, c.vertices);
        EXPECT_EQ(list.commands()[1].index_count, c.indices);
        const engine::Image cells = shown(std::make_unique<CellByCell>(engine::texture_cache().get(c.picture)));
        EXPECT_EQ(list.commands()[1].vertex_count, static_cast<std::size_t>(c.columns * c.rows * 6));
        ASSERT_EQ(fewer.rgba.size(), cells.rgba.size());
        std::size_t differing = 0;
        int worst = 0;  // the biggest step of a channel
        for (std::size_t i = 0; i < fewer.rgba.size(); i += 4) {
            differing += std::memcmp(&fewer.rgba[i], &cells.rgba[i], 4) != 0;
            for (int k = 0; k < 4; ++k) worst = std::max(worst, std::abs(fewer.rgba[i + k] - cells.rgba[i + k]));
        }
        if (c.indices > 0 || !(c.horizontal || c.vertical)) {
            // The very triangles of the cells, or no cells at all: the very pixels.
            EXPECT_EQ(differing, 0u);
        } else {
            // One quad across a row: the rasteriser works the texture
            // coordinates out over a longer triangle, and a few pixels
            // round the other way.
            EXPECT_LE(worst, 1);
            EXPECT_LT(differing, fewer.rgba.size() / 4 / 1000);
        }
    }
}

TEST_F(RenderTest, APictureThatDoesNotDecodeShowsTheStandInOnce) {
    engine::Layer* layer = boot();
    Sprite* s = sprite(layer, "broken.png", 300, 300);
    EXPECT_EQ(s->content_size().width, 40);  // its size comes from the header that reads
    frame();
    const engine::Image img = frame();
    // The stand-in's magenta and white checker, stretched over the 40 x 40 box.
    const Rgb c = at(img, 282, 318);
    EXPECT_TRUE(near(c, {255, 0, 255}, 8) || near(c, {255, 255, 255}, 8)) << c;
    int magenta = 0;
    for (float y = 282; y < 318; y += 2)
        for (float x = 282; x < 318; x += 2) magenta += near(at(img, x, y), {255, 0, 255}, 8);
    EXPECT_GT(magenta, 60);
    EXPECT_EQ(harness_->log().count("picture \"broken.png\" does not decode; showing a stand-in"), 1u);
}

TEST_F(RenderTest, TinyAndHugeTargetsDrawWithoutFault) {
    for (const auto& [w, h] : {std::pair{1, 1}, std::pair{8000, 8000}}) {
        if (!context_->resize(w, h)) {
            ADD_FAILURE() << "no " << w << " x " << h << " surface";
            continue;
        }
        engine::GLView::shared().set_frame_size(static_cast<float>(w), static_cast<float>(h));
        engine::Layer* layer = boot();
        sprite(layer, "back.png", 512, 384);
        sprite(layer, "red.png", 512, 384)->set_scale(4.0f);
        harness_->frame();
        std::uint8_t p[4] = {};
        glReadPixels(w / 2, h / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        EXPECT_TRUE(near({p[0], p[1], p[2]}, red)) << w << " x " << h;
    }
}

TEST(OffscreenContext, ACoupleOfBadRequestsSayWhy) {
    std::string error;
    EXPECT_EQ(engine::OffscreenContext::create(0, 768, &error), nullptr);
    EXPECT_NE(error.find("cannot make an offscreen GL ES 2 context"), std::string::npos) << error;
    EXPECT_FALSE(engine::write_png("/nonexistent-dir/x.png", engine::Image{2, 2, std::vector<std::uint8_t>(16)}));
    EXPECT_FALSE(engine::write_png("x.png", engine::Image{2, 2, {}}));
}

// A disk that fills up half way: the write fails with the system's reason, the
// old picture under the name stays whole and no part-written file is left.
TEST(WritePng, AWriteThatFailsLeavesNoHalfFileAndSaysWhy) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(::testing::TempDir()) / ("detective-png-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string file = (dir / "shot.png").string();
    ASSERT_TRUE(engine::write_png(file, engine::Image{2, 2, std::vector<std::uint8_t>(16, 200)}));
    const auto old_size = fs::file_size(file);

    engine::Image noise{256, 256, std::vector<std::uint8_t>(256 * 256 * 4)};
    std::mt19937 random(7);
    for (auto& b : noise.rgba) b = static_cast<std::uint8_t>(random());
    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    rlimit small = before;
    small.rlim_cur = 4096;  // the file may not grow past 4 KB: writing fails with EFBIG
    auto* old_handler = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    std::string why;
    const bool written = engine::write_png(file, noise, &why);
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, old_handler);

    EXPECT_FALSE(written);
    EXPECT_EQ(why, std::strerror(EFBIG));
    EXPECT_EQ(fs::file_size(file), old_size) << "the old picture was touched";
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1) << "a part-written file is left";

    EXPECT_FALSE(engine::write_png("/dev/full", noise, &why));
    EXPECT_EQ(why, std::strerror(ENOSPC));
    for (const std::string& bad : {dir.string(), (dir / "no-such-folder" / "x.png").string()}) {
        EXPECT_FALSE(engine::can_write_file(bad, &why)) << bad;
        EXPECT_FALSE(engine::write_png(bad, noise, &why)) << bad;
    }
    EXPECT_NE(why.find("does not exist"), std::string::npos) << why;
    // A folder that is there but takes no new file says the system's reason.
    if (fs::is_directory("/proc")) {
        EXPECT_FALSE(engine::can_write_file("/proc/x.png", &why));
        EXPECT_EQ(why.find("does not exist"), std::string::npos) << why;
        EXPECT_NE(why.find(std::strerror(ENOENT)), std::string::npos) << why;
    }
    EXPECT_TRUE(engine::can_write_file(file));
    EXPECT_TRUE(engine::can_write_file("/dev/null"));
    fs::remove_all(dir);
}

}  // namespace
}  // namespace render_test
