// A scene's pictures go when it is left: the director releases what nothing
// holds after a replacement; what the new scene holds, what a scene that keeps
// its pictures held, and what the engine made itself stay.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/actions.h"
#include "engine/headless/harness.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/particles.h"
#include "engine/services.h"
#include "engine/sprite.h"
#include "engine/texture_cache.h"

namespace {

bool cached(const std::string& name) { return engine::texture_cache().find(name) != nullptr; }

struct TextureRelease : ::testing::Test {
    engine::headless::Harness h;
    void SetUp() override { engine::texture_cache().clear(); }
    void TearDown() override {
        h.boot(engine::Scene::create());  // no node holds a picture any more
        engine::texture_cache().clear();
    }

    // A scene whose layer holds each picture in a different way.
    static std::unique_ptr<engine::Scene> scene(const std::vector<std::string>& sprites, bool keeps = false) {
        auto s = engine::Scene::create();
        engine::Layer* layer = s->add_child(std::make_unique<engine::Layer>());
        for (const std::string& p : sprites) layer->add_child(engine::Sprite::create(p));
        s->set_keeps_pictures(keeps);
        return s;
    }
    void replace(std::unique_ptr<engine::Scene> s) {
        engine::director().replace_scene(std::move(s));
        h.frame();
    }
};

TEST_F(TextureRelease, ALeftScenesPicturesGoAndWhatTheNextOneUsesStays) {
    auto first = scene({"Panel.png", "Match.png"});
    engine::Layer* layer = first->layer();
    auto menu = engine::Menu::create();
    menu->add_item(engine::MenuItemImage::make("Arrest.png", "Police.png", [] {}));
    layer->add_child(std::move(menu));
    engine::Sprite* bg = layer->add_child(engine::Sprite::create("Level_10_BG_01.png"));
    bg->run_action(engine::actions::repeat_forever(
        engine::actions::animate({"Level_10_BG_01.png", "Level_10_BG_02.png"}, 0.1f)));
    engine::EmitterConfig sparks;
    sparks.texture = "Megni.png";
    layer->add_child(engine::ParticleSystem::create(sparks));
    h.boot(std::move(first));
    h.advance(0.35);  // the animation has shown both frames

    const engine::Texture* match = engine::texture_cache().find("Match.png");
    replace(scene({"Match.png", "Jail.png"}));
    for (const char* gone : {"Panel.png", "Arrest.png", "Police.png", "Level_10_BG_01.png", "Level_10_BG_02.png",
                             "Megni.png"})
        EXPECT_FALSE(cached(gone)) << gone;
    // Still held: the very same texture, so nothing is loaded again.
    EXPECT_EQ(engine::texture_cache().find("Match.png"), match);
    EXPECT_TRUE(cached("Jail.png"));
}

TEST_F(TextureRelease, ExpectedPicturesStayUntilTheExpectationChanges) {
    engine::set_content_root(DETECTIVE_ASSETS_DIR);
    h.boot(scene({"Panel.png"}, true));
    engine::TextureCache& cache = engine::texture_cache();
    cache.expect({"Match.png", "Jail.png", "no_such_picture.png", "Panel.png"});
    EXPECT_EQ(cache.expected().size(), 2u);  // not the missing one, nor one that stays anyway
    replace(scene({"Arrest.png"}, true));  // a replacement releases what nothing holds
    EXPECT_TRUE(cached("Match.png"));
    EXPECT_TRUE(cached("Jail.png"));

    const std::uint64_t releases = cache.releases();
    cache.expect({"Jail.png", "Police.png"});
    EXPECT_FALSE(cached("Match.png"));  // only the old expectation wanted it: gone at once
    EXPECT_TRUE(cached("Jail.png"));
    EXPECT_GT(cache.releases(), releases);  // so a renderer frees its place

    replace(scene({"Police.png"}));  // the next scene takes one over
    EXPECT_EQ(cache.expected().size(), 2u);
    cache.expect({});
    EXPECT_TRUE(cache.expected().empty());
    EXPECT_FALSE(cached("Jail.png"));
    EXPECT_TRUE(cached("Police.png"));
}

TEST_F(TextureRelease, ASceneThatKeepsItsPicturesKeepsThemAfterItIsLeft) {
    h.boot(scene({"Level_Button.png"}, true));
    replace(scene({"Back_Part2.png"}, false));
    replace(scene({"Back_Part.png"}, false));
    EXPECT_TRUE(cached("Level_Button.png"));
    EXPECT_FALSE(cached("Back_Part2.png"));
    EXPECT_TRUE(cached("Back_Part.png"));
    const std::uint64_t releases = engine::texture_cache().releases();
    replace(scene({"Back_Part.png"}, false));  // nothing goes: no release to tell of
    EXPECT_EQ(engine::texture_cache().releases(), releases);
}

TEST_F(TextureRelease, PicturesTheEngineMadeStayAndAMissingOnesStandInGoesLikeAPicture) {
    auto first = scene({"no such picture.png"});
    first->layer()->add_child(engine::ParticleSystem::create(engine::EmitterConfig{}));
    h.boot(std::move(first));
    ASSERT_TRUE(cached("particle:dot"));
    replace(scene({}));
    EXPECT_TRUE(cached("particle:dot"));
    EXPECT_FALSE(cached("no such picture.png"));
}

}  // namespace

namespace {

// A label's glyph atlas is a texture the engine made; after the cache was
// emptied and refilled to the same size, the label must not draw from the
// atlas texture that went.
TEST_F(TextureRelease, AGlyphAtlasComesBackAfterTheCacheWasEmptiedAndRefilled) {
    auto texture_drawn = [&] {
        auto s = engine::Scene::create();
        engine::Layer* layer = s->add_child(std::make_unique<engine::Layer>());
        layer->add_child(engine::Label::create("Case 11", "Verdana", 30))->set_position(512, 384);
        h.boot(std::move(s));
        engine::director().build_draw_list();
        const auto& commands = engine::director().draw_list().commands();
        return commands.empty() ? nullptr : commands.front().texture;
    };
    const engine::Texture* first = texture_drawn();
    ASSERT_NE(first, nullptr);
    const std::size_t size = engine::texture_cache().all().size();
    h.boot(engine::Scene::create());
    engine::texture_cache().clear();
    for (std::size_t k = 0; k < size; ++k) engine::texture_cache().get("filler " + std::to_string(k) + ".png");
    const engine::Texture* again = texture_drawn();
    const auto& all = engine::texture_cache().all();
    EXPECT_TRUE(std::any_of(all.begin(), all.end(), [&](const auto& t) { return t.get() == again; }))
        << "the label draws from a texture the cache no longer holds";
}

}  // namespace
