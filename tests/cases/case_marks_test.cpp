// A case's own marks over the pictures cases share: its story on the case
// board's notes, its evidence on a shared evidence board or found print, the
// last case's line on the solved banner. Each is a child of the shared
// sprite, covering it exactly, so it goes where the sprite goes; a picture
// that cannot be read is left out and logged.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "cases/case_scene.h"
#include "cases/progress.h"
#include "cases/series_one/level1.h"
#include "cases/series_one/level5.h"
#include "cases/series_two/level_16.h"
#include "cases/series_two/level_17.h"
#include "engine/headless/harness.h"
#include "engine/services.h"
#include "engine/sprite.h"
#include "engine/texture_cache.h"
#include "front/way_out.h"

namespace case_tests {
namespace {

// Boots each scene of a table in a headless harness and compares one sprite of its view with that
// sprite's single child: picture names, size and world position. A row supplies the scene and a
// function that picks the host sprite, so one parameterised test serves every row. The struct only
// lifts add_marks into public reach, which lets the last test call it with bad input and no scene
// booted.
struct Marks : cases::case_scene {
    using case_scene::add_marks;
};

struct Row {
    const char* name;
    std::function<std::unique_ptr<engine::Scene>()> scene;
    // Takes the view of the booted scene, since the sprite exists only once the case is set up; it
    // may be a view field or, as for case17_print, a sprite looked up by its own name.
    std::function<const engine::Sprite*(const cases::case_view&)> host;
    const char* host_picture;
    const char* marks;
};

const Row rows[] = {
    {"case1_notes", level1::scene, [](const cases::case_view& v) { return v.case_board; }, "Back-part.png",
     "level1_Board_Notes.png"},
    {"case5_print", level5::scene, [](const cases::case_view& v) { return v.evidence; }, "Finger_Print_Find.png",
     "level5_Print_Marks.png"},
    {"case16_notes", level_16::scene, [](const cases::case_view& v) { return v.case_board; }, "Back_Part2.png",
     "level16Board_Notes.png"},
    {"case16_evidence", level_16::scene, [](const cases::case_view& v) { return v.evidence; }, "Evidance_Panle.png",
     "level16Evidence_Marks.png"},
    {"case17_print", level_17::scene,
     [](const cases::case_view& v) { return v.own_sprite("fingerprint_find"); }, "Finger_Print_Find.png",
     "level17Print_Marks.png"},
    {"case17_closing", level_17::scene, [](const cases::case_view& v) { return v.case_solved_banner; },
     "congratulations_Case_Solved.png", "level17Solved_Marks.png"},
};

struct CaseMarks : ::testing::TestWithParam<Row> {
    engine::headless::Harness h;
    // The flags are cleared and the content root set here, before the test body calls the row's
    // scene function, which needs the root to find its pictures.
    CaseMarks() {
        progress::reset();
        engine::set_content_root(DETECTIVE_ASSETS_DIR);
        front::install_way_out();
    }
    ~CaseMarks() override { progress::reset(); }
};

TEST_P(CaseMarks, LieOverTheSharedPictureAsItsChildAndGoWhereItGoes) {
    h.boot(GetParam().scene());
    const auto* scene = h.layer<cases::case_scene>();
    ASSERT_NE(scene, nullptr);
    const engine::Sprite* host = GetParam().host(scene->view());
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->texture()->name, GetParam().host_picture);
    // Fatal, because child_at(0) below relies on there being a child; exactly one also shows that
    // the marks were not added twice.
    ASSERT_EQ(host->child_count(), 1u);
    const auto* marks = dynamic_cast<const engine::Sprite*>(host->child_at(0));
    ASSERT_NE(marks, nullptr);
    EXPECT_EQ(marks->texture()->name, GetParam().marks);
    EXPECT_FALSE(marks->texture()->stand_in);
    // corner on corner, wherever the host stands, at whatever scale
    const engine::Size size = host->content_size();
    EXPECT_EQ(marks->content_size().width, size.width);
    EXPECT_EQ(marks->content_size().height, size.height);
    // Two opposite corners are enough to catch a shift, which moves both, and a wrong scale, which
    // moves the far one even when the origins agree.
    for (engine::Point corner : {engine::Point{0, 0}, engine::Point{size.width, size.height}}) {
        const engine::Point a = marks->node_to_world().apply(corner), b = host->node_to_world().apply(corner);
        EXPECT_FLOAT_EQ(a.x, b.x);
        EXPECT_FLOAT_EQ(a.y, b.y);
    }
    EXPECT_EQ(marks->child_count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(SharedPictures, CaseMarks, ::testing::ValuesIn(rows),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

TEST(CaseMarksMissing, APictureThatCannotBeReadIsLeftOutAndLogged) {
    engine::headless::Harness h;
    engine::set_content_root(DETECTIVE_ASSETS_DIR);
    auto host = engine::Sprite::create("Back-part.png");
    EXPECT_EQ(Marks::add_marks(host.get(), "no_such_marks.png"), nullptr);
    EXPECT_EQ(host->child_count(), 0u);
    EXPECT_TRUE(h.log().contains("the case's marks \"no_such_marks.png\" cannot be read; the case goes on without them"));
    // A null name and a null host are both answered with null, and the host still has no child
    // after either call.
    EXPECT_EQ(Marks::add_marks(host.get(), nullptr), nullptr);
    EXPECT_EQ(Marks::add_marks(nullptr, "level1_Board_Notes.png"), nullptr);
    EXPECT_EQ(host->child_count(), 0u);
}

}  // namespace
}  // namespace case_tests
