// The game reads its content through the content reader alone, as the
// Android app's packaged assets need: with the content folder gone and every
// file served from memory, the title, level selection and case 1 (a find, a
// hint) show their real pictures, particle files and font, level selection
// reads the manifest, and the case's pictures are decoded ahead from it.

#include <string>
#include <vector>

#include "cases/case_scene.h"
#include "engine/decoded_pictures.h"
#include "engine/font.h"
#include "engine/render_backend.h"
#include "engine/texture_cache.h"
#include "front/case_pictures.h"
#include "game_fixture.h"
#include "tests/engine/memory_content.h"

namespace {

struct NoDrawing : engine::RenderBackend {
    void render(const engine::DrawList&, float, float, int, int) override {}
};

using ContentReader = GameTest;

TEST_F(ContentReader, TheTitleLevelSelectionAndCaseOneReadEverythingThroughIt) {
    content_tests::MemoryContent content;
    content.put_folder(DETECTIVE_ASSETS_DIR);
    engine::set_content_root("/nonexistent/detective-content");
    engine::texture_cache().clear();
    launch();
    NoDrawing backend;  // level selection readies a case's pictures only for a renderer
    engine::director().set_render_backend(&backend);
    h.advance(0.5);
    h.tap(418, 348);  // Play
    h.advance(0.5);
    h.tap(509, 530);  // card 1
    h.frame();
    auto* scene = h.layer<cases::case_scene>();
    ASSERT_NE(scene, nullptr);
    const cases::case_view first = scene->view();
    const engine::Sprite* object = first.hidden_objects[first.next_unfound() - 1];
    h.tap(object->position().x, object->position().y);
    h.advance(1.5);
    h.tap(first.hint_caption->position().x, first.hint_caption->position().y);
    h.advance(0.5);
    ASSERT_NE(scene->view().hint_effect, nullptr);

    for (const char* file :
         {"manifest.txt", "fonts/Verdana.ttf", "particles/expandingstars.plist", "particles/sparkles.plist"})
        EXPECT_FALSE(content.reads_of(file).empty()) << file;
    EXPECT_FALSE(first.hint_caption->font().is_fallback());
    std::size_t pictures = 0;
    for (const auto& t : engine::texture_cache().all()) {
        if (t->made) continue;  // the engine's own (a glyph atlas, the particles' dot)
        SCOPED_TRACE(t->name);
        ++pictures;
        EXPECT_FALSE(t->stand_in);
        const std::string file = "pictures/" + t->name;
        ASSERT_EQ(content.reads_of(file).size(), 1u);
        EXPECT_NE(content.reads_of(file)[0], content_tests::MemoryContent::whole)
            << "its size from the head of the file";
        const auto image = engine::texture_source().pixels_of(t->name);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->width, t->size.width);
    }
    EXPECT_GT(pictures, 30u);
    for (const char* complaint : {"stand-in", "missing", "not found", "no content manifest", "fallback"})
        EXPECT_FALSE(h.log().contains(complaint)) << complaint;

    // What level selection readied for case 1 is what the worker decodes.
    const std::vector<std::string>& listed = front::case_pictures(1);
    ASSERT_FALSE(listed.empty());
    engine::DecodedPictures store(std::size_t{256} << 20);  // room for them all at once
    store.prefetch(listed);
    ASSERT_TRUE(store.wait_idle(60.0));
    for (const std::string& name : listed) EXPECT_NE(store.take(name), nullptr) << name;
    engine::director().set_render_backend(nullptr);
}

}  // namespace
