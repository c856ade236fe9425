// The cases this program plays: the game's own. This file defines that alone,
// so that a program playing another list (the tests' list with one more case,
// tests/one_more_case/) links its own definition in its place
// (cases/catalogue.h).
#include "cases/catalogue.h"

namespace cases {

std::span<const CaseEntry> catalogue() { return game_cases(); }

}  // namespace cases
