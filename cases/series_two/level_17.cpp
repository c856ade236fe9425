/*
 * Supplies the content table of a fingerprint search to fingerprint_case, which holds all the
 * behaviour.
 */
#include "cases/series_two/level_17.h"

namespace {

// The timing has to equal case 12's, because both run the same 6 s sweep: 6 s for the scan, 7 s
// for the verdict. Unlike case 12 it also names solved marks. As there, evidence is null and the
// culprit must be suspect two.
const series_two::fingerprint_content case17 = {
    .base =
        {
            .picture_number = 17,
            .background = "Level_17_BG.png",
            .foreground = "Foreground_17.png",
            .evidence = nullptr,
            .suspect_one = "level17Suspects_01.png",
            .suspect_two = "level17Suspects_02.png",
            .objects = {{903, 475}, {843, 298}, {494, 487}, {78, 243}, {286, 268}},
            .evidence_icon = "BG_17_Panele_Object_05.png",
            .evidence_object = "BG_17_Objects_05Evidance.png",
            .culprit = series_two::suspect::two,
            .scan_tool = "Scan_Light.png",
            .scan_delay = 6.0f,
            .verdict_delay = 7.0f,
            .case_number = 17,
            .board_notes = "level17Board_Notes.png",
            .evidence_marks = "level17Print_Marks.png",
            .solved_marks = "level17Solved_Marks.png",
        },
    .fingerprint_scan = "level17Finger_Print_Scan.png",
};

}  // namespace

level_17::level_17() : fingerprint_case(case17) {}

std::unique_ptr<engine::Scene> level_17::scene() { return engine::scene_of<level_17>(); }

std::unique_ptr<level_17> level_17::create() { return engine::create_layer<level_17>(); }
