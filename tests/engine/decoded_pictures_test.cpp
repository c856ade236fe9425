// The store of decoded pictures: what it hands back, what it takes back from
// its worker, and how it keeps within its budget. No test waits on the worker
// for longer than a generous bound.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <stb/stb_image_write.h>

#include "engine/decoded_pictures.h"
#include "engine/mapped_decode.h"
#include "engine/picture_check.h"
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

enum class Format { png, jpeg, bmp, tga, hdr };

// Pictures of every kind of pixel a file may hold, as the worker decodes them
// straight into the room made for them: the very pixels of `decode_picture`.
// And the same in formats the game does not ship, which stb would read.
std::vector<unsigned char> encoded(int channels, Format format) {
    const int w = 37, h = 23;
    std::vector<unsigned char> px(static_cast<std::size_t>(w) * h * channels);
    for (std::size_t i = 0; i < px.size(); ++i) px[i] = static_cast<unsigned char>(i * 7 + i / 13);
    std::vector<unsigned char> out;
    auto put = [](void* to, void* data, int size) {
        auto* v = static_cast<std::vector<unsigned char>*>(to);
        v->insert(v->end(), static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
    };
    std::vector<float> light(px.begin(), px.end());
    switch (format) {
        case Format::png: stbi_write_png_to_func(put, &out, w, h, channels, px.data(), w * channels); break;
        case Format::jpeg: stbi_write_jpg_to_func(put, &out, w, h, channels, px.data(), 90); break;
        case Format::bmp: stbi_write_bmp_to_func(put, &out, w, h, channels, px.data()); break;
        case Format::tga: stbi_write_tga_to_func(put, &out, w, h, channels, px.data()); break;
        case Format::hdr: stbi_write_hdr_to_func(put, &out, w, h, channels, light.data()); break;
    }
    return out;
}

void put_be32(std::vector<unsigned char>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(v >> shift));
}

// A PNG's header alone: its signature, a header chunk of that size, the end.
std::vector<unsigned char> png_header(int w, int h) {
    std::vector<unsigned char> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    put_be32(out, static_cast<std::uint32_t>(w));
    put_be32(out, static_cast<std::uint32_t>(h));
    out.insert(out.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xae, 0x42, 0x60, 0x82});
    return out;
}

// A JPEG of a few hundred bytes whose frame header says it is w x h.
std::vector<unsigned char> jpeg_declaring(int w, int h) {
    std::vector<unsigned char> out = encoded(3, Format::jpeg);
    const unsigned char frame[] = {0xff, 0xc0};
    auto at = std::search(out.begin(), out.end(), std::begin(frame), std::end(frame));
    if (at == out.end()) return {};
    at[5] = static_cast<unsigned char>(h >> 8), at[6] = static_cast<unsigned char>(h);
    at[7] = static_cast<unsigned char>(w >> 8), at[8] = static_cast<unsigned char>(w);
    return out;
}

// Found by fuzzing the picture decoder: a Huffman table whose 16 counts add
// up to 4080 codes, where it has room for 256, which the decoder wrote past
// the end of. Here in front of the picture, or after its coded data.
std::vector<unsigned char> jpeg_table_of_4080(bool after_the_picture) {
    std::vector<unsigned char> table = {0xff, 0xc4, 0, 19, 0x00};  // the DC table 0
    table.insert(table.end(), 16, 255);
    std::vector<unsigned char> out = {0xff, 0xd8};
    if (after_the_picture) out = encoded(3, Format::jpeg);
    out.insert(after_the_picture ? out.end() - 2 : out.end(), table.begin(), table.end());  // before the end of image
    return out;
}

// Found by fuzzing the picture decoder: a PNG whose first chunk of pixels is
// empty, which the decoder copied to no room at all.
std::vector<unsigned char> png_with_empty_first_pixels() {
    std::vector<unsigned char> out = encoded(4, Format::png);
    const unsigned char pixels[] = {'I', 'D', 'A', 'T'};
    auto at = std::search(out.begin(), out.end(), std::begin(pixels), std::end(pixels));
    if (at == out.end()) return {};
    const unsigned char empty[] = {0, 0, 0, 0, 'I', 'D', 'A', 'T', 0x35, 0xaf, 0x06, 0x1e};
    out.insert(at - 4, std::begin(empty), std::end(empty));
    return out;
}

// Found by fuzzing the picture decoder: a 337-byte file of another format
// that declares a big picture had the decoder spend a second and 211 MB on
// it. These declare 4800 x 4800, and hold nothing more.
std::vector<unsigned char> gif_declaring_4800() {
    return {'G', 'I', 'F', '8',  '9',  'a',  0xc0, 0x12, 0xc0, 0x12, 0,    0, 0, ',', 0,
            0,   0,   0,   0xc0, 0x12, 0xc0, 0x12, 0,    2,    2,    0x4c, 1, 0, ';'};
}
std::vector<unsigned char> psd_declaring_4800() {
    std::vector<unsigned char> out = {'8', 'B', 'P', 'S', 0, 1, 0, 0, 0, 0, 0, 0, 0, 3};
    put_be32(out, 4800);
    put_be32(out, 4800);
    out.insert(out.end(), {0, 8, 0, 3});  // 8 bits, RGB
    out.resize(337);
    return out;
}

}  // namespace

// The formats the game ships, within the bounds, and nothing else reach the
// decoder; only the header is read to tell.
TEST(PictureCheck, OnlyPngsAndJpegsWithinTheBoundsGoToTheDecoder) {
    const struct {
        const char* what;
        std::vector<unsigned char> bytes;
        int width;  // 0: refused
        int height;
    } cases[] = {
        {"a PNG", encoded(4, Format::png), 37, 23},
        {"a JPEG", encoded(3, Format::jpeg), 37, 23},
        {"a BMP", encoded(3, Format::bmp), 0, 0},
        {"a TGA", encoded(3, Format::tga), 0, 0},
        {"an HDR", encoded(3, Format::hdr), 0, 0},
        {"a GIF that declares 4800 x 4800", gif_declaring_4800(), 0, 0},
        {"a PSD that declares 4800 x 4800", psd_declaring_4800(), 0, 0},
        {"a PNG of 4096 x 3072", png_header(4096, 3072), 4096, 3072},
        {"a PNG of 3072 x 4096", png_header(3072, 4096), 3072, 4096},
        {"a PNG of 4097 x 1", png_header(4097, 1), 0, 0},
        {"a PNG of 1 x 4097", png_header(1, 4097), 0, 0},
        {"a PNG of 4096 x 3073", png_header(4096, 3073), 0, 0},
        {"a PNG of 16384 x 16384", png_header(16384, 16384), 0, 0},
        {"a JPEG that declares 4096 x 3072", jpeg_declaring(4096, 3072), 4096, 3072},
        {"a JPEG that declares 8000 x 8000", jpeg_declaring(8000, 8000), 0, 0},
        {"a JPEG that declares 4097 x 16", jpeg_declaring(4097, 16), 0, 0},
        {"a JPEG whose first table holds 4080 codes", jpeg_table_of_4080(false), 0, 0},
        {"a JPEG with a table of 4080 codes after its picture", jpeg_table_of_4080(true), 0, 0},
        {"a PNG whose pixels start with an empty chunk", png_with_empty_first_pixels(), 0, 0},
        {"a PNG's signature alone", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'}, 0, 0},
        {"a JPEG's first bytes alone", {0xff, 0xd8, 0xff}, 0, 0},
    };
    for (const auto& c : cases) {
        int w = -1, h = -1;
        const bool passes = engine::picture_to_decode(c.bytes.data(), c.bytes.size(), &w, &h);
        EXPECT_EQ(passes, c.width > 0) << c.what;
        if (passes) {
            EXPECT_EQ(w, c.width) << c.what;
            EXPECT_EQ(h, c.height) << c.what;
        }
    }
    EXPECT_FALSE(engine::picture_to_decode(nullptr, 0, nullptr, nullptr));
}

// The worker decodes what passes that check, whatever stb itself would read.
TEST(DecodePictureIntoTest, DecodesNoFormatTheGameDoesNotShip) {
    for (const Format f : {Format::bmp, Format::tga, Format::hdr}) {
        const auto bytes = encoded(3, f);
        engine::Image room;
        room.rgba.assign(37 * 23 * 4, 0);
        EXPECT_FALSE(engine::decode_picture_into(bytes.data(), bytes.size(), room)) << static_cast<int>(f);
        EXPECT_EQ(room.width, 0);
    }
}

TEST(DecodePictureIntoTest, GivesTheFramesOwnPixelsAndRefusesARoomOfAnotherSize) {
    struct Case {
        int channels;
        Format format;
    };
    for (const Case c : {Case{1, Format::png}, Case{2, Format::png}, Case{3, Format::png}, Case{4, Format::png},
                         Case{3, Format::jpeg}, Case{1, Format::jpeg}}) {
        SCOPED_TRACE(testing::Message() << c.channels << (c.format == Format::jpeg ? " jpeg" : " png"));
        const auto bytes = encoded(c.channels, c.format);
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
