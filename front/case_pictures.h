#pragma once
// The pictures of each case, as the content pack's manifest ("manifest.txt"
// in the content folder) lists them under the case's heading, so level
// selection can have them decoded while the case's card is on show.

#include <cstdint>
#include <string>
#include <vector>

namespace front {

// The pictures listed for case `card` (1 to 17); empty for any other card, or
// when the content has no manifest (said once in the log).
const std::vector<std::string>& case_pictures(int card);

// Tells the engine that case `card`'s pictures are coming, so the renderer
// decodes and uploads them between frames; the ticket ends that expectation
// (`engine::texture_cache().end_expectation`). 0: nothing was expected (no
// renderer: nothing is ever drawn).
std::uint64_t expect_case_pictures(int card);

}  // namespace front
