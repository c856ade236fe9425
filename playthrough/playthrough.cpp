/*
 * Plays the game from the title through whole cases by sending touches and stepping frames, and
 * reads the live scene objects to decide what comes next. The run leaves the title, opens a card,
 * picks a route by the type of the layer then on show, and makes the attempts that route's flags
 * allow. Touches and frames go through Driver to the shell's entries, and waiting steps the frames
 * itself. A step that cannot go on returns false through Bot::fail, so callers stop at the first
 * false and the first message reaches the report.
 */
#include "playthrough/playthrough.h"

#include "cases/catalogue.h"
#include "cases/progress.h"
#include "cases/series_one/case_level.h"
#include "cases/series_one/level6.h"
#include "cases/series_one/level7.h"
#include "cases/series_two/case_level.h"
#include "cases/series_two/fingerprint_case.h"
#include "engine/log.h"
#include "front/HelloWorld.h"
#include "front/levelselection.h"
#include "shell/native.h"
#include "playthrough/episode_play.h"
#include "playthrough/series_one_play.h"
#include "playthrough/fingerprint_play.h"
#include "playthrough/series_two_play.h"

namespace playthrough {

namespace {

template <class C>
bool is(const engine::Layer& layer) {
    return dynamic_cast<const C*>(&layer) != nullptr;
}

}  // namespace

// The first row that matches wins, and the test is a dynamic_cast, which also accepts derived
// classes: the special kinds must stay above the general series rows, or a general row could take
// their cases.
const std::vector<Route>& routes() {
    // A new case of a kind below needs nothing here; a new kind is one more line.
    static const std::vector<Route> table = {
        {"the bomb", &is<level6>, &episode_play::bomb, true, true},
        {"the phone call", &is<level7>, &episode_play::call, false},
        {"series one", &is<series_one::case_level>, &series_one_play::play, false},
        // Series two: the clock fails the case, no wrong move, the search completes it.
        {"the fingerprint search", &is<series_two::fingerprint_case>, &fingerprint_play::play, true, false, true},
        {"series two", &is<series_two::case_level>, &series_two_play::play, true, false, true},
    };
    return table;
}

// The result points into the static table, so it stays valid for the whole run and a CaseRecord
// can keep it. Null means that no row knows the layer.
const Route* route_for(const engine::Layer& case_layer) {
    for (const Route& r : routes())
        if (r.is(case_layer)) return &r;
    return nullptr;
}

namespace {

// Long enough for any scene change, slide-in or blink the front end runs.
constexpr double patience = 5.0;

std::string card_name(int card) { return "card " + std::to_string(card); }

// A catalogue entry may exist without a scene, so both are checked.
bool built(int card) {
    const cases::CaseEntry* e = cases::case_for_card(card);
    return e && e->scene;
}

// The bot reckons in design coordinates, while the shell's touch entries take view coordinates.
// The director's open view does the conversion, with the shared view when there is none.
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
    // The bot has a single finger: began, moved and ended must carry the same id to be one touch.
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

void Driver::frame() { shell::step_frame(static_cast<float>(frame_seconds)); }

// ------------------------------------------------------------ the bot's means

Bot::Bot(Driver& driver, Options options) : driver_(driver), options_(options) {}

// Only the centre counts, edges included, and a null node is off screen. Visibility is not looked
// at, which is why locked() asks for it separately.
bool Bot::on_screen(const engine::Node* node) {
    if (!node) return false;
    const engine::Point c = node->bounding_box().centre();
    return c.x >= 0 && c.x <= 1024 && c.y >= 0 && c.y <= 768;
}

// Keeps and logs only the first reason, since later failures merely follow from it. The result is
// false in every case, so a caller can return the call itself.
bool Bot::fail(const std::string& why) {
    if (error_.empty()) {
        error_ = why;
        engine::log("playthrough: %s (at %.2f s)", why.c_str(), now());
    }
    return false;
}

// Both halves of the touch go out with no frame stepped between them.
void Bot::tap_at(engine::Point design) {
    driver_.touch_began(design);
    driver_.touch_ended(design);
}

void Bot::drag(engine::Point from, engine::Point to) {
    constexpr int steps = 8;
    driver_.touch_began(from);
    for (int i = 1; i <= steps; ++i) {
        // Runs from 1/8 to 1, so the last move lands on the target: a drag from x 100 to 500 moves
        // to 150 first and to 500 last, with a frame after each move.
        const float t = static_cast<float>(i) / steps;
        driver_.touch_moved({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
        driver_.frame();
    }
    driver_.touch_ended(to);
}

// True says only that the touch was sent; callers check for its effect themselves.
bool Bot::tap(const engine::Node* node, const char* what) {
    if (!on_screen(node)) return fail(std::string(what) + " is not on the screen");
    tap_at(node->bounding_box().centre());
    return true;
}

bool Bot::wait_for(const std::function<bool()>& done, double limit, const std::string& what) {
    const double until = now() + limit;
    while (!done()) {
        // The condition is tested before the limit, so one that already holds costs no frame, and
        // one that comes true on the last frame still counts. An ended game stops the wait at
        // once, as no further frame could help.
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
    // The condition runs once per frame, so it compares the button's place with that of the frame
    // before. The far-off starting value keeps the first look from passing as rest, and a button
    // resting off screen does not count.
    if (!wait_for(
            [&] {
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
    if (card < 1 || card > levelselection::card_count()) return fail(card_name(card) + ": there is no such card");
    while (s->card_index != card) {
        const bool forward = s->card_index < card;
        const int before = s->card_index;
        if (!tap(forward ? s->next_arrow : s->previous_arrow, forward ? "the next arrow" : "the previous arrow"))
            return false;
        // The index has to change within the touch itself, before any frame. Without this check an
        // arrow that does nothing would keep the loop running for ever.
        if (s->card_index == before) return fail("a touch on an arrow did not turn the card");
    }
    // Cards count from 1, the sprite arrays from 0.
    engine::Sprite* shown = s->level_cards[card - 1];
    engine::Sprite* badge = s->lock_badges[card - 1];
    // The new card blinks for half a second, its badge with it: look once it has done.
    return wait_for([&] { return shown->running_action_count() == 0 && badge->running_action_count() == 0; },
                    patience, card_name(card) + " to stop blinking");
}

// False also when level selection is not on show or the card does not exist, so callers bring the
// card up with show_card first.
bool Bot::locked(int card) const {
    const levelselection* s = layer<levelselection>();
    if (!s || card < 1 || card > levelselection::card_count()) return false;
    const engine::Sprite* badge = s->lock_badges[card - 1];
    return badge->visible() && on_screen(badge);
}

bool Bot::open_card(int card) {
    if (!show_card(card)) return false;
    if (locked(card)) return fail(card_name(card) + " still shows its lock badge");
    if (!tap(layer<levelselection>()->level_cards[card - 1], card_name(card).c_str())) return false;
    return wait_for([&] { return layer<levelselection>() == nullptr; }, patience, card_name(card) + " to open its case");
}

bool Bot::knock_on_locked(int card) {
    if (!show_card(card)) return false;
    if (!locked(card)) return fail(card_name(card) + " shows no lock badge");
    levelselection* s = layer<levelselection>();
    if (!tap(s->level_cards[card - 1], card_name(card).c_str())) return false;
    // Two frames give a case that wrongly opens the time to replace the scene. The layer is then
    // compared by pointer, so even a fresh level selection counts as a change.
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

bool Bot::attempt(int card, const Route& route, Attempt a, Report& report) {
    // The outcome is the one this kind of attempt aims at, not one read from the game: it holds
    // because a play returns true only when it got through, and the record is stored only after
    // that.
    CaseRecord record{card, &route, a == Attempt::solve ? Outcome::solved : Outcome::failed, now(), 0};
    // Cleared before each attempt, so that an earlier attempt's banner cannot stand in for a
    // missing one.
    banner_at_ = -1;
    if (!route.play(*this, card, a)) return false;
    if (banner_at_ < 0) return fail("case " + std::to_string(card) + " ended without a banner");
    record.ended_at = banner_at_;
    report.cases.push_back(record);
    engine::log("playthrough: case %d %s at %.2f s", card, outcome_name(record.outcome), banner_at_);
    return true;
}

bool Bot::play_case(int card, Report& report) {
    if (!built(card)) return fail(card_name(card) + " opens no case: its scene is not built");
    // The first attempt opens the case, and its scene tells how to play it.
    if (!open_card(card)) return false;
    // open_card returns once level selection is gone, so the running scene's layer is now what the
    // card opened.
    engine::Scene* scene = engine::director().running_scene();
    const Route* found = scene && scene->layer() ? route_for(*scene->layer()) : nullptr;
    if (!found) return fail("case " + std::to_string(card) + " is of a kind the bot does not know how to play");
    const Route& route = *found;
    // The case is already open for the first attempt, and each later one opens the card again. A
    // play must therefore end on level selection, or the next open_card fails.
    bool opened = true;
    auto attempt_at = [&](Attempt a) {
        if (!opened && !open_card(card)) return false;
        opened = false;
        return attempt(card, route, a, report);
    };
    // By the route flags, the bomb runs innocent, time-out, wrong move, knocks, solve; series two
    // runs time-out, knocks, innocent, solve; the phone call and series one run innocent, knocks,
    // solve.
    if (options_.fail_first) {
        // Where the search alone completes the case, the innocent pick opens the
        // next card: the clock fails the case first, and the locks are knocked
        // on before the pick.
        const bool pick_opens = route.completes_on_search;
        const int last = progress::case_count();
        if (!pick_opens && !attempt_at(Attempt::innocent)) return false;
        if (route.clock_fails && !attempt_at(Attempt::time_out)) return false;
        if (route.wrong_move_fails && !attempt_at(Attempt::wrong_move)) return false;
        // A failed case opens nothing: the next card keeps its lock, and so does
        // every card after it. Knock on the next one, and on the next built one
        // (where a lock that let go would show as a case opening).
        if (card + 1 <= last && !knock_on_locked(card + 1)) return false;
        // Only the first built card past the next one is tried: for card 3, with 5 and 6 not
        // built, the knocks fall on 4 and 7.
        for (int later = card + 2; later <= last; ++later)
            if (built(later)) {
                if (!knock_on_locked(later)) return false;
                break;
            }
        if (pick_opens && !attempt_at(Attempt::innocent)) return false;
    }
    return attempt_at(Attempt::solve);
}

Report Bot::play() {
    Report report;
    const double start = now();
    const unsigned long first_frame = engine::director().frames();
    bool going = leave_title();
    const int only = options_.only_case;
    if (going && only != 0 && (only < 1 || only > progress::case_count()))
        going = fail("there is no case " + std::to_string(only) + " to play");
    // The first failure ends the run, and cases already recorded stay in the report. With
    // only_case set the other cards are passed over unplayed, so the chosen card must already be
    // unlocked.
    for (int card = 1; going && card <= progress::case_count(); ++card)
        if (only == 0 || card == only) going = play_case(card, report);
    // The result can be dropped, because a failure here has left its message in error_, which is
    // copied next.
    if (going) back_to_title();
    report.error = error_;
    // A length measured from the start of this run, whereas the times in the case records are
    // plain readings of now().
    report.game_seconds = now() - start;
    report.frames = engine::director().frames() - first_frame;
    return report;
}

}  // namespace playthrough
