/*
 * Supplies the content table of one case to case_level and adds no behaviour of its own.
 */
#include "cases/series_two/level_8.h"

namespace {

// Designated initialisers must follow the order in which case_content declares its fields, so put
// a new one in its declared place. Both sweeps run between y 200 and 600. The evidence panel is
// the picture case 16 uses too.
const series_two::case_content case8 = {
    .picture_number = 8,
    .background = "Level_08_BG.png",
    .foreground = "Foreground_08.png",
    .evidence = "Evidance_Panle.png",
    .suspect_one = "level8Suspects_01.png",
    .suspect_two = "level8Suspects_02.png",
    .objects = {{941, 133}, {44, 485}, {692, 103}, {15, 195}, {762, 349}},
    .evidence_icon = nullptr,
    .culprit = series_two::suspect::one,
    .scan_tool = "Scan_Light.png",
    .fingerprint_scanner = true,
    .scan_tool_before_stamps = true,
    .sweep_one = {{512, 420}, {{512, 200}, {512, 600}, {512, 200}, {512, 600}, {512, 200}}},
    .sweep_two = {{512, 420}, {{512, 200}, {512, 600}, {512, 200}, {512, 600}, {512, 200}}},
    .case_number = 8,
    .board_notes = "level8Board_Notes.png",
    .evidence_marks = "level8Evidence_Marks.png",
};

}  // namespace

level_8::level_8() : case_level(case8) {}

std::unique_ptr<engine::Scene> level_8::scene() { return engine::scene_of<level_8>(); }

std::unique_ptr<level_8> level_8::create() { return engine::create_layer<level_8>(); }
