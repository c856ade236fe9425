/*
 * Describes one magnifier case as a constant table and gives it to the magnifier_case constructor,
 * which leaves the class itself with nothing but its two factory functions. What sets the case
 * apart is all in the values.
 */
#include "cases/series_one/level5.h"

namespace {

// magnifier_path_length has to match the points in magnifier_path: three rounds of three points
// and one resting point make 10. Adding a round means adding three points and raising the length
// to 13. The same goes for object_count and its five positions. This table also names an
// evidence_marks picture.
const series_one::magnifier_content case5 = {
    .scene =
        {
            .background = "level5_bg.png",
            .foreground = "Foreground_05.png",
            .body = "Body_05.png",
            .body_at = {671, 164},
            .object_pattern = "level5_bgobj%d.png",
            .icon_pattern = "level5_panelobj%d.png",
            .object_count = 5,
            .objects = {{937.423706f, 265.160217f},
                        {516.053223f, 164.31665f},
                        {941.314758f, 99.384422f},
                        {236.382523f, 481.763153f},
                        {523.997437f, 82.442055f}},
            .suspect_one = "level5_Suspects_01.png",
            .suspect_two = "level5_Suspects_02.png",
            .evidence = "Finger_Print_Find.png",
            .police = "level1_Police.png",
            .right_panel_at = {},
            .wrong_panel_at = {},
            .culprit = series_one::suspect::one,
            .case_number = 5,
            .board_notes = "level5_Board_Notes.png",
            .evidence_marks = "level5_Print_Marks.png",
        },
    .evidence_object = 2,
    // Three rounds over the fingerprint, then to rest beside it: 9.2 s with the pulses.
    .magnifier_path = {{295, 539}, {633, 519}, {685, 291}, {295, 539}, {633, 519}, {685, 291}, {295, 539},
                       {633, 519}, {685, 291}, {700, 280}},
    .magnifier_path_length = 10,
    .pulse_step = 0.3f,
};

}  // namespace

level5::level5() : magnifier_case(case5) {}

std::unique_ptr<engine::Scene> level5::scene() { return engine::scene_of<level5>(); }

std::unique_ptr<level5> level5::create() { return engine::create_layer<level5>(); }
