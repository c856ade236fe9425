// Leaving a scene frees the GPU place of the pictures that went with it for
// the next scene's (the atlas does not grow from case to case); what is still
// in use keeps drawing, and a lost context afterwards brings back only what
// is in use.

#include "engine/texture_cache.h"
#include "render_fixture.h"

namespace render_test {
namespace {

constexpr Rgb red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255}, grey{40, 40, 40};

class TextureRelease : public RenderTest {
protected:
    // Kept pictures outlive a test: each of these starts and ends with an empty cache.
    void SetUp() override {
        engine::texture_cache().clear();
        RenderTest::SetUp();
    }
    void TearDown() override {
        RenderTest::TearDown();
        engine::texture_cache().clear();
    }
    // Replaces the running scene by one holding `pictures` at x = 100, 200, ...
    engine::Image go_to(std::initializer_list<const char*> pictures, bool keeps = false) {
        auto scene = engine::Scene::create();
        engine::Layer* layer = scene->add_child(std::make_unique<engine::Layer>());
        float x = 100;
        for (const char* p : pictures) {
            const bool back = std::string(p) == "back.png";  // the full-window picture, under the others
            sprite(layer, p, back ? 512 : x, back ? 384 : 100, back ? -1 : 0);
            if (!back) x += 100;
        }
        scene->set_keeps_pictures(keeps);
        engine::director().replace_scene(std::move(scene));
        return frame();
    }
};

TEST_F(TextureRelease, ALeftScenesPicturesFreeTheirPlaceAndWhatIsInUseStillDraws) {
    boot();
    go_to({"back.png", "red.png", "blue.png"});
    const long long with_back = renderer_->atlas_texels();

    // Blue is used by the next scene too: it stays in the cache and on screen.
    const engine::Image img = go_to({"green.png", "blue.png"});
    EXPECT_EQ(engine::texture_cache().find("back.png"), nullptr);
    EXPECT_EQ(engine::texture_cache().find("red.png"), nullptr);
    EXPECT_EQ(renderer_->atlas_pages(), 1);
    EXPECT_TRUE(near(at(img, 100, 100), green)) << at(img, 100, 100);
    EXPECT_TRUE(near(at(img, 200, 100), blue)) << at(img, 200, 100);
    EXPECT_TRUE(near(at(img, 600, 600), {0, 0, 0}));

    // Scene after scene, each with a full-window picture of its own: the atlas
    // stays the size one of them needs.
    for (int k = 0; k < 4; ++k) {
        const bool odd = k % 2 == 1;
        const engine::Image again = odd ? go_to({"back.png", "red.png"}) : go_to({"stripes.png", "green.png"});
        EXPECT_LE(renderer_->atlas_texels(), with_back) << "scene " << k;
        const Rgb shown = at(again, odd ? 100 : 200, 100);
        EXPECT_TRUE(near(shown, odd ? red : green)) << "scene " << k << ": " << shown;
    }
}

TEST_F(TextureRelease, AFrontScenesPicturesStayOnTheirOwnPageWhileCasesComeAndGo) {
    boot();
    go_to({"red.png"}, true);
    go_to({"back.png", "green.png"});
    EXPECT_EQ(renderer_->atlas_pages(), 2);  // the kept picture's page and the passing scene's
    const engine::Image img = go_to({"red.png", "blue.png"}, true);
    EXPECT_EQ(engine::texture_cache().find("back.png"), nullptr);
    EXPECT_TRUE(near(at(img, 100, 100), red)) << at(img, 100, 100);
    EXPECT_TRUE(near(at(img, 200, 100), blue)) << at(img, 200, 100);
    EXPECT_TRUE(near(at(img, 600, 600), {0, 0, 0}));
}

TEST_F(TextureRelease, ALostContextAfterALeftSceneReloadsWhatIsInUse) {
    boot();
    go_to({"back.png", "red.png"});
    const engine::Image before = go_to({"green.png", "back.png"});
    const long long texels = renderer_->atlas_texels();
    EXPECT_EQ(engine::texture_cache().find("red.png"), nullptr);

    renderer_->forget_gl_objects();
    context_.reset();
    std::string error;
    context_ = engine::OffscreenContext::create(1024, 768, &error);
    ASSERT_TRUE(context_) << error;
    renderer_->reinit();
    const engine::Image after = frame();
    EXPECT_EQ(renderer_->atlas_texels(), texels);
    ASSERT_EQ(before.rgba.size(), after.rgba.size());
    EXPECT_TRUE(before.rgba == after.rgba);
    EXPECT_TRUE(near(at(after, 100, 100), green));
    EXPECT_TRUE(near(at(after, 600, 600), grey));
}

}  // namespace
}  // namespace render_test
