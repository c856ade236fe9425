/*
 * Supplies the content table of one case to case_level and adds no behaviour of its own.
 */
#include "cases/series_two/level_15.h"

namespace {

// The delays of 12 s and 13 s equal those of case 14, while the path is tighter, from x 490 to 600
// and y 400 to 500. Both suspects share it, so edit the two sweeps together.
const series_two::case_content case15 = {
    .picture_number = 15,
    .background = "Level_15_BG.png",
    .foreground = "Foreground_15.png",
    .evidence = "level15Evidance_Panle.png",
    .suspect_one = "level15Suspects_01.png",
    .suspect_two = "level15Suspects_02.png",
    .objects = {{922, 244}, {784, 564}, {56, 376}, {155, 594}, {422, 398}},
    .evidence_icon = nullptr,
    .culprit = series_two::suspect::one,
    .scan_tool = "Megni.png",
    .sweep_one = {{512, 420}, {{512, 500}, {600, 500}, {512, 500}, {512, 400}, {490, 500}}},
    .sweep_two = {{512, 420}, {{512, 500}, {600, 500}, {512, 500}, {512, 400}, {490, 500}}},
    .sweep_ends_in_pulse = true,
    .scan_delay = 12.0f,
    .verdict_delay = 13.0f,
    .board_leaves_with_suspects = true,
    .case_number = 15,
    .board_notes = "level15Board_Notes.png",
};

}  // namespace

level_15::level_15() : case_level(case15) {}

std::unique_ptr<engine::Scene> level_15::scene() { return engine::scene_of<level_15>(); }

std::unique_ptr<level_15> level_15::create() { return engine::create_layer<level_15>(); }
