/*
 * Supplies the content table of one case to case_level and adds no behaviour of its own.
 */
#include "cases/series_two/level_9.h"

namespace {

// Both suspects get the same sweep, with the same points as case 13. Unlike there, the culprit is
// suspect one and board_leaves_with_suspects is left at its default.
const series_two::case_content case9 = {
    .picture_number = 9,
    .background = "Level_09_BG.png",
    .foreground = "Foreground_09.png",
    .evidence = "level9Evidance_Panle.png",
    .suspect_one = "level9Suspects_01.png",
    .suspect_two = "level9Suspects_02.png",
    .objects = {{911, 313}, {246, 375}, {487, 395}, {56, 358}, {561, 286}},
    .evidence_icon = nullptr,
    .culprit = series_two::suspect::one,
    .scan_tool = "Megni.png",
    .sweep_one = {{512, 420}, {{512, 200}, {512, 500}, {512, 200}, {512, 500}, {512, 200}}},
    .sweep_two = {{512, 420}, {{512, 200}, {512, 500}, {512, 200}, {512, 500}, {512, 200}}},
    .case_number = 9,
    .board_notes = "level9Board_Notes.png",
};

}  // namespace

level_9::level_9() : case_level(case9) {}

std::unique_ptr<engine::Scene> level_9::scene() { return engine::scene_of<level_9>(); }

std::unique_ptr<level_9> level_9::create() { return engine::create_layer<level_9>(); }
