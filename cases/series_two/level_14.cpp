/*
 * Supplies the content table of one case to case_level and adds no behaviour of its own.
 */
#include "cases/series_two/level_14.h"

namespace {

// The two delays belong together: the verdict's 13 s is one second more than the scan's 12 s. A
// longer sweep needs both raised. The path swings between x 512 and 650 and is the same for both
// suspects.
const series_two::case_content case14 = {
    .picture_number = 14,
    .background = "Level_14_BG.png",
    .foreground = "Foreground_14.png",
    .evidence = "level14Evidance_Panle.png",
    .suspect_one = "level14Suspects_01.png",
    .suspect_two = "level14Suspects_02.png",
    .objects = {{373, 99}, {912, 286}, {994, 244}, {366, 499}, {136, 93}},
    .evidence_icon = nullptr,
    .culprit = series_two::suspect::one,
    .scan_tool = "Megni.png",
    .sweep_one = {{512, 420}, {{512, 200}, {650, 500}, {512, 200}, {512, 500}, {650, 500}}},
    .sweep_two = {{512, 420}, {{512, 200}, {650, 500}, {512, 200}, {512, 500}, {650, 500}}},
    .sweep_ends_in_pulse = true,
    .scan_delay = 12.0f,
    .verdict_delay = 13.0f,
    .case_number = 14,
    .board_notes = "level14Board_Notes.png",
};

}  // namespace

level_14::level_14() : case_level(case14) {}

std::unique_ptr<engine::Scene> level_14::scene() { return engine::scene_of<level_14>(); }

std::unique_ptr<level_14> level_14::create() { return engine::create_layer<level_14>(); }
