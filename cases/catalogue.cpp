/*
 * Maps a level-selection card to the flag that opens it and the factory that makes its scene. The
 * rows sit in one constant table, and the lookup goes straight to row card - 1 without comparing
 * the card field, so the rows must stay in card order with no gaps.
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

// Cards 2 to 17 open once the case before is solved. A null factory is a case
// not built yet: level selection says so in the log and stays.
const CaseEntry table[] = {
    {1, nullptr, &level1::scene},
    {2, &level1_complete, &level2::scene},
    {3, &level2_complete, &level3::scene},
    {4, &level3_complete, &level4::scene},
    {5, &level4_complete, &level5::scene},
    {6, &level5_complete, &level6::scene},
    {7, &level6_complete, &level7::scene},
    {8, &level7_complete, &level_8::scene},
    {9, &level8_complete, &level_9::scene},
    {10, &level9_complete, &level_10::scene},
    {11, &level10_complete, &level_11::scene},
    {12, &level11_complete, &level_12::scene},
    {13, &level12_complete, &level_13::scene},
    {14, &level13_complete, &level_14::scene},
    {15, &level14_complete, &level_15::scene},
    {16, &level15_complete, &level_16::scene},
    {17, &level16_complete, &level_17::scene},
};

// Ties the number of rows to the number of cases in the progress; it catches a missing or extra
// row but not two rows swapped.
static_assert(sizeof table / sizeof table[0] == progress::case_count);

}  // namespace

const CaseEntry* case_for_card(int card) {
    // The range check comes before the index: 17 gives table[16], while 0 and 18 give null.
    if (card < 1 || card > progress::case_count) return nullptr;
    return &table[card - 1];
}

}  // namespace cases
