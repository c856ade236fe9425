#pragma once
// The script of a scripted run: what happens at which game time.
//
//     # the title, then level selection
//     at 1.0 tap 418 348
//     at 2.0 drag 100 100 300 300
//     at 3.0 press 10 20
//     at 3.1 move 30 40
//     at 3.2 release 30 40
//     at 4.0 back
//     at 5.0 pause
//     at 6.0 resume
//     at 7.0 lose-context
//     at 8.0 end
//
// Places are in the 1024 x 768 design frame, origin bottom left. Times are
// seconds of the run's clock, which steps exactly 1/60 s a frame; an event at
// time T reaches the game after round(T * 60) frames, before the next one.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace desktop {

struct ScriptEvent {
    enum class Kind { tap, drag, press, move, release, back, pause, resume, lose_context, end };
    Kind kind;
    double time = 0;            // seconds
    float x = 0, y = 0;         // design frame: tap, press, move, release; drag's start
    float x1 = 0, y1 = 0;       // drag's end
    int line = 0;               // in the script file
};

struct Script {
    std::vector<ScriptEvent> events;  // in file order
};

struct ScriptError {
    int line = 0;
    std::string text;    // the line as written
    std::string reason;  // what is wrong with it
};

// The longest run a script may ask for, in seconds of game time.
constexpr double longest_run = 24 * 60 * 60;

// Reads a script; the first line it cannot read stops it.
struct ParseResult {
    Script script;
    std::optional<ScriptError> error;
};
ParseResult parse_script(const std::string& text);

// Reads one non-negative, finite time in seconds ("1.5"), up to longest_run;
// nothing if it is not one.
std::optional<double> parse_time(const std::string& text);
// Whether a text is one finite number.
bool is_number(const std::string& text);
// Why parse_time refuses a text: "is not a time in seconds", or that it is out
// of range.
std::string time_error(const std::string& text);

// The largest script file read.
constexpr std::size_t largest_script = 64 << 20;
// Reads a script file whole; false, with the reason, if it cannot (a folder,
// an unreadable or a too large file). A script that comes slowly or never (a
// FIFO, a terminal) is waited for with SIGINT and SIGTERM let through: once
// `stopped` says that one of them asked the program to stop, the read gives up.
bool read_script_file(const std::string& path, std::string& text, std::string& why, bool (*stopped)() = nullptr);

// Outside text quoted in a message: at most about `longest` characters, with
// control characters, quotes, backslashes and bytes beyond ASCII escaped (so
// nothing reaches the terminal raw), cut with "..." when longer.
std::string excerpt(std::string_view text, std::size_t longest = 60);
// A file's path in a message: in double quotes, escaped as excerpt() does,
// and cut when it is very long.
std::string quote_path(std::string_view path);

// The frame after which something at `seconds` happens: round(seconds * 60).
long frame_of(double seconds);

const char* kind_name(ScriptEvent::Kind kind);

}  // namespace desktop
