/*
 * Supplies the pictures, positions and culprit of a case that runs wholly on case_level's
 * behaviour. The constructor passes the table to the base, and no step is overridden here.
 */
#include "cases/series_one/level4.h"

namespace {

// The panel positions depend on the culprit: the right one has x 796, the side of suspect two, and
// the wrong one x 248. Changing the culprit means swapping them too.
const series_one::case_content case4 = {
    .background = "level4_bg.png",
    .foreground = "Foreground_04.png",
    .body = "Body_04.png",
    .body_at = {529, 185},
    .object_pattern = "level4_bgobj%d.png",
    .icon_pattern = "level4_panelobj%d.png",
    .object_count = 6,
    .objects = {{733.628906f, 270.105133f},
                {37.775806f, 203.227356f},
                {975.361633f, 141.375549f},
                {114.624443f, 368.922089f},
                {598.900574f, 324.985443f},
                {287.29068f, 528.699158f}},
    .suspect_one = "level4_Suspects_01.png",
    .suspect_two = "level4_Suspects_02.png",
    .evidence = "Avidence_Hint.png",
    .police = "level1_Police.png",
    .right_panel_at = {796, 465},
    .wrong_panel_at = {248, 465},
    .culprit = series_one::suspect::two,
    .case_number = 4,
    .board_notes = "level4_Board_Notes.png",
};

}  // namespace

level4::level4() : case_level(case4) {}

std::unique_ptr<engine::Scene> level4::scene() { return engine::scene_of<level4>(); }

std::unique_ptr<level4> level4::create() { return engine::create_layer<level4>(); }
