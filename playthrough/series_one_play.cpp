/*
 * Plays one whole series-one case by touching what is on the screen and waiting on the state that
 * the case's view shows. The play function runs the steps in a fixed order, and each step leaves
 * the screen the next one needs: intro cleared, objects found, suspects shown, one picked, outcome
 * awaited. A step returns false as soon as a touch or a wait does not bring what it should, and
 * that ends the attempt. Nothing is kept here between calls; progress is read from the case each
 * time.
 */
#include "playthrough/series_one_play.h"

#include <string>

#include "cases/progress.h"
#include "cases/series_one/case_level.h"
#include "cases/series_one/level3.h"
#include "cases/series_one/magnifier_case.h"

namespace playthrough::series_one_play {

using series_one::case_level;

namespace {

// The longest the bot waits for the next thing to show (game seconds): every
// delay of a series-one case (flight 1.1 s, all-found check 2.0 s, sweep
// 4.8 s, magnifier 9.2 s, scan 6.0 s, verdict 1.0 s, arrest 2.0 s) fits inside.
constexpr double patience = 10.0;
// The countdown starts at 3:00 and runs out on its 181st second.
constexpr double whole_clock = 190.0;

std::string case_name(int card) { return "case " + std::to_string(card); }

bool any_unfound(const case_level& c) { return !c.view().all_found(); }

// Read in two ways: true right after a touch means the touch found nothing, while true after a
// wait means the found object has landed.
bool flight_over(const case_level& c) { return c.view().found_index == 0; }

const engine::Sprite* suspect(const case_level& c, bool culprit) {
    return culprit ? c.view().culprit_sprite() : c.view().innocent_sprite();
}

}  // namespace

case_level* running_case(Bot& bot, int card) { return bot.running_case<case_level>(card, "series-one"); }

// Succeeds at once when the option is off. Zero still counts as running: from 180, the 181st
// one-second step gives -1 and ends the wait, well inside the 190 allowed.
bool run_out_clock(Bot& bot, case_level& c) {
    return !bot.options().run_out_clock ||
           bot.wait_for([&] { return c.view().remaining_time < 0; }, whole_clock, "the countdown to run out");
}

bool search(Bot& bot, case_level& c) {
    // Each hint makes the next unfound object pulse under a sparkle: touch it there.
    while (bot.options().spend_hints && hint >= 1 && any_unfound(c)) {
        // Remembered so that a sparkle left from an earlier hint is not taken for a new one.
        const engine::Node* before = c.view().hint_effect;
        const int stock = hint;
        if (!bot.tap(c.view().hint_count_label, "the hint count")) return false;
        // A hint counts only if exactly one was spent and a new effect stands: with 3 in stock,
        // the count must now read 2.
        if (hint != stock - 1 || c.view().hint_effect == before || !c.view().hint_effect)
            return bot.fail("a touch on the hint count with " + std::to_string(stock) + " in stock gave no hint");
        bot.tap_at(c.view().hint_effect->position());
        // The find must register during the touch itself, so this check comes before any waiting.
        if (flight_over(c)) return bot.fail("nothing was found where the hint sparkled");
        if (!bot.wait_for([&] { return flight_over(c); }, patience, "the hinted object to fly home")) return false;
    }
    // Objects are numbered from 1 but stored from 0, so object 1 is entry 0. Those found through
    // hints are skipped.
    for (int k = 1; k <= c.view().object_count; ++k) {
        if (c.view().found_state[k - 1] != 0) continue;  // found already (two in one touch)
        const std::string name = "hidden object " + std::to_string(k);
        if (!bot.tap(c.view().hidden_objects[k - 1], name.c_str())) return false;
        if (c.view().found_state[k - 1] == 0) return bot.fail("a touch on " + name + " did not find it");
        // Waiting here keeps the next touch from coming while this object is still in flight.
        if (!bot.wait_for([&] { return flight_over(c); }, patience, name + " to fly home")) return false;
    }
    return true;
}

// Tells case 3 by its dynamic type; any other case passes straight through.
bool clear_intro(Bot& bot, case_level& c) {
    auto* case3 = dynamic_cast<level3*>(&c);
    if (!case3) return true;
    // Each intro button stands in a menu of its own, at the menu's place.
    auto in_frame = [](const engine::Node* menu) {
        // A missing menu is placed at (-1, -1), outside the 1024 x 768 frame, so it reads as not
        // on the screen. The edges themselves count as inside.
        const engine::Point p = menu ? menu->position() : engine::Point{-1, -1};
        return p.x >= 0 && p.x <= 1024 && p.y >= 0 && p.y <= 768;
    };
    const engine::Node* button =
        case3->view().own("body_button") ? case3->view().own("body_button")->parent() : nullptr;
    const engine::Node* intro =
        case3->view().own("intro_picture") ? case3->view().own("intro_picture")->parent() : nullptr;
    if (!in_frame(button)) return bot.fail("case 3: the body button is not on the screen");
    // The touch goes to the menu's position, since that is what was just checked against the
    // frame.
    bot.tap_at(button->position());
    return bot.wait_for([&] { return !in_frame(intro); }, patience, "the intro to give way to the crime scene");
}

// The dynamic type of the case decides what is touched. All three branches meet in the same final
// wait, so choose can rely on both suspects being on screen.
bool bring_suspects(Bot& bot, case_level& c) {
    if (dynamic_cast<level3*>(&c)) {
        // Case 3: the suspects come in with the case screen.
    } else if (auto* m = dynamic_cast<series_one::magnifier_case*>(&c)) {
        if (!bot.wait_for([&] { return Bot::on_screen(m->view().own_sprite("magnifier")); }, patience,
                          "the case screen with the magnifier"))
            return false;
        if (!bot.tap(m->view().own_sprite("magnifier"), "the magnifier")) return false;
    } else {
        if (!bot.wait_for([&] { return Bot::on_screen(c.view().evidence); }, patience,
                          "the case screen with the evidence"))
            return false;
        if (!bot.tap(c.view().evidence, "the evidence")) return false;
    }
    return bot.wait_for([&] { return Bot::on_screen(c.view().suspect_one) && Bot::on_screen(c.view().suspect_two); },
                        patience, "the two suspects");
}

bool choose(Bot& bot, case_level& c, bool culprit) {
    return bot.tap(suspect(c, culprit), culprit ? "the culprit" : "the innocent suspect");
}

bool verdict(Bot& bot, case_level& c, bool culprit) {
    return bot.await_outcome(c, culprit, patience);
}

// Returns true only once the bot has left through the level button.
bool play(Bot& bot, int card, Attempt attempt) {
    case_level* c = running_case(bot, card);
    if (!c) return false;
    // Both unsupported attempts are turned down before anything is touched, which leaves solve to
    // pick the culprit and any other attempt to pick the innocent suspect.
    if (attempt == Attempt::time_out) return bot.fail(case_name(card) + ": its clock does not fail the case");
    if (attempt == Attempt::wrong_move) return bot.fail(case_name(card) + ": it has no wrong move of its own");
    // The clock is run out before the search, so with that option on the rest of the case is
    // played after the countdown has ended.
    if (!run_out_clock(bot, *c)) return false;
    const bool culprit = attempt == Attempt::solve;
    // The && chain stops at the first step that fails, so no later step touches a screen that
    // never came.
    if (!(clear_intro(bot, *c) && search(bot, *c) && bring_suspects(bot, *c) && choose(bot, *c, culprit) &&
          verdict(bot, *c, culprit)))
        return false;
    bot.banner_up();
    return bot.leave_by(c->view().level_button, "the level button");
}

}  // namespace playthrough::series_one_play
