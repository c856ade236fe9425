/*
 * Plays two kinds of case from the opened scene to the banner and back to level selection. Each
 * function first gets its concrete level through a checked cast, then works through the bot and
 * gives up at the first step that returns false. Search, choice and verdict are borrowed from
 * series_one_play. Every successful ending calls banner_up before leave_by, because Bot::attempt
 * rejects a play that noted no banner time.
 */
#include "playthrough/episode_play.h"

#include <string>

#include "cases/series_one/level6.h"
#include "cases/series_one/level7.h"
#include "playthrough/series_one_play.h"

namespace playthrough::episode_play {
namespace {

// Every delay of the two episodes (the ten-second fuse and its eleventh
// second, the 2.0 s after a cut or a call) fits well inside.
constexpr double patience = 15.0;

std::string case_name(int card) { return "case " + std::to_string(card); }

// Null means the play must stop. The cast catches a table line that sends a card to the wrong kind
// of level.
template <class L>
L* running(Bot& bot, int card) {
    series_one::case_level* c = series_one_play::running_case(bot, card);
    if (!c) return nullptr;
    auto* l = dynamic_cast<L*>(c);
    if (!l) bot.fail(case_name(card) + ": the running case has not the episode the bot's table says");
    return l;
}

// Drags the cutter onto a cut zone and lets go there.
bool cut(Bot& bot, level6& c, const engine::Sprite* zone, const char* what) {
    if (!Bot::on_screen(zone)) return bot.fail(std::string(what) + " is not on the bomb panel");
    bot.drag(c.view().own_sprite("cutter")->bounding_box().centre(), zone->bounding_box().centre());
    // True says only that the drag was made; whether a wire was cut is for the caller to check.
    return true;
}

// Shared by the fuse and the red wire: both end in the failed banner, and its time is noted before
// the level button is touched.
bool ends_in_failure(Bot& bot, level6& c, const char* what) {
    if (!bot.wait_for([&] { return Bot::on_screen(c.view().case_failed_banner); }, patience, what)) return false;
    bot.banner_up();
    return bot.leave_by(c.view().level_button, "the level button");
}

}  // namespace

bool bomb(Bot& bot, int card, Attempt attempt) {
    level6* c = running<level6>(bot, card);
    if (!c) return false;
    if (!bot.tap(c->view().own_sprite("bomb"), "the bomb")) return false;
    // No frame runs between the touch and this check, so the touch itself has to open the panel.
    if (c->view().count("bomb_state") != level6::bomb_cutting)
        return bot.fail("a touch on the bomb did not open the bomb panel");
    switch (attempt) {
        case Attempt::time_out: return ends_in_failure(bot, *c, "the fuse to run out and the failed banner");
        case Attempt::wrong_move:
            if (!cut(bot, *c, c->view().own_sprite("red_cut_zone"), "the red wire")) return false;
            return ends_in_failure(bot, *c, "the explosion and the failed banner");
        // Solve and innocent go on from here, since both need the bomb defused before there is a
        // suspect to pick.
        default: break;
    }
    // The || stops at the first failed drag, so green is tried only after blue.
    if (!cut(bot, *c, c->view().own_sprite("blue_cut_zone"), "the blue wire") ||
        !cut(bot, *c, c->view().own_sprite("green_cut_zone"), "the green wire"))
        return false;
    // Read straight after the second drag without a wait: both cuts must be counted by the time
    // the finger lifts.
    if (c->view().count("cut_count") != 2)
        return bot.fail("two cuts over the blue and the green wire did not cut both");
    if (!bot.wait_for([&] { return c->view().count("bomb_state") == level6::bomb_over; }, patience,
                      "the defused bomb to clear away"))
        return false;
    // The other two attempts have returned above, so false here means the innocent suspect.
    const bool culprit = attempt == Attempt::solve;
    if (!series_one_play::search(bot, *c)) return false;
    if (!bot.wait_for([&] { return Bot::on_screen(c->view().suspect_one) && Bot::on_screen(c->view().suspect_two); },
                      patience, "the two suspects"))
        return false;
    if (!series_one_play::choose(bot, *c, culprit) || !series_one_play::verdict(bot, *c, culprit)) return false;
    bot.banner_up();
    return bot.leave_by(c->view().level_button, "the level button");
}

bool call(Bot& bot, int card, Attempt attempt) {
    level7* c = running<level7>(bot, card);
    if (!c) return false;
    // The table's line for case 7 sets neither failure flag, so a normal run never asks for these
    // two attempts.
    if (attempt == Attempt::time_out || attempt == Attempt::wrong_move)
        return bot.fail(case_name(card) + ": only the wrong call fails it");
    const bool culprit = attempt == Attempt::solve;
    if (!series_one_play::run_out_clock(bot, *c)) return false;
    if (!series_one_play::search(bot, *c) || !series_one_play::bring_suspects(bot, *c)) return false;
    // The suspects answer two seconds after the evidence touch.
    if (!bot.wait_for([&] { return c->view().stage == 2; }, patience, "the suspects to answer")) return false;
    if (!series_one_play::choose(bot, *c, culprit)) return false;
    // Finds the button of the suspect just chosen. With suspect two as culprit, solve compares
    // true with true and takes button two; innocent compares false with true and takes button one.
    // With suspect one as culprit the results swap.
    const engine::Sprite* button = culprit == (c->view().culprit == cases::suspect::two)
                                       ? c->view().own_sprite("call_button_two")
                                       : c->view().own_sprite("call_button_one");
    // tap fails at once on a node that is off screen, so the button is waited for first.
    if (!bot.wait_for([&] { return Bot::on_screen(button); }, patience, "the call button")) return false;
    if (!bot.tap(button, "the call button")) return false;
    if (!series_one_play::verdict(bot, *c, culprit)) return false;
    bot.banner_up();
    return bot.leave_by(c->view().level_button, "the level button");
}

}  // namespace playthrough::episode_play
