/*
 * Supplies the content table of one case to case_level, which plays it, and overrides only the
 * building of the background to set it flickering.
 */
#include "cases/series_two/level_10.h"

#include "engine/actions.h"

namespace {

// The background named here is also the first frame of the flicker in build_background, so change
// both together. Both suspects get the same sweep.
const series_two::case_content case10 = {
    .picture_number = 10,
    .background = "Level_10_BG_01.png",
    .foreground = "Foreground_10.png",
    .evidence = "level10Evidance_Panle.png",
    .suspect_one = "level10Suspects_01.png",
    .suspect_two = "level10Suspects_02.png",
    .objects = {{262, 308}, {233, 128}, {951, 224}, {541, 304}, {620, 417}},
    .evidence_icon = nullptr,
    .culprit = series_two::suspect::one,
    .scan_tool = "Megni.png",
    .sweep_one = {{512, 500}, {{350, 500}, {500, 500}, {350, 500}, {500, 500}, {350, 500}}},
    .sweep_two = {{512, 500}, {{350, 500}, {500, 500}, {350, 500}, {500, 500}, {350, 500}}},
    .case_number = 10,
    .board_notes = "level10Board_Notes.png",
};

}  // namespace

level_10::level_10() : case_level(case10) {}

std::unique_ptr<engine::Scene> level_10::scene() { return engine::scene_of<level_10>(); }

std::unique_ptr<level_10> level_10::create() { return engine::create_layer<level_10>(); }

void level_10::build_background() {
    // The base call comes first because the action below runs on the background sprite. Two frames
    // of 0.1 s make a run of 0.2 s, five runs a second.
    case_level::build_background();
    // The scene flickers between its two pictures, a tenth of a second each, for as long as it runs.
    background->run_action(engine::actions::repeat_forever(
        engine::actions::animate({"Level_10_BG_01.png", "Level_10_BG_02.png"}, 0.1f)));
}
