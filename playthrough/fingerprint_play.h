#pragma once
// How the bot plays cases 12 and 17, the fingerprint search: as any series-two
// case, but the suspects come out of the magnifier's search over the print.

#include "playthrough/playthrough.h"

namespace playthrough::fingerprint_play {

// The whole attempt (a CasePlay).
bool play(Bot& bot, int card, Attempt attempt);

}  // namespace playthrough::fingerprint_play
