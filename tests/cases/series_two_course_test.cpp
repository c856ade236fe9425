// The series-two cases from the opened scene to the solved and the failed
// banner and to the time-out: one course, run over every case's content, its
// culprit, its scan tool and its timings.

#include "cases/series_two/level_10.h"
#include "cases/series_two/level_13.h"
#include "cases/series_two/level_14.h"
#include "cases/series_two/level_15.h"
#include "cases/series_two/level_16.h"
#include "cases/series_two/level_8.h"
#include "cases/series_two/level_9.h"
#include "engine/log.h"
#include "tests/cases/series_two_fixture.h"

namespace case_tests::two {
namespace {

using engine::Point;
using series_two::NEAR_PARK_POINT;
using series_two::PARK_POINT;
using series_two::suspect;

// One case's content, expected positions and timings. Each test in Course runs once per row, so a
// new case is covered by adding a row here and needs no test of its own.
struct Row {
    const char* name;
    // Held as a function, not as a built scene: each test calls it in SetUp and so gets a scene of
    // its own.
    std::unique_ptr<engine::Scene> (*scene)();
    // Also goes into the picture names (8 gives "BG_08_...") and counts the cards in level
    // selection from 1.
    int number;
    // Points at the live flag, so the tests can read it at any moment, before and after the search
    // completes.
    int* flag;
    const char* background;
    const char* board;  // the evidence board
    // The last of the five is the evidence object; the notice for it waits on the same spot.
    Point objects[5];
    // Spelled out rather than built from the number, because case 13's name does not follow the
    // pattern of the others.
    const char* evidence_icon;
    suspect culprit;
    const char* tool;
    float tool_width;  // of the horizontal layout scale
    bool scanner;      // the fingerprint scanner takes the suspects' place
    bool board_leaves; // the evidence board goes when the suspects come
    // The pair is chosen by who is picked, guilty or not. Only case 16 has two different pairs:
    // its light goes from y 500 to 530 for suspect_one and from 530 to 560 for suspect_two.
    Point tool_start_one, tool_end_one;  // the sweep after picking suspect_one
    Point tool_start_two, tool_end_two;  // and after picking suspect_two
    // Seconds from the touch on a suspect to the stamp, and from that same touch to the arrest
    // button or the failed banner. They are not added together: with 10 and 11 the stamp shows for
    // one second.
    double scan_delay, verdict_delay;
};

// The rows differ where the tests branch: case 8 alone has the scanner, case 13 alone has suspect
// two as culprit, cases 13, 15 and 16 lose the board when the suspects come, and cases 14 and 15
// take two seconds longer to scan.
const Row rows[] = {
    {"case8", &level_8::scene, 8, progress::completion_flag(8), "Level_08_BG.png", "Evidance_Panle.png",
     {{941, 133}, {44, 485}, {692, 103}, {15, 195}, {762, 349}}, "BG_08_Panele_Object_Evidance_05.png",
     suspect::one, "Scan_Light.png", 1.0f, true, false, {512, 420}, {512, 200}, {512, 420}, {512, 200}, 10, 11},
    {"case9", &level_9::scene, 9, progress::completion_flag(9), "Level_09_BG.png", "level9Evidance_Panle.png",
     {{911, 313}, {246, 375}, {487, 395}, {56, 358}, {561, 286}}, "BG_09_Panele_Object_Evidance_05.png",
     suspect::one, "Megni.png", 1.0f, false, false, {512, 420}, {512, 200}, {512, 420}, {512, 200}, 10, 11},
    {"case10", &level_10::scene, 10, progress::completion_flag(10), "Level_10_BG_01.png", "level10Evidance_Panle.png",
     {{262, 308}, {233, 128}, {951, 224}, {541, 304}, {620, 417}}, "BG_10_Panele_Object_Evidance_05.png",
     suspect::one, "Megni.png", 1.0f, false, false, {512, 500}, {350, 500}, {512, 500}, {350, 500}, 10, 11},
    {"case13", &level_13::scene, 13, progress::completion_flag(13), "Level_13_BG.png", "level13Evidance_Panle.png",
     {{24, 221}, {828, 595}, {885, 544}, {138, 578}, {631, 127}}, "BG_13_Objects_05_Evidence.png",
     suspect::two, "Megni.png", 1.0f, false, true, {512, 420}, {512, 200}, {512, 420}, {512, 200}, 10, 11},
    {"case14", &level_14::scene, 14, progress::completion_flag(14), "Level_14_BG.png", "level14Evidance_Panle.png",
     {{373, 99}, {912, 286}, {994, 244}, {366, 499}, {136, 93}}, "BG_14_Panele_Object_Evidance_05.png",
     suspect::one, "Megni.png", 1.0f, false, false, {512, 420}, {650, 500}, {512, 420}, {650, 500}, 12, 13},
    {"case15", &level_15::scene, 15, progress::completion_flag(15), "Level_15_BG.png", "level15Evidance_Panle.png",
     {{922, 244}, {784, 564}, {56, 376}, {155, 594}, {422, 398}}, "BG_15_Panele_Object_Evidance_05.png",
     suspect::one, "Megni.png", 1.0f, false, true, {512, 420}, {490, 500}, {512, 420}, {490, 500}, 12, 13},
    {"case16", &level_16::scene, 16, progress::completion_flag(16), "Level_16_BG.png", "Evidance_Panle.png",
     {{499, 318}, {369, 509}, {193, 244}, {891, 247}, {621, 200}}, "BG_16_Panele_Object_Evidance_05.png",
     suspect::one, "Scan_Light.png", 0.2f, false, true, {512, 500}, {512, 530}, {512, 530}, {512, 560}, 10, 11},
};

struct Course : Fixture, ::testing::WithParamInterface<Row> {
    void SetUp() override { h.boot(GetParam().scene()); }
    // Looks the suspect up in the running case, so it may be called only while the case scene is
    // up.
    const engine::Sprite* sprite(suspect who) const {
        return who == suspect::one ? lv()->view().suspect_one : lv()->view().suspect_two;
    }
    static suspect other(suspect who) { return who == suspect::one ? suspect::two : suspect::one; }
};

TEST_P(Course, OpensOnTheSearchWithTheCaseScreenParked) {
    const Row& row = GetParam();
    case_level* c = lv();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(h.audio().effects(), std::vector<std::string>{"scary-girl.mp3"});
    EXPECT_EQ(picture(c->view().background), row.background);
    EXPECT_EQ(c->view().background->position(), (Point{512, 384}));
    EXPECT_EQ(picture(c->view().evidence), row.board);
    EXPECT_EQ(picture(c->view().scan_tool), row.tool);
    EXPECT_FLOAT_EQ(c->view().scan_tool->scale_x(), row.tool_width);
    EXPECT_EQ(c->view().scan_tool->z_order(), 20);
    // Checks both ways: the scanner must exist in case 8 and be null in the others, which is why
    // later lines touch it only under row.scanner.
    EXPECT_EQ(c->view().fingerprint_scanner != nullptr, row.scanner);
    EXPECT_EQ(c->view().hint_count_label->text(), "2");
    EXPECT_EQ(c->view().time_label->text(), "02:00");
    EXPECT_EQ(c->view().hints_left, 2);
    EXPECT_EQ(c->view().remaining_time, 120.0f);
    // The icon slots are the same for every case, so they stand here and not in the row.
    const Point icons[5] = {{501.137421f, 30}, {619.977173f, 30}, {734.763794f, 30}, {854.576294f, 30},
                            {968.390137f, 30}};
    for (int k = 1; k <= 5; ++k) {
        // Number 8 and k 3 give "BG_08_Objects_03.png"; the fifth object has the "_05_Evidence"
        // ending instead.
        const std::string object = k < 5 ? engine::format("BG_%02d_Objects_%02d.png", row.number, k)
                                         : engine::format("BG_%02d_Objects_05_Evidence.png", row.number);
        const std::string icon = k < 5 ? engine::format("BG_%02d_Panele_Object_%02d.png", row.number, k)
                                       : std::string(row.evidence_icon);
        EXPECT_EQ(picture(c->view().hidden_objects[k - 1]), object);
        EXPECT_EQ(c->view().hidden_objects[k - 1]->position(), row.objects[k - 1]) << "object " << k;
        EXPECT_EQ(picture(c->view().panel_icons[k - 1]), icon);
        EXPECT_EQ(c->view().panel_icons[k - 1]->position(), icons[k - 1]) << "icon " << k;
    }
    // The notice is in place from the start and kept out of sight by its zero scale alone.
    EXPECT_EQ(c->view().new_evidence->position(), row.objects[4]);
    EXPECT_EQ(c->view().new_evidence->scale_x(), 0.0f);
    // Unlike the sprites below, the stamps wait at their final spot and are merely invisible. They
    // are parked only once the verdict has been given.
    for (const engine::Sprite* stamp : {c->view().match_stamp, c->view().not_match_stamp}) {
        EXPECT_EQ(stamp->position(), (Point{512, 300}));
        EXPECT_FALSE(stamp->visible());
    }
    for (const engine::Sprite* s :
         {c->view().case_board, c->view().evidence, c->view().scan_tool, c->view().arrest_button, c->view().police,
          c->view().jail, c->view().suspect_one, c->view().suspect_two, c->view().case_solved_banner,
          c->view().case_failed_banner, c->view().level_button})
        EXPECT_EQ(s->position(), NEAR_PARK_POINT) << picture(s);
}

// Walks the whole winning path in one run, since each stage can be reached only through the one
// before it. Most delays are probed just before and just after they fall due, so a step that comes
// early fails as surely as one that comes late.
TEST_P(Course, SolvedFromTheSearchBackToLevelSelection) {
    const Row& row = GetParam();
    case_level* c = lv();

    // Each object flies to its icon and is parked; its icon dims a second after the touch.
    for (int k = 1; k <= 5; ++k) {
        const Point icon = c->view().panel_icons[k - 1]->position();
        tap(c->view().hidden_objects[k - 1]);
        // State 1 means found and is set by the touch itself, before the flight ends. The lock
        // holds until the object is parked, a second after the touch.
        EXPECT_EQ(c->view().found_state[k - 1], 1);
        EXPECT_EQ(c->view().find_lock, 1);
        h.advance(0.5);
        EXPECT_NEAR(c->view().hidden_objects[k - 1]->position().x, icon.x, 0.01);
        EXPECT_NEAR(c->view().hidden_objects[k - 1]->position().y, icon.y, 0.01);
        h.advance(0.5);
        EXPECT_EQ(c->view().hidden_objects[k - 1]->position(), NEAR_PARK_POINT);
        EXPECT_FALSE(c->view().hidden_objects[k - 1]->visible());
        EXPECT_EQ(c->view().find_lock, 0);
        EXPECT_EQ(c->view().panel_icons[k - 1]->opacity(), 100);
        // The fifth object skips this wait: its check must still be pending when the loop ends, so
        // that the lines below can catch the frame in which it comes.
        if (k < 5) {
            h.advance(1.0 + frame);  // the pending transparant finds the search unfinished
            EXPECT_EQ(c->view().found_state[0], 1);
        }
    }
    // All five are home, yet the case is not complete: the flag is set by the delayed check, not
    // by the last find.
    EXPECT_EQ(*row.flag, 0);
    h.advance(1.0 - frame);  // 2.0 s after the last touch ended, less a frame
    EXPECT_EQ(*row.flag, 0);
    h.frame();
    // The flag is set when the search ends, before any suspect is picked, so a wrong pick later
    // cannot undo it.
    EXPECT_EQ(*row.flag, 1);
    EXPECT_EQ(c->view().found_state[0], 2);
    EXPECT_EQ(c->view().case_board->position(), (Point{512, 384}));
    EXPECT_EQ(c->view().evidence->position(), (Point{512, 384}));
    for (const engine::Node* n : std::initializer_list<const engine::Node*>{
             c->view().bottom_panel, c->view().hint_count_label, c->view().time_label, c->view().hint_caption,
             c->view().time_caption})
        EXPECT_EQ(n->position(), NEAR_PARK_POINT);
    // Read after the case screen has opened. The comparison is exact because even one more tick
    // would be wrong.
    const float clock = c->view().remaining_time;
    h.advance(1.0);
    EXPECT_EQ(c->view().remaining_time, clock) << "the clock stops with the search";

    // The board is what brings the suspects in; until it is touched they stay parked.
    tap(c->view().evidence);
    EXPECT_EQ(c->view().suspect_one->position(), (Point{250, 384}));
    EXPECT_EQ(c->view().suspect_two->position(), (Point{772, 384}));
    EXPECT_EQ(c->view().evidence->position(), row.board_leaves ? NEAR_PARK_POINT : (Point{512, 384}));

    const engine::Sprite* culprit = sprite(row.culprit);
    // Taken before the touch, so every delay below counts from the pick. The waits aim at absolute
    // times, and the checks in between do not shift the later ones.
    const double picked_at = h.time();
    tap(culprit);
    EXPECT_EQ(c->view().suspect_chosen, 1);
    EXPECT_EQ(row.culprit == suspect::one ? c->view().suspect_one_picked : c->view().suspect_two_picked, 1);
    EXPECT_EQ(c->view().scan_tool->position(), row.culprit == suspect::one ? row.tool_start_one : row.tool_start_two);
    // With the scanner, the picked suspect leaves and the scanner takes the middle; without it,
    // the suspect stands in the middle under the tool.
    if (row.scanner) {
        EXPECT_EQ(c->view().fingerprint_scanner->position(), (Point{512, 384}));
        EXPECT_EQ(culprit->position(), NEAR_PARK_POINT);
    } else {
        EXPECT_EQ(culprit->position(), (Point{512, 384}));
    }
    EXPECT_EQ(sprite(other(row.culprit))->position(), NEAR_PARK_POINT);
    // Where the other suspect stood: it is gone, and the pick is made.
    h.tap(row.culprit == suspect::one ? 772 : 250, 384);
    // In case 13 the culprit is suspect two, so the touch lands at x 250 and it is
    // suspect_one_picked that must stay 0.
    EXPECT_EQ(row.culprit == suspect::one ? c->view().suspect_two_picked : c->view().suspect_one_picked, 0);

    // Cases 14 and 15 only: at 11 s the tool stands at its largest, and by the stamp at 12 s it
    // must be back to its layout width, which is checked below.
    if (row.scan_delay > 10) {  // after its five strokes the magnifier grows to 1.2, and shrinks back
        run_until(picked_at + 10.0 + 1.0);
        EXPECT_NEAR(c->view().scan_tool->scale_x(), 1.2f, 1e-3);
    }
    run_until(picked_at + row.scan_delay - frame);
    EXPECT_FALSE(c->view().match_stamp->visible());
    run_until(picked_at + row.scan_delay + frame);
    EXPECT_TRUE(c->view().match_stamp->visible());
    EXPECT_FALSE(c->view().not_match_stamp->visible());
    // The tool rests at the end of its sweep while the stamp shows; it is parked only with the
    // verdict.
    EXPECT_EQ(c->view().scan_tool->position(), row.culprit == suspect::one ? row.tool_end_one : row.tool_end_two);
    EXPECT_NEAR(c->view().scan_tool->scale_x(), row.tool_width, 1e-3);
    run_until(picked_at + row.verdict_delay - frame);
    EXPECT_EQ(c->view().arrest_button->position(), NEAR_PARK_POINT);
    run_until(picked_at + row.verdict_delay + frame);
    // The culprit comes to the left slot whichever side he stood on: in case 13 he was at x 772.
    // The arrest button and the jail are placed for x 250, so they fit either suspect.
    EXPECT_EQ(culprit->position(), (Point{250, 384}));
    EXPECT_EQ(c->view().arrest_button->position(), (Point{250, 100}));
    EXPECT_EQ(c->view().scan_tool->position(), NEAR_PARK_POINT);
    EXPECT_EQ(c->view().match_stamp->position(), NEAR_PARK_POINT);
    if (row.scanner) {
        EXPECT_EQ(c->view().fingerprint_scanner->position(), NEAR_PARK_POINT);
    }

    // Drops the sounds of the search and the pick, so the exact list below holds only what the
    // arrest plays, in order.
    h.audio().clear();
    tap(c->view().arrest_button);
    EXPECT_EQ(h.audio().effects(), (std::vector<std::string>{"button_click.mp3", "jailsound.mp3", "policeavechhe.mp3"}));
    EXPECT_EQ(c->view().police->position(), (Point{772, 365}));
    EXPECT_EQ(c->view().jail->position(), (Point{250, 384}));
    EXPECT_EQ(c->view().arrest_button->position(), NEAR_PARK_POINT);
    // The text goes out two seconds after the arrest, in the same frame as the solved banner, and
    // not before.
    h.advance(2.0 - frame);
    EXPECT_TRUE(h.urls().texts().empty());
    h.frame();
    EXPECT_EQ(h.urls().texts(), std::vector<std::string>{"charstboost"});
    EXPECT_EQ(c->view().case_solved_banner->position(), (Point{512, 384}));
    EXPECT_EQ(c->view().level_button->position(), (Point{512, 200}));
    for (const engine::Sprite* s : {c->view().police, c->view().jail, culprit})
        EXPECT_EQ(s->position(), NEAR_PARK_POINT);

    tap(c->view().level_button);
    EXPECT_EQ(h.audio().effects().back(), "button_click.mp3");
    // The change of scene needs a frame to take effect; the case's own nodes are not used after
    // it.
    h.frame();
    auto* ls = h.layer<levelselection>();
    ASSERT_NE(ls, nullptr);
    // Badges count from 0 and cards from 1, so index 8 is the badge of card 9, the one after case
    // 8.
    EXPECT_FALSE(ls->lock_badges[row.number]->visible()) << "the next card opens";
}

// The search alone completes a case. Failing at the suspects shows the failed banner but leaves
// the flag at 1.
TEST_P(Course, TheInnocentSuspectFailsTheCaseThatStaysCompleted) {
    const Row& row = GetParam();
    bring_suspects();
    case_level* c = lv();
    EXPECT_EQ(*row.flag, 1);
    const suspect innocent = other(row.culprit);
    const double picked_at = h.time();
    tap(sprite(innocent));
    // Here the innocent's pair is used, so together with the solved run both pairs of each row are
    // tested.
    EXPECT_EQ(c->view().scan_tool->position(), innocent == suspect::one ? row.tool_start_one : row.tool_start_two);
    run_until(picked_at + row.scan_delay + frame);
    EXPECT_TRUE(c->view().not_match_stamp->visible());
    EXPECT_FALSE(c->view().match_stamp->visible());
    run_until(picked_at + row.verdict_delay - frame);
    // The sound marks the moment of the verdict: none a frame before it, exactly one a frame
    // after.
    EXPECT_EQ(count_effect("ohono.mp3"), 0u);
    run_until(picked_at + row.verdict_delay + frame);
    EXPECT_EQ(count_effect("ohono.mp3"), 1u);
    EXPECT_EQ(c->view().case_failed_banner->position(), (Point{512, 384}));
    EXPECT_EQ(c->view().level_button->position(), (Point{512, 200}));
    for (const engine::Sprite* s : {c->view().not_match_stamp, c->view().suspect_one, c->view().suspect_two})
        EXPECT_EQ(s->position(), NEAR_PARK_POINT);
    // Case 8's light stays where its sweep left it, under the banner; the other tools go.
    EXPECT_EQ(c->view().scan_tool->position(),
              row.scanner ? (innocent == suspect::one ? row.tool_end_one : row.tool_end_two) : PARK_POINT);
    EXPECT_EQ(c->view().arrest_button->position(), NEAR_PARK_POINT);
    // Well past the two seconds in which a solved case sends its text, so a text queued by mistake
    // would show up here.
    h.advance(5.0);
    EXPECT_TRUE(h.urls().texts().empty());
    EXPECT_EQ(*row.flag, 1);
}

TEST_P(Course, TheClockRunsOutAndFailsTheCase) {
    const Row& row = GetParam();
    case_level* c = lv();
    find(1);  // one found is not enough
    // The clock starts at 120 but is spent in 36 s, that is 0.3 s for each second shown (120 x 0.3
    // = 36). These times count from the opening of the scene, so the time used by the find is
    // included.
    run_until(36.0 - frame);
    EXPECT_EQ(c->view().time_label->text(), "00:01");
    run_until(36.0 + frame);
    EXPECT_EQ(c->view().time_label->text(), "00:00");
    // Reaching 00:00 does not end the case yet; the time-out follows 0.3 s later.
    EXPECT_FALSE(h.log().contains("game over"));
    run_until(36.3 + frame);
    EXPECT_EQ(h.log().count("game over"), 1u);
    EXPECT_TRUE(c->timed_out());
    EXPECT_EQ(c->view().case_board->position(), (Point{512, 384}));
    EXPECT_EQ(c->view().case_failed_banner->position(), (Point{512, 384}));
    EXPECT_EQ(c->view().level_button->position(), (Point{512, 200}));
    EXPECT_EQ(c->view().hint_count_label->position(), NEAR_PARK_POINT);
    EXPECT_EQ(c->view().time_label->text(), "00:00");
    // Time goes on after the end, to show that the time-out fires once and does not repeat.
    h.advance(3.0);
    EXPECT_EQ(h.log().count("game over"), 1u);
    // The search was never finished, so unlike a wrong pick this failure leaves the case not
    // completed.
    EXPECT_EQ(*row.flag, 0);
    tap(c->view().level_button);
    h.frame();
    EXPECT_NE(h.layer<levelselection>(), nullptr);
}

// Card N opens case N once case N - 1 is complete, and not before.
TEST_P(Course, ItsCardOpensItOnceTheCaseBeforeIsComplete) {
    const Row& row = GetParam();
    for (const int before : {0, 1}) {
        SCOPED_TRACE(before ? "the case before complete" : "the case before open");
        // Clears what the pass before, or an earlier test, left behind, so that the flag set next
        // is the only thing deciding whether the card opens.
        progress::reset();
        *progress::completion_flag(row.number - 1) = before;
        h.boot(levelselection::scene());
        auto* s = h.layer<levelselection>();
        // The selection starts at card 1, so case 8 takes seven touches on the arrow, each with a
        // frame to act in.
        for (int k = 1; k < row.number; ++k) {
            tap(s->next_arrow);
            h.frame();
        }
        ASSERT_EQ(s->card_index, row.number);
        h.advance(0.6);
        tap(s->level_cards[row.number - 1]);
        h.frame();
        if (!before) {
            // The same layer as before, not merely some selection screen: a locked card must not
            // change the scene at all.
            EXPECT_EQ(h.layer<levelselection>(), s);
            continue;
        }
        ASSERT_NE(lv(), nullptr);
        // Compares the pointers, not the values: the case must write the very flag that the row
        // reads.
        EXPECT_EQ(lv()->view().completion_flag, row.flag);
        EXPECT_EQ(lv()->case_number(), row.number);
        EXPECT_EQ(lv()->content().picture_number, row.number);
    }
}

// The last argument names each run after its row, as in
// "SolvedFromTheSearchBackToLevelSelection/case8". GoogleTest needs these names to be unique and
// made of letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Cases, Course, ::testing::ValuesIn(rows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace case_tests::two
