#pragma once
// How the bot plays a series-two case (the series_two::case_level skeleton):
// the search against the fast clock, the evidence board, the pick, the scan
// and the verdict, or the clock let run out.

#include "playthrough/playthrough.h"

namespace series_two {
class case_level;
}

namespace playthrough::series_two_play {

// The running case, if it is the series-two case behind `card`; else null and a failure.
series_two::case_level* running_case(Bot& bot, int card);

// Spends the hints (when asked), touching the object each one points at, then
// touches every object still in the picture. With `last_in_time` the fifth
// find waits for the clock's last second, so the time-out comes while the
// case screen is still pending.
bool search(Bot& bot, series_two::case_level& c, bool last_in_time);
// Waits for the case screen, touches the evidence board and waits for both suspects.
bool bring_suspects(Bot& bot, series_two::case_level& c);
// Picks the culprit or the innocent suspect and waits for the solved or failed banner.
bool verdict(Bot& bot, series_two::case_level& c, bool culprit);

// The whole attempt, from the opened scene to the banner and back to level
// selection (a CasePlay).
bool play(Bot& bot, int card, Attempt attempt);
// The same with another way from the case screen to the two suspects.
bool play_with(Bot& bot, int card, Attempt attempt, bool (*bring)(Bot&, series_two::case_level&));

}  // namespace playthrough::series_two_play
