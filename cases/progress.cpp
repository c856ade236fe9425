/*
 * Holds the process-wide hint stock and completion flags, and turns them into text and back.
 * current() and apply() move values between the globals and a State, record() writes a State as
 * lines, and read_record() parses strictly and returns a State or a reason without touching the
 * globals. A caller restoring progress therefore has to pass the state it gets to apply().
 */
#include "cases/progress.h"

// Has to equal hints_at_start, or reset() would not restore the value a new process starts with.
int hint = 2;
int level1_complete = 0;
int level2_complete = 0;
int level3_complete = 0;
int level4_complete = 0;
int level5_complete = 0;
int level6_complete = 0;
int level7_complete = 0;
int level8_complete = 0;
int level9_complete = 0;
int level10_complete = 0;
int level11_complete = 0;
int level12_complete = 0;
int level13_complete = 0;
int level14_complete = 0;
int level15_complete = 0;
int level16_complete = 0;
int level17_complete = 0;

namespace progress {

int* completion_flag(int level) {
    // Entry k - 1 must be case k's flag: current() and apply() number the cases by this order, and
    // the assertion below checks only the length.
    static int* const flags[] = {&level1_complete,  &level2_complete,  &level3_complete,  &level4_complete,
                                 &level5_complete,  &level6_complete,  &level7_complete,  &level8_complete,
                                 &level9_complete,  &level10_complete, &level11_complete, &level12_complete,
                                 &level13_complete, &level14_complete, &level15_complete, &level16_complete,
                                 &level17_complete};
    static_assert(sizeof flags / sizeof flags[0] == case_count);
    if (level < 1 || level > case_count) return nullptr;
    return flags[level - 1];
}

void reset() { apply(State{}); }

State current() {
    State s;
    s.hint = hint;
    for (int k = 1; k <= case_count; ++k) s.complete[k - 1] = *completion_flag(k);
    return s;
}

// Copies without checking; the range and order rules are enforced in read_record().
void apply(const State& state) {
    hint = state.hint;
    for (int k = 1; k <= case_count; ++k) *completion_flag(k) = state.complete[k - 1];
}

namespace {

constexpr std::string_view format_line = "detective progress ";
constexpr int version = 1;

std::string flag_name(int level) { return "level" + std::to_string(level) + "_complete"; }

// A whole number as the record writes one: at most six digits, no leading
// zero, an optional '-' (not before 0); nothing if `s` is anything else. So a
// record that reads is exactly the text record() makes of what it read.
std::optional<int> number(std::string_view s) {
    bool negative = false;
    if (!s.empty() && s.front() == '-') {
        negative = true;
        s.remove_prefix(1);
    }
    // The six-digit limit keeps n at 999999 or less, so the loop below cannot overflow an int. "0"
    // passes; "", "-", "-0" and "007" are refused.
    if (s.empty() || s.size() > 6 || (s.front() == '0' && (s.size() > 1 || negative))) return std::nullopt;
    int n = 0;
    for (const char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    return negative ? -n : n;
}

// Splits the record into its lines; each must end in '\n'.
class Lines {
public:
    explicit Lines(std::string_view text) : text_(text) {}
    // The next whole line, without its '\n'; nothing when the text ends first.
    std::optional<std::string_view> next() {
        // A last line with no '\n' counts as cut short, and then neither the text nor the line
        // number moves on.
        const std::size_t end = text_.find('\n');
        if (end == std::string_view::npos) return std::nullopt;
        std::string_view line = text_.substr(0, end);
        text_.remove_prefix(end + 1);
        ++number_;
        return line;
    }
    bool at_end() const { return text_.empty(); }
    int number() const { return number_; }

private:
    std::string_view text_;
    int number_ = 0;
};

Reading refused(std::string problem) { return {std::nullopt, std::move(problem)}; }

// "NAME VALUE" with this name: the value's text, or nothing.
std::optional<std::string_view> value_of(std::string_view line, std::string_view name) {
    // The length test comes first so that the character after the name exists, and it also demands
    // at least one character of value. The space test keeps a longer name with the same beginning
    // from matching.
    if (line.size() <= name.size() + 1 || line.substr(0, name.size()) != name || line[name.size()] != ' ')
        return std::nullopt;
    return line.substr(name.size() + 1);
}

}  // namespace

std::string record(const State& state) {
    std::string out = std::string(format_line) + std::to_string(version) + "\n";
    out += "hint " + std::to_string(state.hint) + "\n";
    for (int k = 1; k <= case_count; ++k) out += flag_name(k) + " " + std::to_string(state.complete[k - 1]) + "\n";
    return out;
}

Reading read_record(std::string_view text) {
    if (text.empty()) return refused("it is empty");
    Lines lines(text);
    const auto first = lines.next();
    if (!first) return refused("it is cut short in line 1");
    if (first->substr(0, format_line.size()) != format_line) return refused("it is not a progress record");
    const std::string_view v = first->substr(format_line.size());
    // A malformed version is taken as a foreign text, a well-formed other number as another
    // version: "x" gives the first message, "2" the second.
    if (const auto n = number(v); !n || *n < 0) return refused("it is not a progress record");
    else if (*n != version)
        return refused("it is of version " + std::string(v) + "; this game reads version " + std::to_string(version));

    State state;
    const auto hint_line = lines.next();
    if (!hint_line) return refused("it is cut short in line 2");
    const auto hint_text = value_of(*hint_line, "hint");
    const auto hints = hint_text ? number(*hint_text) : std::nullopt;
    if (!hints) return refused("line 2 is not \"hint N\"");
    if (*hints < 0 || *hints > hints_at_start)
        return refused("it has " + std::to_string(*hints) + " hints; there are 0 to " +
                       std::to_string(hints_at_start));
    state.hint = *hints;

    for (int k = 1; k <= case_count; ++k) {
        const auto line = lines.next();
        const int at = lines.number() + (line ? 0 : 1);
        if (!line) return refused("it is cut short in line " + std::to_string(at));
        const std::string name = flag_name(k);
        const auto value = value_of(*line, name);
        if (!value) return refused("line " + std::to_string(at) + " is not \"" + name + " 0\" or \"" + name + " 1\"");
        if (*value != "0" && *value != "1")
            return refused(name + " is neither 0 nor 1");
        state.complete[k - 1] = *value == "1" ? 1 : 0;
        // Checking each case against the one before leaves only records of ones followed by zeros:
        // 1, 1, 0 passes and 1, 0, 1 is refused at case 3.
        if (k > 1 && state.complete[k - 1] == 1 && state.complete[k - 2] == 0)
            return refused(name + " is set, but " + flag_name(k - 1) + " is not: case " + std::to_string(k) +
                           " could not have been opened");
    }
    // A full record has 19 lines: the format, the hints and 17 flags.
    if (!lines.at_end()) return refused("there is more after line " + std::to_string(lines.number()));
    return {state, {}};
}

}  // namespace progress
