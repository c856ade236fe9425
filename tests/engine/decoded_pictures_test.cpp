// The store of decoded pictures: what it hands back, what it takes back from
// its worker, and what it lets go over its budget. No test waits on the worker
// for longer than a generous bound.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/decoded_pictures.h"
#include "engine/services.h"

namespace {

struct DecodedPicturesTest : ::testing::Test {
    void SetUp() override { engine::set_content_root(DETECTIVE_ASSETS_DIR); }
    static std::shared_ptr<const engine::DecodedPicture> picture(int w, int h) {
        auto p = std::make_shared<engine::DecodedPicture>();
        p->image.width = w;
        p->image.height = h;
        p->image.rgba.assign(static_cast<std::size_t>(w) * h * 4, 255);
        return p;
    }
};

TEST_F(DecodedPicturesTest, APrefetchedPictureIsTheOneTheSourceDecodes) {
    engine::DecodedPictures store;
    store.prefetch({"Fox.png", "no_such_picture.png"});
    ASSERT_TRUE(store.wait_idle(60.0));
    EXPECT_EQ(store.held(), 1u);  // the missing one is left to the frame, which logs it
    const auto got = store.take("Fox.png");
    ASSERT_NE(got, nullptr);
    const auto direct = engine::texture_source().pixels_of("Fox.png");
    ASSERT_TRUE(direct.has_value());
    EXPECT_EQ(got->image.width, direct->width);
    EXPECT_TRUE(got->image.rgba == direct->rgba);
    // Kept for the next time, until cleared.
    EXPECT_NE(store.take("Fox.png"), nullptr);
    store.clear();
    EXPECT_EQ(store.take("Fox.png"), nullptr);
}

TEST_F(DecodedPicturesTest, AJobNotStartedIsTakenBackAndDecodedByTheCaller) {
    engine::DecodedPictures store;
    store.hold_worker(true);
    store.prefetch({"Fox.png", "Police.png"});
    EXPECT_EQ(store.held(), 2u);
    EXPECT_EQ(store.take("Fox.png"), nullptr);  // the caller decodes it
    EXPECT_EQ(store.held(), 1u);
    store.hold_worker(false);
    ASSERT_TRUE(store.wait_idle(60.0));
    EXPECT_NE(store.take("Police.png"), nullptr);
}

TEST_F(DecodedPicturesTest, OverItsBudgetTheLeastRecentlyUsedGoFirst) {
    engine::DecodedPictures store(3 * 100 * 100 * 4);
    store.keep("Fox.png", picture(100, 100));
    store.keep("Police.png", picture(100, 100));
    store.keep("Play.png", picture(100, 100));
    EXPECT_NE(store.take("Fox.png"), nullptr);  // now the most recently used
    store.keep("Panel.png", picture(100, 100));
    EXPECT_EQ(store.held(), 3u);
    EXPECT_EQ(store.take("Police.png"), nullptr);
    EXPECT_NE(store.take("Fox.png"), nullptr);
    EXPECT_LE(store.held_bytes(), store.budget());
    store.set_budget(0);
    EXPECT_EQ(store.held(), 0u);
}

TEST_F(DecodedPicturesTest, APrefetchThatDoesNotFitIsLeftToItsFrameAndNothingPushesOutOneNotYetUsed) {
    const auto fox = engine::texture_source().size_of("Fox.png");
    ASSERT_TRUE(fox.has_value());
    const auto fox_bytes = static_cast<std::size_t>(fox->width) * static_cast<std::size_t>(fox->height) * 4;
    engine::DecodedPictures store(fox_bytes);
    store.hold_worker(true);
    store.prefetch({"Fox.png", "Police.png"});  // the second does not fit beside the first
    EXPECT_EQ(store.held(), 1u);
    EXPECT_EQ(store.held_bytes(), fox_bytes);
    store.keep("Play.png", picture(2, 2));  // no room: the prefetched one stays
    EXPECT_EQ(store.held(), 1u);
    store.hold_worker(false);
    ASSERT_TRUE(store.wait_idle(60.0));
    EXPECT_NE(store.take("Fox.png"), nullptr);
    store.keep("Play.png", picture(2, 2));  // now the used one makes room
    EXPECT_EQ(store.take("Fox.png"), nullptr);
    EXPECT_LE(store.held_bytes(), store.budget());
}

}  // namespace
