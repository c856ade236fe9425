/*
 * Drives the game from the title through the table of cases and back, and gathers a report.
 * Touches are converted from design to view coordinates and enter through the shell's host
 * entries; waits step frames until a condition holds or a limit of game time passes. Steps return
 * false on failure, their callers stop there, and the first reason is kept for the report. A
 * case's play function must call banner_up before it returns true, since attempt takes the ending
 * time from it.
 */
#include "playthrough/playthrough.h"

#include "cases/catalogue.h"
#include "cases/progress.h"
#include "engine/log.h"
#include "front/HelloWorld.h"
#include "front/levelselection.h"
#include "shell/native.h"
#include "playthrough/episode_play.h"
#include "playthrough/series_one_play.h"
#include "playthrough/fingerprint_play.h"
#include "playthrough/series_two_play.h"

namespace playthrough {

// Lines must stay in ascending card order: play() runs them as listed and takes the last line's
// card as the end of the table. The flags are positional: clock fails, wrong move fails, completes
// on search.
const std::vector<Route>& routes() {
    // Card by card, every case: how the bot plays it. A case built later is
    // one more line here.
    static const std::vector<Route> table = {
        {1, &series_one_play::play, false},
        {2, &series_one_play::play, false},
        {3, &series_one_play::play, false},
        {4, &series_one_play::play, false},
        {5, &series_one_play::play, false},
        {6, &episode_play::bomb, true, true},
        {7, &episode_play::call, false},
        // Series two: the clock fails the case, no wrong move, the search completes it.
        {8, &series_two_play::play, true, false, true},
        {9, &series_two_play::play, true, false, true},
        {10, &series_two_play::play, true, false, true},
        {11, &series_two_play::play, true, false, true},
        {12, &fingerprint_play::play, true, false, true},
        {13, &series_two_play::play, true, false, true},
        {14, &series_two_play::play, true, false, true},
        {15, &series_two_play::play, true, false, true},
        {16, &series_two_play::play, true, false, true},
        {17, &fingerprint_play::play, true, false, true},
    };
    return table;
}

namespace {

constexpr int last_card_with_a_case = progress::case_count;
// Long enough for any scene change, slide-in or blink the front end runs.
constexpr double patience = 5.0;

std::string card_name(int card) { return "card " + std::to_string(card); }

// A catalogue entry alone is not enough; it must also have a scene to open.
bool built(int card) {
    const cases::CaseEntry* e = cases::case_for_card(card);
    return e && e->scene;
}

// The view is looked up for each touch, so the conversion follows whichever view is open; with
// none open the shared one serves.
engine::Point view_of(engine::Point design) {
    const engine::GLView* view = engine::director().open_gl_view();
    return (view ? *view : engine::GLView::shared()).design_to_view(design);
}

}  // namespace

const char* outcome_name(Outcome o) {
    switch (o) {
        case Outcome::solved: return "solved";
        case Outcome::failed: return "failed";
    }
    return "?";
}

// ------------------------------------------------------------ driver

void Driver::touch_began(engine::Point design) {
    const engine::Point v = view_of(design);
    // The shell takes arrays, here of length one. The same id in began, moved and ended makes them
    // one finger's touch.
    const int id = 0;
    shell::touches_began(&id, &v.x, &v.y, 1);
}

void Driver::touch_moved(engine::Point design) {
    const engine::Point v = view_of(design);
    const int id = 0;
    shell::touches_moved(&id, &v.x, &v.y, 1);
}

void Driver::touch_ended(engine::Point design) {
    const engine::Point v = view_of(design);
    const int id = 0;
    shell::touches_ended(&id, &v.x, &v.y, 1);
}

void Driver::back() { shell::key_back(); }

// Each step is a fixed 1/60 s of game time, however long the host takes over it.
void Driver::frame() { shell::step_frame(static_cast<float>(frame_seconds)); }

// ------------------------------------------------------------ the bot's means

Bot::Bot(Driver& driver, Options options) : driver_(driver), options_(options) {}

// Only the centre counts, edges included: a centre at x = 1024 passes, one at 1025 does not. Null
// is simply not on screen, so wait conditions may pass sprites that do not exist yet. Visibility
// is not looked at; locked() tests it separately.
bool Bot::on_screen(const engine::Node* node) {
    if (!node) return false;
    const engine::Point c = node->bounding_box().centre();
    return c.x >= 0 && c.x <= 1024 && c.y >= 0 && c.y <= 768;
}

// Later failures are neither stored nor logged, so the report names the step where the run first
// went wrong.
bool Bot::fail(const std::string& why) {
    if (error_.empty()) {
        error_ = why;
        engine::log("playthrough: %s (at %.2f s)", why.c_str(), now());
    }
    return false;
}

// Finger down and up fall in the same frame, so a caller sees only what the touch handlers did at
// once.
void Bot::tap_at(engine::Point design) {
    driver_.touch_began(design);
    driver_.touch_ended(design);
}

void Bot::drag(engine::Point from, engine::Point to) {
    // From x = 100 to x = 500 the finger moves 50 at a time, with a frame after each move. The
    // last move has t = 1 and lands on the target, so the lift happens where the finger already
    // is.
    constexpr int steps = 8;
    driver_.touch_began(from);
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / steps;
        driver_.touch_moved({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
        driver_.frame();
    }
    driver_.touch_ended(to);
}

bool Bot::tap(const engine::Node* node, const char* what) {
    if (!on_screen(node)) return fail(std::string(what) + " is not on the screen");
    tap_at(node->bounding_box().centre());
    return true;
}

bool Bot::wait_for(const std::function<bool()>& done, double limit, const std::string& what) {
    const double until = now() + limit;
    // The condition is tested before the limit: one that already holds costs no frame, and one met
    // by the last frame still counts.
    while (!done()) {
        if (now() >= until || engine::director().ended())
            return fail("waited " + std::to_string(static_cast<int>(limit)) + " s for " + what);
        driver_.frame();
    }
    return true;
}

// ------------------------------------------------------------ front end

bool Bot::leave_title() {
    HelloWorld* title = nullptr;
    if (!wait_for([&] { return (title = layer<HelloWorld>()) != nullptr; }, patience, "the title")) return false;
    // The Play button slides in: touch it once it stands still on screen.
    engine::Point last{-1e9f, -1e9f};
    if (!wait_for(
            [&] {
                // At rest means the same position on two looks a frame apart; the far-off starting
                // value keeps the first look from matching. A button standing still outside the
                // frame does not count.
                const engine::Point p = title->play_button->position();
                const bool still = p == last;
                last = p;
                return still && on_screen(title->play_button);
            },
            patience, "the Play button to come to rest"))
        return false;
    if (!tap(title->play_button, "the Play button")) return false;
    return wait_for([&] { return layer<levelselection>() != nullptr; }, patience, "level selection");
}

bool Bot::show_card(int card) {
    levelselection* s = layer<levelselection>();
    if (!s) return fail(card_name(card) + ": level selection is not on show");
    if (card < 1 || card > 18) return fail(card_name(card) + ": there is no such card");
    // With card 3 on show and 6 wanted, the next arrow is touched until the index reads 6. The
    // index must change within the touch itself; the check on it keeps a dead arrow from looping
    // forever.
    while (s->card_index != card) {
        const bool forward = s->card_index < card;
        const int before = s->card_index;
        if (!tap(forward ? s->next_arrow : s->previous_arrow, forward ? "the next arrow" : "the previous arrow"))
            return false;
        if (s->card_index == before) return fail("a touch on an arrow did not turn the card");
    }
    // Cards count from 1 and the arrays from 0: card 6 is at index 5.
    engine::Sprite* shown = s->level_cards[card - 1];
    engine::Sprite* badge = s->lock_badges[card - 1];
    // The new card blinks for half a second, its badge with it: look once it has done.
    return wait_for([&] { return shown->running_action_count() == 0 && badge->running_action_count() == 0; },
                    patience, card_name(card) + " to stop blinking");
}

// False also covers a card out of range and level selection not being on show, so callers page to
// the card with show_card first.
bool Bot::locked(int card) const {
    const levelselection* s = layer<levelselection>();
    if (!s || card < 1 || card > levelselection::card_count) return false;
    const engine::Sprite* badge = s->lock_badges[card - 1];
    return badge->visible() && on_screen(badge);
}

bool Bot::open_card(int card) {
    if (!show_card(card)) return false;
    if (locked(card)) return fail(card_name(card) + " still shows its lock badge");
    if (!tap(layer<levelselection>()->level_cards[card - 1], card_name(card).c_str())) return false;
    // Opening is recognised by level selection ceasing to be the running layer; this does not tell
    // which case came up.
    return wait_for([&] { return layer<levelselection>() == nullptr; }, patience, card_name(card) + " to open its case");
}

bool Bot::knock_on_locked(int card) {
    if (!show_card(card)) return false;
    if (!locked(card)) return fail(card_name(card) + " shows no lock badge");
    levelselection* s = layer<levelselection>();
    if (!tap(s->level_cards[card - 1], card_name(card).c_str())) return false;
    // Two frames give a scene change time to take effect before the layer is compared. Comparing
    // the pointer means that even a fresh level selection in its place counts as a failure.
    frame();
    frame();
    if (layer<levelselection>() != s) return fail(card_name(card) + " opened although it is locked");
    return true;
}

bool Bot::leave_by(const engine::Node* button, const char* what) {
    if (!tap(button, what)) return false;
    return wait_for([&] { return layer<levelselection>() != nullptr; }, patience, "level selection");
}

bool Bot::back_to_title() {
    levelselection* s = layer<levelselection>();
    if (!s) return fail("the way back to the title: level selection is not on show");
    if (!tap(s->back_button, "the back button")) return false;
    return wait_for([&] { return layer<HelloWorld>() != nullptr; }, patience, "the title");
}

// ------------------------------------------------------------ the run

bool Bot::attempt(const Route& route, Attempt a, Report& report) {
    const int card = route.card;
    if (!open_card(card)) return false;
    // The outcome is set in advance from the attempt: solved for solve, failed for the other
    // three. The record joins the report only if the play confirms it.
    CaseRecord record{card, a == Attempt::solve ? Outcome::solved : Outcome::failed, now(), 0};
    // Cleared for each attempt, so that an earlier banner cannot pass for this one; a negative
    // time means none has come up.
    banner_at_ = -1;
    if (!route.play(*this, card, a)) return false;
    if (banner_at_ < 0) return fail("case " + std::to_string(card) + " ended without a banner");
    // The banner's own time is used because the way back to level selection has run more frames
    // since.
    record.ended_at = banner_at_;
    report.cases.push_back(record);
    engine::log("playthrough: case %d %s at %.2f s", card, outcome_name(record.outcome), banner_at_);
    return true;
}

bool Bot::play_case(const Route& route, Report& report) {
    const int card = route.card;
    if (!route.play) return fail("the bot's table has no way to play case " + std::to_string(card));
    if (!built(card)) return fail("the bot's table plays case " + std::to_string(card) + ", which is not built");
    // Case 6 goes innocent, time-out, wrong move, knocks, solve. Case 8 goes time-out, knocks,
    // innocent, solve.
    if (options_.fail_first) {
        // Where the search alone completes the case, the innocent pick opens the
        // next card: the clock fails the case first, and the locks are knocked
        // on before the pick.
        const bool pick_opens = route.completes_on_search;
        if (!pick_opens && !attempt(route, Attempt::innocent, report)) return false;
        if (route.clock_fails && !attempt(route, Attempt::time_out, report)) return false;
        if (route.wrong_move_fails && !attempt(route, Attempt::wrong_move, report)) return false;
        // A failed case opens nothing: the next card keeps its lock, and so does
        // every card after it. Knock on the next one, and on the next built one
        // (where a lock that let go would show as a case opening).
        if (card + 1 <= last_card_with_a_case && !knock_on_locked(card + 1)) return false;
        // Starts two cards on, as the next one has just been knocked on, and stops at the first
        // built case. With 17 cases, card 16 knocks only on 17, and card 17 on none.
        for (int later = card + 2; later <= last_card_with_a_case; ++later)
            if (built(later)) {
                if (!knock_on_locked(later)) return false;
                break;
            }
        if (pick_opens && !attempt(route, Attempt::innocent, report)) return false;
    }
    return attempt(route, Attempt::solve, report);
}

// The report is filled in even when a step fails, and keeps the attempts completed before that.
Report Bot::play() {
    Report report;
    const double start = now();
    const unsigned long first_frame = engine::director().frames();
    bool going = leave_title();
    for (const Route& route : routes()) {
        if (!going) break;
        going = play_case(route, report);
    }
    // A case built beyond the table's end would go unplayed.
    const int last = routes().empty() ? 0 : routes().back().card;
    // With the table ending at the last case this loop does nothing.
    for (int card = last + 1; going && card <= last_card_with_a_case; ++card)
        if (built(card))
            going = fail("case " + std::to_string(card) +
                         " is built but the bot does not play it yet: give it its line in the bot's table");
    // The result can be dropped because a failure here is recorded in error_, which must therefore
    // be copied afterwards.
    if (going) back_to_title();
    report.error = error_;
    // Time and frames are differences from the start, since the director may have been running
    // before play() was called.
    report.game_seconds = now() - start;
    report.frames = engine::director().frames() - first_frame;
    return report;
}

}  // namespace playthrough
