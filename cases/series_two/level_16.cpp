/*
 * Supplies the content table of one case to case_level and adds no behaviour of its own.
 */
#include "cases/series_two/level_16.h"

namespace {

// The sweeps differ on purpose of place: suspect one's swings 30 units between y 500 and 530,
// suspect two's 40 units between 520 and 560. The evidence panel picture is shared with case 8, so
// only the marks are this case's own.
const series_two::case_content case16 = {
    .picture_number = 16,
    .background = "Level_16_BG.png",
    .foreground = "Foreground_16.png",
    .evidence = "Evidance_Panle.png",
    .suspect_one = "level16Suspects_01.png",
    .suspect_two = "level16Suspects_02.png",
    .objects = {{499, 318}, {369, 509}, {193, 244}, {891, 247}, {621, 200}},
    .evidence_icon = nullptr,
    .culprit = series_two::suspect::one,
    .scan_tool = "Scan_Light.png",
    .scan_tool_width = 0.2f,
    .scan_tool_before_stamps = true,
    .sweep_one = {{512, 500}, {{512, 530}, {512, 500}, {512, 530}, {512, 500}, {512, 530}}},
    .sweep_two = {{512, 530}, {{512, 560}, {512, 520}, {512, 560}, {512, 520}, {512, 560}}},
    .board_leaves_with_suspects = true,
    .case_number = 16,
    .board_notes = "level16Board_Notes.png",
    .evidence_marks = "level16Evidence_Marks.png",
};

}  // namespace

level_16::level_16() : case_level(case16) {}

std::unique_ptr<engine::Scene> level_16::scene() { return engine::scene_of<level_16>(); }

std::unique_ptr<level_16> level_16::create() { return engine::create_layer<level_16>(); }
