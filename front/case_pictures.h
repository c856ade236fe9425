#pragma once
// The pictures of each case, as the content pack's manifest ("manifest.txt"
// in the content folder) lists them under the case's heading, so level
// selection can have them decoded while the case's card is on show.

#include <string>
#include <vector>

namespace front {

// The pictures listed for case `card` (1 to 17); empty for any other card, or
// when the content has no manifest (said once in the log).
const std::vector<std::string>& case_pictures(int card);

// Hands case `card`'s pictures to the engine to be decoded ahead.
void prefetch_case_pictures(int card);

}  // namespace front
