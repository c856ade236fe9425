/*
 * Supplies the content table of a fingerprint search to fingerprint_case, which holds all the
 * behaviour.
 */
#include "cases/series_two/level_12.h"

namespace {

// The evidence picture is null because this design's case screen builds no evidence board.
// scan_delay matches the sweep of three 2 s strokes, and verdict_delay adds one second. The
// culprit must be suspect two, since the arrest button is placed on that side.
const series_two::fingerprint_content case12 = {
    .base =
        {
            .picture_number = 12,
            .background = "Level_12_BG.png",
            .foreground = "Foreground_12.png",
            .evidence = nullptr,
            .suspect_one = "level12Suspects_01.png",
            .suspect_two = "level12Suspects_02.png",
            .objects = {{731, 140}, {67, 324}, {861, 330}, {530, 603}, {491, 213}},
            .evidence_icon = "BG_12_Panele_Object_05.png",
            .evidence_object = "BG_12_Objects_05Evidance.png",
            .culprit = series_two::suspect::two,
            .scan_tool = "Scan_Light.png",
            .scan_delay = 6.0f,
            .verdict_delay = 7.0f,
            .case_number = 12,
            .board_notes = "level12Board_Notes.png",
            .evidence_marks = "level12Print_Marks.png",
        },
    .fingerprint_scan = "level12Finger_Print_Scan.png",
};

}  // namespace

level_12::level_12() : fingerprint_case(case12) {}

std::unique_ptr<engine::Scene> level_12::scene() { return engine::scene_of<level_12>(); }

std::unique_ptr<level_12> level_12::create() { return engine::create_layer<level_12>(); }
