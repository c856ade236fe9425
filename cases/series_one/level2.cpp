/*
 * Holds the data of one magnifier case and hands it to the magnifier_case constructor, adding no
 * behaviour of its own. scene() and create() only pass the class to the engine's templates, so a
 * change to how the case plays belongs in the base class.
 */
#include "cases/series_one/level2.h"

namespace {

// Two counts are kept by hand and must follow their lists: object_count is 5 for five positions,
// and magnifier_path_length is 7 for six sweep points plus the resting point {502, 437}. Empty
// braces leave a panel position at zero.
const series_one::magnifier_content case2 = {
    .scene =
        {
            .background = "level2_bg.png",
            .foreground = "Foreground_02.png",
            .body = "Body_02.png",
            .body_at = {626, 451},
            .object_pattern = "level2_bgobj%d.png",
            .icon_pattern = "level2_panelobj%d.png",
            .object_count = 5,
            .objects = {{341.279297f, 552.613037f},
                        {225.519943f, 309.015839f},
                        {488.005066f, 324.012665f},
                        {798.480042f, 412.858765f},
                        {905.322327f, 504.704254f}},
            .suspect_one = "level2_Suspects_01.png",
            .suspect_two = "level2_Suspects_02.png",
            .evidence = "Avidence-panel.png",
            .police = "level1_Police.png",
            .right_panel_at = {},
            .wrong_panel_at = {},
            .culprit = series_one::suspect::one,
            .case_number = 2,
            .board_notes = "level2_Board_Notes.png",
        },
    .evidence_object = 1,
    // Up and down over the evidence three times, then to its middle: 7.6 s with the pulses.
    .magnifier_path = {{502, 716}, {502, 100}, {502, 716}, {502, 100}, {502, 716}, {502, 100}, {502, 437}},
    .magnifier_path_length = 7,
    .pulse_step = 0.5f,
};

}  // namespace

level2::level2() : magnifier_case(case2) {}

std::unique_ptr<engine::Scene> level2::scene() { return engine::scene_of<level2>(); }

std::unique_ptr<level2> level2::create() { return engine::create_layer<level2>(); }
