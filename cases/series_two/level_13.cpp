/*
 * Supplies the content table of one case to case_level and adds no behaviour of its own.
 */
#include "cases/series_two/level_13.h"

namespace {

// Both suspects get the same sweep, straight up and down at x 512 between y 200 and 500. Fields
// left out, such as the scan and verdict delays, take the defaults of case_content.
const series_two::case_content case13 = {
    .picture_number = 13,
    .background = "Level_13_BG.png",
    .foreground = "Foreground_13.png",
    .evidence = "level13Evidance_Panle.png",
    .suspect_one = "level13Suspects_01.png",
    .suspect_two = "level13Suspects_02.png",
    .objects = {{24, 221}, {828, 595}, {885, 544}, {138, 578}, {631, 127}},
    .evidence_icon = "BG_13_Objects_05_Evidence.png",
    .culprit = series_two::suspect::two,
    .scan_tool = "Megni.png",
    .sweep_one = {{512, 420}, {{512, 200}, {512, 500}, {512, 200}, {512, 500}, {512, 200}}},
    .sweep_two = {{512, 420}, {{512, 200}, {512, 500}, {512, 200}, {512, 500}, {512, 200}}},
    .board_leaves_with_suspects = true,
    .case_number = 13,
    .board_notes = "level13Board_Notes.png",
};

}  // namespace

level_13::level_13() : case_level(case13) {}

std::unique_ptr<engine::Scene> level_13::scene() { return engine::scene_of<level_13>(); }

std::unique_ptr<level_13> level_13::create() { return engine::create_layer<level_13>(); }
