/*
 * Holds the ordered list of the game's cases and answers questions about cards from it. Lookups
 * and the case count go through catalogue() rather than the table here, so they follow whichever
 * list the program was linked with. Unlocking joins the list to the progress flags: a card depends
 * on the flag of the case before it.
 */
#include "cases/catalogue.h"

#include "cases/progress.h"
#include "cases/series_one/level1.h"
#include "cases/series_one/level4.h"
#include "cases/series_one/level2.h"
#include "cases/series_one/level3.h"
#include "cases/series_one/level5.h"
#include "cases/series_one/level6.h"
#include "cases/series_one/level7.h"
#include "cases/series_two/level_8.h"
#include "cases/series_two/level_9.h"
#include "cases/series_two/level_10.h"
#include "cases/series_two/level_13.h"
#include "cases/series_two/level_14.h"
#include "cases/series_two/level_15.h"
#include "cases/series_two/level_16.h"
#include "cases/series_two/level_11.h"
#include "cases/series_two/level_12.h"
#include "cases/series_two/level_17.h"

namespace cases {
namespace {

// Card by card. A null factory is a case not built yet: level selection says
// so in the log and stays.
const CaseEntry table[] = {
    {&level1::scene, "lavel_1.png"},    {&level2::scene, "lavel_2.png"},    {&level3::scene, "lavel_3.png"},
    {&level4::scene, "lavel_4.png"},    {&level5::scene, "lavel_5.png"},    {&level6::scene, "level_6.png"},
    {&level7::scene, "level_7.png"},    {&level_8::scene, "level_8.png"},   {&level_9::scene, "level_9.png"},
    {&level_10::scene, "level_10.png"}, {&level_11::scene, "level_11.png"}, {&level_12::scene, "level_12.png"},
    {&level_13::scene, "level_13.png"}, {&level_14::scene, "level_14.png"}, {&level_15::scene, "level_15.png"},
    {&level_16::scene, "level_16.png"}, {&level_17::scene, "level_17.png"},
};

}  // namespace

std::span<const CaseEntry> game_cases() { return table; }

const CaseEntry* case_for_card(int card) {
    const std::span<const CaseEntry> cases = catalogue();
    // Cards count from 1 and the span from 0, so card 1 is row 0; the range is tested before the
    // subtraction, which would wrap round for card 0.
    if (card < 1 || card > static_cast<int>(cases.size())) return nullptr;
    return &cases[static_cast<std::size_t>(card) - 1];
}

bool card_unlocked(int card) {
    // For card 1 this asks for case 0, which has no flag, so the pointer is null and the card
    // number alone decides.
    const int* before = progress::completion_flag(card - 1);
    return card == 1 || (before && *before == 1);
}

}  // namespace cases

namespace progress {

int case_count() { return static_cast<int>(cases::catalogue().size()); }

}  // namespace progress
