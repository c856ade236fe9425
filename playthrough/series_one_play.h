#pragma once
// How the bot plays a series-one case (the case_level skeleton): the search,
// the evidence, the suspect, the scanner sweep, the arrest and the banner.
// Each step waits for what it needs to see on screen and fails after a while
// if it does not come.

#include "playthrough/playthrough.h"

namespace series_one {
class case_level;
}

namespace playthrough::series_one_play {

// The running case, if it is the series-one case behind `card`; else null and a failure.
series_one::case_level* running_case(Bot& bot, int card);

// When the bot is asked to, lets the three-minute countdown run out (it only informs).
bool run_out_clock(Bot& bot, series_one::case_level& c);
// Spends the hints (when asked), touching the object each one points at, then
// touches every object still in the picture and lets each fly home.
bool search(Bot& bot, series_one::case_level& c);
// Case 3: touches the body button on the intro; other cases have none.
bool clear_intro(Bot& bot, series_one::case_level& c);
// Waits for the case screen, touches what brings the suspects in (the
// evidence, or the magnifier; case 3 needs nothing) and waits for both.
bool bring_suspects(Bot& bot, series_one::case_level& c);
// Touches the culprit or the innocent suspect; the scanner sweep starts.
bool choose(Bot& bot, series_one::case_level& c, bool culprit);
// After the choice: the match and the arrest up to the solved banner, or the
// no-match up to the failed banner.
bool verdict(Bot& bot, series_one::case_level& c, bool culprit);

// The whole attempt, from the opened scene to the banner and back to level
// selection (a CasePlay).
bool play(Bot& bot, int card, Attempt attempt);

}  // namespace playthrough::series_one_play
