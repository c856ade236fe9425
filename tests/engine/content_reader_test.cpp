// Pictures read through the content reader: a picture's size from the head of
// its file alone, its pixels from the whole file, and a file written anew
// decoded anew. The content folder does not exist: all of it is in memory.

#include <gtest/gtest.h>

#include <stb/stb_image_write.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/decoded_pictures.h"
#include "engine/headless/harness.h"
#include "engine/services.h"
#include "engine/sprite.h"
#include "engine/texture_cache.h"
#include "tests/engine/memory_content.h"

namespace {

using content_tests::MemoryContent;
using Bytes = std::vector<unsigned char>;

void to_bytes(void* context, void* data, int size) {
    auto* out = static_cast<Bytes*>(context);
    out->insert(out->end(), static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
}

// A picture of noise (so that it does not shrink), as a PNG or a JPEG.
Bytes noise(int w, int h, bool jpeg) {
    std::mt19937 random(7);
    std::vector<unsigned char> px(static_cast<std::size_t>(w) * h * 4);
    for (unsigned char& p : px) p = static_cast<unsigned char>(random());
    Bytes out;
    if (jpeg) stbi_write_jpg_to_func(to_bytes, &out, w, h, 4, px.data(), 90);
    else stbi_write_png_to_func(to_bytes, &out, w, h, 4, px.data(), w * 4);
    return out;
}

// The same JPEG with 60 KB of metadata (as a camera leaves) in front of its frame header.
Bytes with_metadata_first(Bytes jpeg) {
    const std::size_t length = 60000;
    Bytes segment = {0xff, 0xe1, static_cast<unsigned char>(length >> 8), static_cast<unsigned char>(length & 0xff)};
    segment.resize(2 + length, 'x');
    jpeg.insert(jpeg.begin() + 2, segment.begin(), segment.end());
    return jpeg;
}

struct ReadContent : ::testing::Test {
    engine::headless::Harness h;
    MemoryContent content;
    void SetUp() override {
        engine::set_content_root("/nonexistent/detective-content");
        engine::texture_cache().clear();
    }
    void TearDown() override {
        engine::texture_cache().clear();
        engine::set_content_root(DETECTIVE_ASSETS_DIR);
    }
};

TEST_F(ReadContent, APicturesSizeComesFromTheHeadOfItsFileAndItsPixelsFromAllOfIt) {
    content.put("pictures/noise.png", noise(200, 120, false));
    content.put("pictures/noise.jpg", noise(200, 120, true));
    content.put("pictures/camera.jpg", with_metadata_first(noise(90, 60, true)));
    const struct {
        const char* name;
        engine::Size size;
        bool whole_for_size;  // its header lies past the head: the whole file is read for it
    } cases[] = {{"noise.png", {200, 120}, false}, {"noise.jpg", {200, 120}, false}, {"camera.jpg", {90, 60}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = std::string("pictures/") + c.name;
        ASSERT_GT(content.size_of(file), 8192u);
        const auto sprite = engine::Sprite::create(c.name);
        EXPECT_FALSE(sprite->texture()->stand_in);
        EXPECT_EQ(sprite->content_size(), c.size);
        const auto reads = content.reads_of(file);
        ASSERT_EQ(reads.size(), c.whole_for_size ? 2u : 1u);
        EXPECT_LT(reads[0], content.size_of(file)) << "the head only";
        if (c.whole_for_size) {
            EXPECT_EQ(reads[1], MemoryContent::whole);
        }

        const auto image = engine::texture_source().pixels_of(c.name);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->width, c.size.width);
        EXPECT_EQ(content.reads_of(file).back(), MemoryContent::whole);
    }
    // One the reader has not: the stand-in and one line, as from a folder.
    EXPECT_TRUE(engine::Sprite::create("gone.png")->texture()->stand_in);
    EXPECT_TRUE(engine::Sprite::create("gone.png")->texture()->stand_in);
    EXPECT_EQ(h.log().count("picture \"gone.png\" is missing or unreadable; showing a stand-in"), 1u);
}

TEST_F(ReadContent, APictureWrittenAnewWhileDecodedAheadIsDecodedAnew) {
    engine::DecodedPictures store;
    content.put("pictures/card.png", noise(8, 8, false));
    store.prefetch({"card.png"});
    ASSERT_TRUE(store.wait_idle(60.0));
    content.put("pictures/card.png", noise(16, 4, false));
    store.prefetch({"card.png"});
    ASSERT_TRUE(store.wait_idle(60.0));
    const auto taken = store.take("card.png");
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->image.width, 16);
    EXPECT_EQ(taken->image.height, 4);
}

}  // namespace
