#pragma once
// The cases behind the level-selection cards: card k opens case k when the
// previous case's flag is 1 (card 1 always). Level selection reads this table
// instead of a branch per card.

#include <memory>

#include "engine/layer.h"

namespace cases {

struct CaseEntry {
    int card;                                     // 1 to 17
    int* opened_by;                               // the flag that opens the card; null: always open
    std::unique_ptr<engine::Scene> (*scene)();    // the case's scene factory; null: not built yet
};

// The entry for card `card` (1 to 17); null for any other card.
const CaseEntry* case_for_card(int card);

}  // namespace cases
