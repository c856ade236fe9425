// The renderer's CPU parts without a GPU: where the atlas puts pictures, what
// the occlusion pass cuts of a picture that later opaque pixels hide, and the
// opaque parts found in a picture when it is loaded.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/draw_list.h"
#include "engine/render/atlas.h"
#include "engine/render/occlusion.h"
#include "engine/render/picture.h"
#include "engine/texture_cache.h"

namespace {

using engine::render::Atlas;
using engine::render::AtlasSlot;
using engine::render::OcclusionPass;
using engine::render::PictureCover;
using engine::render::PixelRect;

// ---------------------------------------------------------------- atlas

TEST(Atlas, PicturesFillAPageFromTheTopAndItsTextureGrowsInPowersOfTwo) {
    Atlas atlas;
    atlas.set_page_cap(512);
    AtlasSlot a, b;
    ASSERT_TRUE(atlas.place(500, 200, false, a));
    ASSERT_EQ(atlas.pages().size(), 1u);
    EXPECT_EQ(atlas.pages()[0]->height, Atlas::first_page_height);
    EXPECT_EQ(a.x, 1);  // inside its gutter
    EXPECT_EQ(a.y, 1);
    atlas.slots()[reinterpret_cast<const engine::Texture*>(1)] = a;
    ASSERT_TRUE(atlas.place(500, 200, false, b));
    EXPECT_EQ(b.page, 0);
    EXPECT_EQ(b.y, 203);
    EXPECT_EQ(atlas.pages()[0]->height, 512);
    // The picture already there keeps its texels: its v follow the taller page.
    const AtlasSlot& moved = atlas.slots()[reinterpret_cast<const engine::Texture*>(1)];
    EXPECT_FLOAT_EQ(moved.v0, 1.0f / 512);
    EXPECT_FLOAT_EQ(moved.sv, 200.0f / 512);
    // Full: the next one opens a second page.
    AtlasSlot c;
    ASSERT_TRUE(atlas.place(500, 200, false, c));
    EXPECT_EQ(c.page, 1);
}

TEST(Atlas, AHugePictureHasAPageOfItsOwnAndKeptOnesNeverShareWithPassingOnes) {
    Atlas atlas;
    atlas.set_page_cap(256);
    AtlasSlot big, kept, passing;
    ASSERT_TRUE(atlas.place(600, 300, false, big));
    EXPECT_FALSE(atlas.pages()[big.page]->shared);
    EXPECT_EQ(atlas.pages()[big.page]->width, 602);
    ASSERT_TRUE(atlas.place(10, 10, true, kept));
    ASSERT_TRUE(atlas.place(10, 10, false, passing));
    EXPECT_NE(kept.page, passing.page);
    EXPECT_TRUE(atlas.pages()[kept.page]->resident);
}

TEST(Atlas, APassingPageIsEmptiedOnlyOnceThreeQuartersOfItAreDead) {
    // Eight pictures of one size on one passing page; some go. A case opened
    // with more than half its readied pictures not shown yet keeps its page (the ones
    // it shows would otherwise be placed and decoded again in its first frame).
    const struct {
        int alive;
        bool emptied;
    } rows[] = {{8, false}, {3, false}, {1, true}};
    for (const auto& row : rows) {
        Atlas atlas;
        atlas.set_page_cap(256);
        engine::Texture pictures[8];
        std::unordered_map<const engine::Texture*, std::uint64_t> alive;
        for (int k = 0; k < 8; ++k) {
            AtlasSlot slot;
            slot.serial = static_cast<std::uint64_t>(k + 1);
            ASSERT_TRUE(atlas.place(40, 40, false, slot));
            atlas.slots()[&pictures[k]] = slot;
            if (k < row.alive) alive[&pictures[k]] = slot.serial;
        }
        atlas.sweep(alive);
        EXPECT_EQ(atlas.slots().size(), row.emptied ? 0u : static_cast<std::size_t>(row.alive)) << row.alive << " alive";
        EXPECT_EQ(atlas.spare() != nullptr, row.emptied) << row.alive << " alive";
    }
}

TEST(Atlas, ASweepFreesWhatWentAndKeepsOneEmptiedPageForTheNextScene) {
    Atlas atlas;
    atlas.set_page_cap(256);
    engine::Texture stays, goes;
    AtlasSlot s, g;
    s.serial = 1;
    g.serial = 2;
    ASSERT_TRUE(atlas.place(20, 20, true, s));
    ASSERT_TRUE(atlas.place(20, 20, false, g));
    atlas.slots()[&stays] = s;
    atlas.slots()[&goes] = g;
    for (auto& p : atlas.pages()) p->texture = 7 + static_cast<unsigned>(p->resident);

    // The passing page empties: its texture is kept, not freed.
    std::vector<unsigned> freed = atlas.sweep({{&stays, 1}});
    EXPECT_TRUE(freed.empty());
    ASSERT_EQ(atlas.pages().size(), 1u);
    ASSERT_NE(atlas.spare(), nullptr);
    EXPECT_EQ(atlas.spare()->texture, 7u);
    EXPECT_EQ(atlas.slots().count(&goes), 0u);
    // A texture made since at the same address is not the one placed.
    freed = atlas.sweep({{&stays, 99}});
    ASSERT_EQ(freed.size(), 1u);
    EXPECT_EQ(freed[0], 8u);
    EXPECT_TRUE(atlas.pages().empty());
    // The next passing picture goes onto the spare page, its texture as it was.
    AtlasSlot next;
    ASSERT_TRUE(atlas.place(30, 30, false, next));
    EXPECT_EQ(atlas.pages()[next.page]->texture, 7u);
    EXPECT_EQ(atlas.spare(), nullptr);
    EXPECT_EQ(next.x, 1);
}

// ---------------------------------------------------------------- opaque parts

engine::Image mask(const std::vector<std::string>& rows) {  // '#' opaque, '.' see-through
    engine::Image img;
    img.height = static_cast<int>(rows.size());
    img.width = static_cast<int>(rows[0].size());
    img.rgba.assign(static_cast<std::size_t>(img.width) * img.height * 4, 200);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            img.rgba[(static_cast<std::size_t>(y) * img.width + x) * 4 + 3] = rows[y][x] == '#' ? 255 : 254;
    return img;
}

TEST(PictureCover, TheBiggestOpaqueRectangleIsFound) {
    struct Case {
        std::vector<std::string> rows;
        PixelRect want;
    } cases[] = {
        {{"....", "....", "...."}, {0, 0, 0, 0}},
        {{".##.", "####", "####", ".##."}, {0, 1, 4, 3}},  // a rounded cut-out: its wide middle
        {{".##.", ".##.", "####", ".##."}, {1, 0, 3, 4}},  // tall beats wide
        {{"#...", "..##", "..##", "#..."}, {2, 1, 4, 3}},
        {{"##.##", "#####", "##.##"}, {0, 0, 2, 3}},
    };
    for (const Case& c : cases) {
        const PixelRect r = engine::render::biggest_opaque_rect(mask(c.rows));
        EXPECT_EQ(r.area(), c.want.area()) << c.rows[0];
        if (c.want.area() > 0) {
            EXPECT_EQ(r, c.want) << c.rows[0];
        }
    }
    const PictureCover all = engine::render::cover_of(mask({"##", "##"}));
    EXPECT_TRUE(all.opaque);
    EXPECT_EQ(all.inner, (PixelRect{0, 0, 2, 2}));
}

// ---------------------------------------------------------------- occlusion

// Quads of whole pictures at their own size in a 100 x 100 frame, one design unit a pixel.
struct Frame {
    engine::DrawList list;
    std::vector<PictureCover> covers;
    std::vector<engine::Texture> textures = std::vector<engine::Texture>(8);

    void add(const PictureCover& c, float x, float y, std::uint8_t alpha = 255, float scale = 1.0f) {
        const auto i = covers.size();
        covers.push_back(c);
        const float w = c.width * scale, h = c.height * scale;
        const engine::Vertex corners[4] = {{x, y, 0, 1, 255, 255, 255, alpha},
                                           {x + w, y, 1, 1, 255, 255, 255, alpha},
                                           {x + w, y + h, 1, 0, 255, 255, 255, alpha},
                                           {x, y + h, 0, 0, 255, 255, 255, alpha}};
        list.add_quad(&textures[i], engine::Blend::alpha, corners);
    }
    OcclusionPass run(OcclusionPass::Options o = {}) {
        std::vector<const PictureCover*> p;
        for (const auto& c : covers) p.push_back(&c);
        OcclusionPass pass;
        pass.set_options(o);
        pass.run(list, p, 1.0f, 1.0f, 100, 100);
        return pass;
    }
};

PictureCover solid(int w, int h) {
    PictureCover c;
    c.width = w;
    c.height = h;
    c.opaque = true;
    c.bands = {h, h, w, w};
    c.inner = {0, 0, w, h};
    return c;
}

// A cut-out with see-through edges all round and an opaque body.
PictureCover body(int w, int h, PixelRect inner) {
    PictureCover c;
    c.width = w;
    c.height = h;
    c.inner = inner;
    return c;
}

// Every pixel of `whole` is in exactly one piece or in `hidden`, and no piece touches `hidden`.
void expect_exact_cut(const std::vector<PixelRect>& pieces, PixelRect whole, PixelRect hidden) {
    for (int y = whole.y0; y < whole.y1; ++y)
        for (int x = whole.x0; x < whole.x1; ++x) {
            const bool under = x >= hidden.x0 && x < hidden.x1 && y >= hidden.y0 && y < hidden.y1;
            const auto in = std::count_if(pieces.begin(), pieces.end(),
                                          [&](const PixelRect& p) { return x >= p.x0 && x < p.x1 && y >= p.y0 && y < p.y1; });
            ASSERT_EQ(in, under ? 0 : 1) << x << "," << y;
        }
}

TEST(Occlusion, ABackgroundIsDrawnOnlyAroundAnOpaquePictureOverIt) {
    Frame f;
    f.add(solid(100, 100), 0, 0);
    f.add(solid(30, 20), 10.3f, 40.0f);  // snapped to whole pixels first
    const OcclusionPass pass = f.run();
    const OcclusionPass::Cut cut = pass.cuts()[0];
    ASSERT_TRUE(cut.cut);
    EXPECT_EQ(cut.count, 4u);
    const std::vector<PixelRect> pieces(pass.pieces().begin() + cut.first, pass.pieces().begin() + cut.first + cut.count);
    expect_exact_cut(pieces, {0, 0, 100, 100}, {10, 40, 40, 60});
    EXPECT_FALSE(pass.cuts()[1].cut);
}

TEST(Occlusion, ACutOutHidesItsOpaqueBodyLessOnePixelOnlyWithInnerRectangles) {
    // 40 x 30, opaque from column 5 to 35 and row 4 to 26 (rows from its top).
    Frame f;
    f.add(solid(100, 100), 0, 0);
    f.add(body(40, 30, {5, 4, 35, 26}), 20, 10);
    const OcclusionPass with = f.run();
    ASSERT_TRUE(with.cuts()[0].cut);
    const OcclusionPass::Cut cut = with.cuts()[0];
    const std::vector<PixelRect> pieces(with.pieces().begin() + cut.first, with.pieces().begin() + cut.first + cut.count);
    // Frame rows from the bottom: the picture spans y 10..40; its rows 4..26 from the top are y 14..36.
    expect_exact_cut(pieces, {0, 0, 100, 100}, {26, 15, 54, 35});

    OcclusionPass::Options off;
    off.inner_rectangles = false;
    EXPECT_FALSE(f.run(off).cuts()[0].cut);
    off = {};
    off.enabled = false;
    EXPECT_FALSE(f.run(off).cuts()[0].cut);
}

TEST(Occlusion, OnlyPixelsSurelyPaintedOverHide) {
    struct Case {
        const char* what;
        std::uint8_t alpha;
        float scale;
    } cases[] = {{"faded", 254, 1.0f}, {"scaled", 255, 1.5f}};
    for (const Case& c : cases) {
        Frame f;
        f.add(solid(100, 100), 0, 0);
        f.add(solid(20, 20), 10, 10, c.alpha, c.scale);
        EXPECT_FALSE(f.run().cuts()[0].cut) << c.what;
    }
}

TEST(Occlusion, AWhollyHiddenPictureIsNotDrawnAndOneInTooManyPiecesIsDrawnWhole) {
    Frame hidden;
    hidden.add(solid(20, 20), 10, 10);
    hidden.add(solid(40, 40), 0, 0);
    const OcclusionPass::Cut cut = hidden.run().cuts()[0];
    EXPECT_TRUE(cut.cut);
    EXPECT_EQ(cut.count, 0u);

    Frame dotted;
    dotted.add(solid(100, 100), 0, 0);
    for (int i = 0; i < 7; ++i) dotted.add(solid(4, 4), 5.0f + 12 * i, 50);
    EXPECT_FALSE(dotted.run().cuts()[0].cut);
    OcclusionPass::Options more;
    more.most_pieces = 32;
    EXPECT_TRUE(dotted.run(more).cuts()[0].cut);
}

}  // namespace
