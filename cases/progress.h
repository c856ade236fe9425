#pragma once
// The game's progress: one completion flag per case, in one table, and the
// hint stock shared by the series-one cases. Plain process-wide ints: a new
// process starts with two hints, nothing solved and only case 1 open, and
// within a process only the cases change them. The shell keeps them across
// processes: it reads the record below when the game launches and writes it
// when they change.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

extern int hint;

namespace progress {

// How many cases the game has, each with its completion flag: as many as its
// card table lists (cases/catalogue.h, the one place they are counted).
int case_count();

// The completion flag of case `level` (1 to case_count()); null outside that
// range. The flags are one table, made at the first use.
int* completion_flag(int level);
// The same flag as the design names it (`level3_complete` is
// level_complete(3)); `level` must be 1 to case_count().
int& level_complete(int level);
// Back to a new process's state (tests).
void reset();

constexpr int hints_at_start = 2;

// A line of a record that this game does not know (a later game's, say):
// kept as it was read and written back unchanged.
struct OtherLine {
    std::string key;   // its first word
    std::string line;  // the whole line, without the spaces around it
    bool operator==(const OtherLine&) const = default;
};

// The progress as a value: `complete[k - 1]` is case k's flag. A state read
// from a record has one flag for every case of the game that read it.
struct State {
    int hint = hints_at_start;
    std::vector<int> complete = std::vector<int>(static_cast<std::size_t>(case_count()), 0);
    std::vector<OtherLine> others;
    bool operator==(const State&) const = default;
};

// The globals as they stand (no other lines), and set from a state.
State current();
void apply(const State& state);

// The record a person can read, one `key value` a line:
//
//     detective progress 1
//     hint 2
//     level1_complete 1
//     ...
//     level17_complete 0    (one line for each case of the game)
//
// then the other lines it was read with, as they were. The first line names
// the format and its version.
std::string record(const State& state);

// Two records of one player made one, as two windows on one record store
// it: a case complete in either is complete, the hint stock is the lower,
// and the other lines are those of `stored` and then those of `mine` whose
// key `stored` has not.
State merged(const State& stored, const State& mine);

// The longest text that can be a record.
constexpr std::size_t largest_record = 64 * 1024;

// A record read back as a person reads it: a byte-order mark at its start,
// CRLF line ends, blank lines, spaces around a line or between its key and
// value, and NULs at its end are all taken; lines may come in any order; a
// line of a key this game does not know is kept (`others`); a case of the
// game (`cases` of them) that the record does not name is not complete; a
// hint stock above what a game gives is taken as the most it gives.
//
// Refused, with the reason for the log: not a record of this format at all,
// a line that is not `key value`, a key given twice, a flag other than 0 or
// 1, a hint stock that is not a whole number of at least 0, a case complete
// whose card could not have been open (the case before it is not), and a text
// longer than `largest_record`. A record of a later version (one this game
// cannot know how to read) is refused with `later_version` set: it is to be
// left as it is, not treated as damaged.
struct Reading {
    std::optional<State> state;
    std::string problem;  // empty when `state` is set
    bool later_version = false;
};
Reading read_record(std::string_view text, int cases = case_count());

}  // namespace progress
