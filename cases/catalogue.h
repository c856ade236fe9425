#pragma once
// The cases behind the level-selection cards, one row a case: card k opens
// case k, once case k - 1 is solved (card 1 always). This table is the one
// place the cases are listed and counted: the completion flags
// (cases/progress.h), level selection's cards, the bot, the monkey and the
// tests all take the count from it.
//
// The table the game plays is `catalogue()`. It is defined on its own, in
// cases/played_cases.cpp, as the game's own table: a program that plays
// another list of cases (the tests' list with one more case) links its own
// definition of `catalogue()` in place of that file, and everything else
// follows.

#include <memory>
#include <span>

#include "engine/layer.h"

namespace cases {

struct CaseEntry {
    std::unique_ptr<engine::Scene> (*scene)();  // the case's scene factory; null: not built yet
    const char* card;                           // the picture of its card on level selection
};

// The game's own cases, card by card: card k at [k - 1].
std::span<const CaseEntry> game_cases();

// The cases this program plays (the game's own, unless the program linked
// another list).
std::span<const CaseEntry> catalogue();

// The entry of card `card` (1 to the case count); null for any other card.
const CaseEntry* case_for_card(int card);

// Card `card` is unlocked: it is card 1, or the case before it is solved.
bool card_unlocked(int card);

}  // namespace cases
