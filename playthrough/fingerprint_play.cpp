/*
 * Plays a fingerprint case by handing the shared series-two play one step of its own, which brings
 * the suspects on screen. That step waits for the found print and the magnifier, taps the
 * magnifier, then waits again until both suspects show.
 */
#include "playthrough/fingerprint_play.h"

#include "cases/series_two/fingerprint_case.h"
#include "playthrough/series_two_play.h"

namespace playthrough::fingerprint_play {
namespace {

// The magnifier's search lasts 10 s; the case screen opens 4.0 s after the last find.
constexpr double patience = 16.0;

bool bring_suspects(Bot& bot, series_two::case_level& level) {
    // The step is handed the general series-two type, so a level of another kind ends the attempt
    // with a named error here, not in a null dereference below.
    auto* c = dynamic_cast<series_two::fingerprint_case*>(&level);
    if (!c) return bot.fail("case " + std::to_string(level.case_number()) + " is not a fingerprint search");
    if (!bot.wait_for(
            [&] {
                return Bot::on_screen(c->view().own_sprite("magnifier")) &&
                       Bot::on_screen(c->view().own_sprite("fingerprint_find"));
            },
            patience, "the found fingerprint and the magnifier"))
        return false;
    if (!bot.tap(c->view().own_sprite("magnifier"), "the magnifier")) return false;
    return bot.wait_for([&] { return Bot::on_screen(c->view().suspect_one) && Bot::on_screen(c->view().suspect_two); },
                        patience, "the two suspects after the fingerprint search");
}

}  // namespace

bool play(Bot& bot, int card, Attempt attempt) {
    return series_two_play::play_with(bot, card, attempt, &bring_suspects);
}

}  // namespace playthrough::fingerprint_play
