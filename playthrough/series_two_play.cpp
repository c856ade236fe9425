#include "playthrough/series_two_play.h"

#include <string>

#include "cases/progress.h"
#include "cases/series_two/case_level.h"

namespace playthrough::series_two_play {

using series_two::case_level;

namespace {

// The longest the bot waits for the next thing to show (game seconds): every
// delay of a series-two case (find 1.0 s, case screen 2.0 s or 4.0 s, scan
// up to 13 s, arrest 2.0 s) fits inside.
constexpr double patience = 16.0;
// 120 displayed seconds at 0.3 s each, and the run that finds it at zero.
constexpr double whole_clock = 40.0;
// A player looks at the two suspects before picking one, and at the banner.
constexpr double look = 0.5;

std::string case_name(int card) { return "case " + std::to_string(card); }

bool finding(const case_level& c) { return c.view().find_lock != 0; }

void look_a_while(Bot& bot) {
    const double until = bot.now() + look;
    bot.wait_for([&] { return bot.now() >= until; }, look + 1.0, "a look");
}

}  // namespace

case_level* running_case(Bot& bot, int card) { return bot.running_case<case_level>(card, "series-two"); }

bool search(Bot& bot, case_level& c, bool last_in_time) {
    auto touch = [&](int k) {
        const std::string name = "hidden object " + std::to_string(k);
        if (!bot.tap(c.view().hidden_objects[k - 1], name.c_str())) return false;
        if (c.view().found_state[k - 1] == 0) return bot.fail("a touch on " + name + " did not find it");
        return bot.wait_for([&] { return !finding(c); }, patience, name + " to fly home");
    };
    // Each hint makes the next unfound object pulse under a sparkle: touch it there.
    while (bot.options().spend_hints && c.view().hints_left > 0 && !c.all_found()) {
        const engine::Node* before = c.view().hint_effect;
        const int stock = c.view().hints_left;
        if (!bot.tap(c.view().hint_count_label, "the hint count")) return false;
        if (c.view().hints_left != stock - 1 || c.view().hint_effect == before || !c.view().hint_effect)
            return bot.fail("a touch on the hint count with " + std::to_string(stock) + " left gave no hint");
        if (!touch(c.view().next_unfound())) return false;
    }
    for (int k = 1; k <= c.view().object_count; ++k) {
        if (c.view().found_state[k - 1] != 0) continue;
        if (last_in_time && k == c.view().object_count &&
            !bot.wait_for([&] { return c.view().remaining_time <= 1.0f; }, whole_clock, "the clock's last second"))
            return false;
        if (!touch(k)) return false;
    }
    return true;
}

bool bring_suspects(Bot& bot, case_level& c) {
    if (!bot.wait_for([&] { return Bot::on_screen(c.view().evidence) && Bot::on_screen(c.view().case_board); },
                      patience, "the case screen with the evidence board"))
        return false;
    if (!bot.tap(c.view().evidence, "the evidence board")) return false;
    return bot.wait_for([&] { return Bot::on_screen(c.view().suspect_one) && Bot::on_screen(c.view().suspect_two); },
                        patience, "the two suspects");
}

bool verdict(Bot& bot, case_level& c, bool culprit) {
    look_a_while(bot);  // at the two suspects
    if (!bot.tap(culprit ? c.view().culprit_sprite() : c.view().innocent_sprite(),
                 culprit ? "the culprit" : "the innocent suspect"))
        return false;
    return bot.await_outcome(c, culprit, patience);
}

bool play(Bot& bot, int card, Attempt attempt) { return play_with(bot, card, attempt, &bring_suspects); }

bool play_with(Bot& bot, int card, Attempt attempt, bool (*bring)(Bot&, case_level&)) {
    case_level* c = running_case(bot, card);
    if (!c) return false;
    if (attempt == Attempt::time_out) {
        if (!bot.wait_for([&] { return Bot::on_screen(c->view().case_failed_banner); }, whole_clock,
                          "the clock to run out and fail the case"))
            return false;
        if (c->all_found()) return bot.fail(case_name(card) + ": the clock ran out over a finished search");
    } else {
        // Letting the clock run out where it fails the case is the time-out
        // attempt; here the last object is found in the clock's last second.
        const bool culprit = attempt == Attempt::solve;
        if (!(search(bot, *c, bot.options().run_out_clock) && bring(bot, *c) && verdict(bot, *c, culprit)))
            return false;
    }
    bot.banner_up();
    look_a_while(bot);  // at the banner
    return bot.leave_by(c->view().level_button, "the level button");
}

}  // namespace playthrough::series_two_play
