/*
 * Supplies case 1's content table to the shared case scene and adds the one thing this case does
 * differently, water waving over the body. The search, the check and the arrest run as the base
 * class has them.
 */
#include "cases/series_one/level1.h"

#include "engine/actions.h"

namespace {

// The base class keeps a reference to this table, not a copy, so it must outlive the scene. Fields
// left out take their defaults: icon_scale is 1 and evidence_marks is null.
const series_one::case_content case1 = {
    .background = "lavel1_bg.png",
    .foreground = "Foreground_01.png",
    .body = "Body_01.png",
    .body_at = {205, 384},
    .object_pattern = "level1_bgobj%d.png",
    .icon_pattern = "level1_panel%d.png",
    .object_count = 6,
    .objects = {{619.815063f, 549.613708f},
                {546.857483f, 628.488892f},
                {996.276123f, 572.55481f},
                {802.533264f, 546.614319f},
                {840.471191f, 496.759979f},
                {710.606689f, 548.64093f}},
    .suspect_one = "Suspects_01.png",
    .suspect_two = "Suspects_02.png",
    .evidence = "Avidence.png",
    .police = "level1_Police.png",
    .right_panel_at = {796, 256},
    .wrong_panel_at = {248, 259},
    .culprit = series_one::suspect::two,
    .case_number = 1,
    .board_notes = "level1_Board_Notes.png",
};

}  // namespace

level1::level1() : case_level(case1) {}

std::unique_ptr<engine::Scene> level1::scene() { return engine::scene_of<level1>(); }

std::unique_ptr<level1> level1::create() { return engine::create_layer<level1>(); }

void level1::add_scene_extras() {
    // Over the body, under everything made later; it waves for as long as the scene runs.
    water = add_sprite("BG_Water.png", {418, 373});
    // Kept in the base's water field, which view() reports.
    water->run_action(engine::actions::repeat_forever(engine::actions::waves(2.0f, 50, 50, 1, 10, false, true)));
}
