#pragma once
// The seeded monkey: from the title, a stream of random events over every
// scene of the game, through the hosts' own entries, on the virtual clock.
// After every event it checks what must always hold. One seed always gives
// the same run, so a broken rule replays from its seed and event index.
//
// The events, by weight (in a case the Back key is rarer, see Mix):
//   40 taps, in and outside the frame, the finger resting 0 to 8 frames; half
//      of them aimed at a sprite or label on show, and half of those at what
//      the scene wants touched next (scenes.h: the unfound objects, the case
//      screen's sprite of the stage; on level selection the way to the open
//      case completed least so far, then visited least); in a hurried scene
//      seven in eight are aimed and six in seven of those at its targets
//   20 drags of 1 to 60 frames (where the scene has spots to let go on, such
//      as the bomb's cut zones, three in four end there), 5 two-finger touch
//      sets, 10 Back keys,
//   10 pause/resume pairs (the host's first frame after resume is long),
//    5 lost GL contexts (a second native init),
//   10 clock jumps: none, one frame or 10 s in 1/60 s frames.
// When the game ends itself (the Back key on the title) the next event
// starts a new process: fresh progress, a relaunch. Cases that are not built
// yet count as solved in every new process, so the cards behind them open;
// and each process starts at the built case completed least so far in the
// run (ties drawn by lot), the cases before it solved, so that every case of
// the chain gets played to its end.
//
// The rules after every event:
//   - the running scene is one of the game's (scenes.h);
//   - the scene's own rules (level selection: card_index 1 to the last card,
//     the previous arrow on show exactly above card 1 and the next one below
//     the last card);
//   - a case's stage and found states only move forward within one visit;
//   - every completion flag is 0 or 1 and only rises;
//   - hint is 0 to 2 and only falls;
//   - no case is completed after its failed banner: once a case has shown it,
//     no flag rises and no "charstboost" is sent in that visit;
//   - no looping sound outlives its case: every loop that sounds is the one
//     the running case started in this visit (none outside a case);
//   - the frame, drawn into a draw list after the event, is well formed
//     (so the drawing code runs under the same play, sanitizers included).

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace monkey {

// Relative weights of the kinds of event.
struct Mix {
    int taps = 40;
    int drags = 20;
    int two_finger = 5;
    int back = 10;
    // A case visit needs about 15 s of game time and nine touches in order;
    // at 10 % the Back key would end nearly every visit within ten events.
    int back_in_a_case = 1;
    // Paging to the last cards takes an arrow touch a case in a row: at
    // 10 % the Back key would leave level selection long before.
    int back_on_selection = 3;
    int pause_resume = 10;
    int context_loss = 5;
    int clock = 10;
};

struct Options {
    std::uint64_t seed = 1;
    long long events = 10000;
    Mix mix;
    std::ostream* progress = nullptr;  // a line now and then; null for none
    // Runs after each event, before the rules are checked (tests plant faults here).
    std::function<void(long long event)> after_event;
};

struct Finding {
    long long event = 0;  // index of the event after which the rule was broken (from 0)
    std::string rule;
    std::vector<std::string> last_events;  // up to 20, oldest first, the breaking one last
};

struct Report {
    std::uint64_t seed = 0;
    long long events = 0;  // events run (all of them unless a rule broke)
    double game_seconds = 0;
    std::set<std::string> scenes_entered;
    std::map<int, int> cases_completed;     // case number -> times its flag rose
    std::map<std::string, long long> kinds;  // events by kind
    std::set<std::string> log_shapes;       // distinct log lines, digits as '#'
    std::optional<Finding> finding;
};

Report run(const Options& options);

// The report as text: the figures, and for a finding the seed, the event index,
// the last events and the command that replays it.
std::string describe(const Report& report);

}  // namespace monkey
