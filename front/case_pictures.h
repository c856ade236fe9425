#pragma once
// The pictures of each case, as the content pack's manifest ("manifest.txt"
// in the content folder) lists them under the case's heading, so level
// selection can have them decoded while the case's card is on show.

#include <string>
#include <vector>

namespace front {

// The pictures listed for case `card` (1 to the case count); empty for any
// other card, or when the content has no manifest (said once in the log).
const std::vector<std::string>& case_pictures(int card);

// Tells the engine that case `card`'s pictures are coming, so the renderer
// decodes and uploads them between frames (with no renderer nothing is ever
// drawn, so nothing is done). They stay until the next call of either.
void expect_case_pictures(int card);
// No case's pictures are coming: those of the last one go, but for what a
// scene holds (the case that was opened).
void expect_no_case_pictures();

}  // namespace front
