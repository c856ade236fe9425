// The store of decoded pictures: what it hands back, what it takes back from
// its worker, and how it keeps within its budget. No test waits on the worker
// for longer than a generous bound.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <stb/stb_image_write.h>

#include "engine/decoded_pictures.h"
#include "engine/mapped_decode.h"
#include "engine/services.h"

namespace {

struct DecodedPicturesTest : ::testing::Test {
    void SetUp() override { engine::set_content_root(DETECTIVE_ASSETS_DIR); }
    static std::size_t bytes_of(const std::string& name) {
        const auto size = engine::texture_source().size_of(name);
        return size ? static_cast<std::size_t>(size->width) * static_cast<std::size_t>(size->height) * 4 : 0;
    }
};

TEST_F(DecodedPicturesTest, APrefetchedPictureIsTheOneTheSourceDecodesAndLeavesWhenTaken) {
    engine::DecodedPictures store;
    store.prefetch({"Fox.png", "no_such_picture.png"});
    ASSERT_TRUE(store.wait_idle(60.0));
    EXPECT_EQ(store.held(), 1u);  // the missing one is left to the frame, which logs it
    EXPECT_FALSE(store.coming("Fox.png"));
    const auto got = store.take("Fox.png");
    ASSERT_NE(got, nullptr);
    const auto direct = engine::texture_source().pixels_of("Fox.png");
    ASSERT_TRUE(direct.has_value());
    EXPECT_EQ(got->image.width, direct->width);
    EXPECT_TRUE(got->image.rgba == direct->rgba);
    // On its way to the GPU, not kept.
    EXPECT_EQ(store.take("Fox.png"), nullptr);
    EXPECT_EQ(store.held(), 0u);
    EXPECT_EQ(store.held_bytes(), 0u);
}

TEST_F(DecodedPicturesTest, AJobNotStartedIsTakenBackAndDecodedByTheCaller) {
    engine::DecodedPictures store;
    store.hold_worker(true);
    store.prefetch({"Fox.png", "Police.png"});
    EXPECT_EQ(store.held(), 2u);
    EXPECT_TRUE(store.coming("Fox.png"));
    EXPECT_EQ(store.take("Fox.png"), nullptr);  // the caller decodes it
    EXPECT_EQ(store.held(), 1u);
    store.hold_worker(false);
    ASSERT_TRUE(store.wait_idle(60.0));
    EXPECT_NE(store.take("Police.png"), nullptr);
}

TEST_F(DecodedPicturesTest, WhatDoesNotFitWaitsItsTurnAndATakenPictureMakesRoom) {
    const std::size_t police = bytes_of("Police.png");
    ASSERT_GT(police, bytes_of("Fox.png"));
    engine::DecodedPictures store(police);
    store.prefetch({"Police.png", "Fox.png"});  // the second does not fit beside the first
    ASSERT_TRUE(store.wait_idle(60.0));
    EXPECT_EQ(store.held(), 2u);
    EXPECT_EQ(store.held_bytes(), police);
    EXPECT_FALSE(store.coming("Police.png"));
    EXPECT_TRUE(store.coming("Fox.png"));  // waiting: only its file is held
    EXPECT_NE(store.take("Police.png"), nullptr);
    ASSERT_TRUE(store.wait_idle(60.0));
    EXPECT_FALSE(store.coming("Fox.png"));
    EXPECT_LE(store.held_bytes(), store.budget());
    EXPECT_NE(store.take("Fox.png"), nullptr);
    EXPECT_EQ(store.held(), 0u);

    store.set_budget(police - 1);  // bigger than the whole budget: left to its frame
    store.prefetch({"Police.png"});
    EXPECT_EQ(store.held(), 0u);
    EXPECT_FALSE(store.coming("Police.png"));
}

TEST_F(DecodedPicturesTest, EachPrefetchIsTheWholeWish) {
    engine::DecodedPictures store;
    store.hold_worker(true);
    store.prefetch({"Fox.png", "Police.png"});
    store.prefetch({"Police.png", "Play.png"});
    EXPECT_EQ(store.held(), 2u);
    EXPECT_FALSE(store.coming("Fox.png"));  // dropped before it started
    store.hold_worker(false);
    ASSERT_TRUE(store.wait_idle(60.0));
    store.prefetch({"Play.png"});  // a decoded one no longer wished for goes too
    EXPECT_EQ(store.held(), 1u);
    EXPECT_EQ(store.take("Police.png"), nullptr);
    EXPECT_NE(store.take("Play.png"), nullptr);
    store.clear();
    EXPECT_EQ(store.held(), 0u);
}

}  // namespace

namespace {

// Pictures of every kind of pixel a file may hold, as the worker decodes them
// straight into the room made for them: the very pixels of `decode_picture`.
std::vector<unsigned char> encoded(int channels, bool jpeg) {
    const int w = 37, h = 23;
    std::vector<unsigned char> px(static_cast<std::size_t>(w) * h * channels);
    for (std::size_t i = 0; i < px.size(); ++i) px[i] = static_cast<unsigned char>(i * 7 + i / 13);
    std::vector<unsigned char> out;
    auto put = [](void* to, void* data, int size) {
        auto* v = static_cast<std::vector<unsigned char>*>(to);
        v->insert(v->end(), static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
    };
    if (jpeg) stbi_write_jpg_to_func(put, &out, w, h, channels, px.data(), 90);
    else stbi_write_png_to_func(put, &out, w, h, channels, px.data(), w * channels);
    return out;
}

}  // namespace

TEST(DecodePictureIntoTest, GivesTheFramesOwnPixelsAndRefusesARoomOfAnotherSize) {
    struct Case {
        int channels;
        bool jpeg;
    };
    for (const Case c : {Case{1, false}, Case{2, false}, Case{3, false}, Case{4, false}, Case{3, true}, Case{1, true}}) {
        SCOPED_TRACE(testing::Message() << c.channels << (c.jpeg ? " jpeg" : " png"));
        const auto bytes = encoded(c.channels, c.jpeg);
        ASSERT_FALSE(bytes.empty());
        const auto direct = engine::decode_picture(bytes.data(), bytes.size());
        ASSERT_TRUE(direct.has_value());
        engine::Image room;
        room.rgba.assign(direct->rgba.size(), 0);
        ASSERT_TRUE(engine::decode_picture_into(bytes.data(), bytes.size(), room));
        EXPECT_EQ(room.width, direct->width);
        EXPECT_EQ(room.height, direct->height);
        EXPECT_TRUE(room.rgba == direct->rgba);

        engine::Image small;
        small.rgba.assign(direct->rgba.size() - 4, 9);
        EXPECT_FALSE(engine::decode_picture_into(bytes.data(), bytes.size(), small));
        EXPECT_EQ(small.width, 0);
        EXPECT_TRUE(std::all_of(small.rgba.begin(), small.rgba.end(), [](unsigned char b) { return b == 9; }));
    }
    const unsigned char junk[] = {0x89, 'P', 'N', 'G', 1, 2, 3};
    engine::Image room;
    room.rgba.assign(16, 0);
    EXPECT_FALSE(engine::decode_picture_into(junk, sizeof junk, room));
}
