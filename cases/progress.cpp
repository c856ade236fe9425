/*
 * Keeps the player's progress, a hint count and one flag per case, and turns it into a text record
 * and back. current() and apply() copy between the live variables and a State; record() and
 * read_record() convert a State to and from text; merged() joins two States. Reading only builds a
 * State or gives a reason for refusal, so live progress is untouched until apply() is called.
 */
#include "cases/progress.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

int hint = 2;

namespace progress {
namespace {

// Case k's flag at [k - 1], one for each case of the game.
std::vector<int>& flags() {
    // Built at the first call, when the case count is asked for, and never resized afterwards, so
    // the pointers completion_flag() hands out stay valid.
    static std::vector<int> table(static_cast<std::size_t>(case_count()), 0);
    return table;
}

}  // namespace

int* completion_flag(int level) {
    std::vector<int>& table = flags();
    if (level < 1 || level > static_cast<int>(table.size())) return nullptr;
    return &table[static_cast<std::size_t>(level) - 1];
}

// A reference cannot say "no such case" as the null from completion_flag() does, so a wrong number
// ends the program here.
int& level_complete(int level) {
    int* flag = completion_flag(level);
    if (!flag) {
        std::fprintf(stderr, "progress: there is no case %d (the game has %d)\n", level, case_count());
        std::abort();
    }
    return *flag;
}

void reset() { apply(State{}); }

State current() {
    State s;
    s.hint = hint;
    for (int k = 1; k <= case_count(); ++k) s.complete[static_cast<std::size_t>(k) - 1] = *completion_flag(k);
    return s;
}

// Cases beyond the end of `state.complete` are set to 0, so a shorter State leaves no old flag
// standing. The `others` lines have no live variable and are not kept here.
void apply(const State& state) {
    hint = state.hint;
    for (int k = 1; k <= case_count(); ++k)
        *completion_flag(k) =
            k <= static_cast<int>(state.complete.size()) ? state.complete[static_cast<std::size_t>(k) - 1] : 0;
}

namespace {

constexpr std::string_view format_name = "detective progress";
constexpr int version = 1;
constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";

std::string flag_name(int level) { return "level" + std::to_string(level) + "_complete"; }

// Counting '\r' as blank lets trimmed() strip the end of lines that close with "\r\n".
bool blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// A line split at its first run of spaces: the key and what follows it.
struct KeyValue {
    std::string_view key, value;
};
KeyValue split(std::string_view line) {
    std::size_t end = 0;
    while (end < line.size() && !blank(line[end])) ++end;
    return {line.substr(0, end), trimmed(line.substr(end))};
}

// A whole number, optionally negative; so large a one reads as 1000000.
std::optional<long> number(std::string_view s) {
    const bool negative = !s.empty() && s.front() == '-';
    if (negative) s.remove_prefix(1);
    // This also refuses a lone "-", whose sign has just been removed.
    if (s.empty()) return std::nullopt;
    long n = 0;
    for (const char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        // Once the limit is reached, further digits are still checked but no longer added, so a
        // long run of them cannot overflow.
        if (n < 1000000) n = n * 10 + (c - '0');
    }
    return negative ? -n : n;
}

// The case whose flag `key` names ("level7_complete": 7), 1 to `cases`; else 0.
int case_of(std::string_view key, int cases) {
    constexpr std::string_view head = "level", tail = "_complete";
    // The length test leaves at least one character between head and tail, which digits.front()
    // below relies on: "level_complete" is turned away here.
    if (key.size() <= head.size() + tail.size() || !key.starts_with(head) || !key.ends_with(tail)) return 0;
    const std::string_view digits = key.substr(head.size(), key.size() - head.size() - tail.size());
    // Refusing a leading zero gives each flag a single spelling, so "level07_complete" is not
    // taken for case 7.
    if (digits.front() == '0' || digits.size() > 4) return 0;
    const auto n = number(digits);
    return n && *n >= 1 && *n <= cases ? static_cast<int>(*n) : 0;
}

Reading refused(std::string problem) { return {std::nullopt, std::move(problem)}; }

}  // namespace

std::string record(const State& state) {
    std::string out = std::string(format_name) + " " + std::to_string(version) + "\n";
    out += "hint " + std::to_string(state.hint) + "\n";
    for (std::size_t k = 1; k <= state.complete.size(); ++k)
        out += flag_name(static_cast<int>(k)) + " " + std::to_string(state.complete[k - 1]) + "\n";
    for (const OtherLine& o : state.others) out += o.line + "\n";
    return out;
}

// The result takes the lower hint count and the higher flag, so merging neither gives back spent
// hints nor loses a solved case: hints 2 and 0 give 0, flags 1 and 0 give 1. Where both sides hold
// an unknown key, the stored line is kept.
State merged(const State& stored, const State& mine) {
    State out = mine;
    out.hint = std::min(stored.hint, mine.hint);
    for (std::size_t k = 0; k < out.complete.size() && k < stored.complete.size(); ++k)
        out.complete[k] = std::max(stored.complete[k], mine.complete[k]);
    out.others = stored.others;
    for (const OtherLine& o : mine.others) {
        const bool known = std::any_of(stored.others.begin(), stored.others.end(),
                                       [&](const OtherLine& s) { return s.key == o.key; });
        if (!known) out.others.push_back(o);
    }
    return out;
}

Reading read_record(std::string_view text, int cases) {
    if (text.size() > largest_record) return refused("it is longer than a record can be");
    if (text.starts_with(byte_order_mark)) text.remove_prefix(byte_order_mark.size());
    while (!text.empty() && text.back() == '\0') text.remove_suffix(1);

    State state;
    state.complete.assign(static_cast<std::size_t>(cases), 0);
    bool named = false;  // the format line was read
    std::vector<int> seen_at(static_cast<std::size_t>(cases) + 1, 0);  // the line each known key was on; [0]: hint
    int line_number = 0;
    while (!text.empty()) {
        // Without a newline find() gives npos, and the minimum turns that into the rest of the
        // text, so a last line need not be ended.
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = trimmed(text.substr(0, end));
        text.remove_prefix(std::min(end + 1, text.size()));
        ++line_number;
        if (line.empty()) continue;
        const std::string at = "line " + std::to_string(line_number);

        if (!named) {
            const KeyValue first = split(line);
            const KeyValue second = split(first.value);
            const KeyValue third = split(second.value);
            if (first.key != "detective" || second.key != "progress" || !third.value.empty())
                return refused("it is not a progress record");
            const auto v = number(third.key);
            if (!v || *v < 0) return refused("it is not a progress record");
            // A later version is told apart by later_version, so the caller can distinguish it
            // from a damaged record.
            if (*v > version) {
                Reading r = refused("it is of version " + std::to_string(*v) + ", written by a later game; this "
                                    "game reads version " + std::to_string(version));
                r.later_version = true;
                return r;
            }
            if (*v != version)
                return refused("it is of version " + std::to_string(*v) + "; this game reads version " +
                               std::to_string(version));
            named = true;
            continue;
        }

        const KeyValue kv = split(line);
        if (kv.value.empty()) return refused(at + " is not \"key value\"");
        const int level = kv.key == "hint" ? 0 : case_of(kv.key, cases);
        // Level 0 stands both for the hint key and for an unknown one, hence the second look at
        // the key. Unknown lines are kept whole for record() to write back; with 17 cases,
        // "level18_complete 1" is among them.
        if (level == 0 && kv.key != "hint") {
            state.others.push_back({std::string(kv.key), std::string(line)});
            continue;
        }
        // Line numbers start at 1, so 0 means the key has not been seen yet, and the earlier line
        // can be named in the refusal.
        int& seen = seen_at[static_cast<std::size_t>(level)];
        if (seen != 0)
            return refused(std::string(kv.key) + " is given twice, in line " + std::to_string(seen) + " and " + at);
        seen = line_number;
        if (level == 0) {
            const auto hints = number(kv.value);
            if (!hints) return refused(at + ": the hints left are not a whole number");
            if (*hints < 0) return refused("it has " + std::to_string(*hints) + " hints; there are at least 0");
            // A larger count is lowered to the starting stock rather than refused.
            state.hint = static_cast<int>(std::min<long>(*hints, hints_at_start));
        } else if (kv.value == "0" || kv.value == "1") {
            state.complete[static_cast<std::size_t>(level) - 1] = kv.value == "1" ? 1 : 0;
        } else {
            return refused(std::string(kv.key) + " is neither 0 nor 1");
        }
    }
    if (!named) return refused("it is empty");
    // Cases open in order, so the set flags must form an unbroken run from case 1: 1, 1, 0 passes,
    // while 1, 0, 1 is refused at case 3. This waits until all lines are read, because they may
    // come in any order and a missing flag counts as 0.
    for (int k = 2; k <= cases; ++k) {
        if (state.complete[static_cast<std::size_t>(k) - 1] == 1 && state.complete[static_cast<std::size_t>(k) - 2] == 0)
            return refused(flag_name(k) + " is set, but " + flag_name(k - 1) + " is not: case " + std::to_string(k) +
                           " could not have been opened");
    }
    return {state, {}};
}

}  // namespace progress
