#pragma once
// The playthrough bot: from the title of a freshly launched game it plays
// every case that exists, in the order the cards unlock, the way a player
// would. It touches each hidden object where the scene put it, takes the case
// screen's steps, picks the culprit and waits for the solved banner; then it
// goes back to level selection for the next card, and at the end to the title.
//
// Everything it touches it reads from the running layer's sprites at that
// moment (their boxes on screen), never from a copy of the layout.
//
// Each card opens only once the case before is solved, so the bot plays every
// case of the card table (cases/catalogue.h) in that order; it tells how to
// play each one from the kind of case its card opens (its skeleton, or the
// case's own episode). A card with no case, or a case of a kind the bot does
// not know, is a failure of the run.
//
//     engine::headless::Harness h;     // or a host's own services
//     shell::testing::relaunch();      // the title is running
//     playthrough::Driver driver;
//     playthrough::Report r = playthrough::Bot(driver).play();
//
// The bot drives the game through the hosts' entries (shell/native.h), so it
// runs the same in tests, benchmarks and the desktop host's scripted mode.

#include <functional>
#include <string>
#include <vector>

#include "cases/progress.h"
#include "engine/director.h"
#include "engine/geometry.h"
#include "engine/layer.h"
#include "engine/node.h"

namespace playthrough {

// What the bot does besides solving each case.
struct Options {
    // Each case is first failed on purpose (the innocent suspect picked, and,
    // where the case's clock can fail it, the clock let run out, and where it
    // has a wrong move of its own, that move made), then solved.
    // After the failures the bot touches the locked cards after the case (the
    // next one and the next built one) and checks that none opens.
    bool fail_first = false;
    // Spend the hints in stock, touching the object each one points at.
    bool spend_hints = false;
    // Let each case's countdown run out before searching (where running out
    // does not fail the case, it is then solved as usual).
    bool run_out_clock = false;
    // Play this case alone (1 to the case count; 0: every case). Its card must
    // be open at the launch: the cases before it solved, as a player's kept
    // progress has them.
    int only_case = 0;
};

// How the bot reaches the game: touches in the 1024 x 768 design frame
// (origin bottom left) and whole frames. The default goes through the hosts'
// entries; a host wraps it to trace, draw or take screenshots.
class Driver {
public:
    static constexpr double frame_seconds = 1.0 / 60.0;
    virtual ~Driver() = default;
    virtual void touch_began(engine::Point design);
    virtual void touch_moved(engine::Point design);
    virtual void touch_ended(engine::Point design);
    virtual void back();  // the Back key
    virtual void frame();
};

enum class Outcome {
    solved,    // the solved banner came up
    failed,    // the failed banner came up (the innocent suspect, the clock, a wrong move)
};
const char* outcome_name(Outcome o);

struct Route;

// One attempt at one case.
struct CaseRecord {
    int card = 0;
    const Route* route = nullptr;  // how the bot played it: its kind of case
    Outcome outcome = Outcome::solved;
    double opened_at = 0;  // game time the case scene started
    double ended_at = 0;   // game time its banner came up
};

struct Report {
    std::vector<CaseRecord> cases;  // in the order played
    std::string error;              // the first step that did not go as the game says; empty when all did
    double game_seconds = 0;        // of the whole run, from the title to the title
    unsigned long frames = 0;
    bool ok() const { return error.empty(); }
};

// Which attempt a case is given.
enum class Attempt {
    solve,     // the culprit
    innocent,  // the innocent suspect: the case fails
    time_out,  // the clock let run out where that fails the case
    wrong_move,  // the case's own wrong move where it has one (the bomb's red wire)
};

class Bot;

// How the bot plays one kind of case, on its running scene: one attempt,
// from the opened scene to its banner (then bot.banner_up()) and back to level
// selection (bot.leave_by(...)). False (with bot.fail(...)) if a step did not
// go as the game says.
using CasePlay = bool (*)(Bot& bot, int card, Attempt attempt);

// How the bot plays one kind of case: a series' skeleton, or a case with an
// episode of its own.
struct Route {
    const char* kind;                             // "series one", "the bomb", ...
    bool (*is)(const engine::Layer& case_layer);  // the running case is of this kind
    CasePlay play;
    bool clock_fails;  // its countdown fails the case when it runs out
    bool wrong_move_fails = false;  // it has a wrong move of its own that fails it
    // Its flag rises as soon as its objects are found, whatever the verdict
    // (series two): a failed pick opens the next card too.
    bool completes_on_search = false;
};
// Every kind of case the bot knows, the most particular first.
const std::vector<Route>& routes();
// The route for a case scene's layer: the first kind it is; null for none.
const Route* route_for(const engine::Layer& case_layer);

class Bot {
public:
    explicit Bot(Driver& driver, Options options = {});

    // The whole run, from the title of a freshly launched game back to the title.
    Report play();

    // --- the steps play() is made of (benchmarks stop halfway) ---
    // Title: waits for the Play button to come to rest on screen and touches it.
    bool leave_title();
    // Level selection: pages to `card` with the arrows and waits for its blink to end.
    bool show_card(int card);
    // Level selection: the card on show has its lock badge on.
    bool locked(int card) const;
    // Level selection: shows `card`, checks that it has no lock badge and
    // touches it; true once the case scene runs.
    bool open_card(int card);
    // Level selection: touches a card whose badge is on and checks that nothing opens.
    bool knock_on_locked(int card);
    // Level selection: the back button, back to the title.
    bool back_to_title();

    // --- what case plays are made of ---
    // The case's solved or failed banner has come up.
    void banner_up() { banner_at_ = now(); }
    // Touches the case's way back (its level button) and waits for level selection.
    bool leave_by(const engine::Node* button, const char* what);
    const Options& options() const { return options_; }
    Driver& driver() { return driver_; }
    // Touches the centre of a node's box; it must be on screen.
    bool tap(const engine::Node* node, const char* what);
    void tap_at(engine::Point design);
    // A finger put down at `from`, moved to `to` over a few frames, and lifted there.
    void drag(engine::Point from, engine::Point to);
    void frame() { driver_.frame(); }
    // Steps frames until `done` holds; false (and a failure naming `what`) after `limit` seconds.
    bool wait_for(const std::function<bool()>& done, double limit, const std::string& what);
    // Records the first failure; always false.
    bool fail(const std::string& why);
    const std::string& error() const { return error_; }
    double now() const { return engine::director().game_time(); }

    template <class T>
    T* layer() const {
        engine::Scene* s = engine::director().running_scene();
        return s ? dynamic_cast<T*>(s->layer()) : nullptr;
    }
    // The running scene as a case of the series skeleton C ("series-one",
    // "series-two") if it is the case behind `card`; else null and a failure.
    template <class C>
    C* running_case(int card, const char* series) {
        const std::string name = "case " + std::to_string(card);
        C* c = layer<C>();
        if (!c) {
            fail(name + ": the running scene is not a " + series + " case");
            return nullptr;
        }
        if (c->view().completion_flag != progress::completion_flag(card)) {
            fail(name + ": card " + std::to_string(card) + " opened another case");
            return nullptr;
        }
        return c;
    }
    // After the pick, in a case of skeleton C: the failed banner for the
    // innocent suspect; for the culprit the arrest button, touched, and the
    // solved banner. Each within `patience` game seconds.
    template <class C>
    bool await_outcome(C& c, bool culprit, double patience) {
        if (!culprit)
            return wait_for([&] { return on_screen(c.view().case_failed_banner); }, patience, "the failed banner");
        if (!wait_for([&] { return on_screen(c.view().arrest_button); }, patience, "the match and the arrest button"))
            return false;
        if (!tap(c.view().arrest_button, "the arrest button")) return false;
        return wait_for([&] { return on_screen(c.view().case_solved_banner); }, patience, "the solved banner");
    }

    // The node's box lies (at least its centre) inside the 1024 x 768 frame.
    static bool on_screen(const engine::Node* node);

private:
    bool play_case(int card, Report& report);
    // One attempt at the case `card` opened (its scene running).
    bool attempt(int card, const Route& route, Attempt a, Report& report);

    Driver& driver_;
    Options options_;
    std::string error_;
    double banner_at_ = -1;
};

}  // namespace playthrough
