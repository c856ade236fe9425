#pragma once
// How the bot plays the series-one cases with an episode of their own: the
// bomb of case 6 (defused, set off by the red wire, or left to its fuse) and
// the phone call of case 7. The search and the verdict are the series' own
// (series_one_play.h).

#include "playthrough/playthrough.h"

namespace playthrough::episode_play {

// Case 6: touches the bomb, then defuses it (blue, then green wire) for the
// solving and the innocent attempts, cuts the red wire for the wrong move, or
// waits for the fuse for the time-out; after a defusal the search and the
// suspect follow. A CasePlay.
bool bomb(Bot& bot, int card, Attempt attempt);
// Case 7: the search, the evidence, the suspect, the call button under him
// and the call, up to the banner. A CasePlay.
bool call(Bot& bot, int card, Attempt attempt);

}  // namespace playthrough::episode_play
