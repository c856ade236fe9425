#pragma once
// The game's progress: one completion flag per case and the hint stock shared
// by the series-one cases. Plain process-wide ints: a new process starts with
// two hints, nothing solved and only case 1 open, and within a process only
// the cases change them. The shell keeps them across processes: it reads the
// record below when the game launches and writes it when they change.

#include <array>
#include <optional>
#include <string>
#include <string_view>

extern int hint;
extern int level1_complete;
extern int level2_complete;
extern int level3_complete;
extern int level4_complete;
extern int level5_complete;
extern int level6_complete;
extern int level7_complete;
extern int level8_complete;
extern int level9_complete;
extern int level10_complete;
extern int level11_complete;
extern int level12_complete;
extern int level13_complete;
extern int level14_complete;
extern int level15_complete;
extern int level16_complete;
extern int level17_complete;

namespace progress {

// The completion flag of case `level` (1 to case_count); null outside that range.
int* completion_flag(int level);
// Back to a new process's state (tests).
void reset();

// The cases of the game, each with its completion flag.
constexpr int case_count = 17;
constexpr int hints_at_start = 2;

// The progress as a value: `complete[k - 1]` is case k's flag.
struct State {
    int hint = hints_at_start;
    std::array<int, case_count> complete{};
    bool operator==(const State&) const = default;
};

// The globals as they stand, and set from a state.
State current();
void apply(const State& state);

// The record a person can read, one value a line, every line ending in '\n':
//
//     detective progress 1
//     hint 2
//     level1_complete 1
//     ...
//     level17_complete 0
//
// The first line names the format and its version; the flags come in case
// order, each 0 or 1.
std::string record(const State& state);

// A record read back: the state when it is one that a game of this version
// could have left, else why not (for the log). Refused: anything but the
// exact lines above (empty, cut short, another version, more after the end),
// a flag other than 0 or 1, a hint stock outside 0 to 2, and a case marked
// complete whose card could not have been open (the case before it is not).
struct Reading {
    std::optional<State> state;
    std::string problem;  // empty when `state` is set
};
Reading read_record(std::string_view text);

}  // namespace progress
