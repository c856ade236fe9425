/*
 * Reads the script of a scripted run from disk, turns its text into events, and supplies the
 * helpers that quote outside text in messages. read_script_file brings in the bytes and watches
 * for a stop signal while it waits; parse_script then works through them line by line, with the
 * verb table and parse_time, and gives back either the events or the first error. The command line
 * uses the same time parsing, so a time is judged alike in both places.
 */
#include "hosts/desktop/script.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "engine/log.h"
#include "hosts/desktop/waiting.h"

namespace desktop {
namespace {

struct Verb {
    const char* name;
    ScriptEvent::Kind kind;
    int numbers;  // how many coordinates follow it
};

// Searched by name when a line is parsed and by kind in kind_name. A new verb also needs its name
// in the "unknown event" message below and a case in the switch that builds the run's steps.
constexpr Verb verbs[] = {
    {"tap", ScriptEvent::Kind::tap, 2},
    {"drag", ScriptEvent::Kind::drag, 4},
    {"press", ScriptEvent::Kind::press, 2},
    {"move", ScriptEvent::Kind::move, 2},
    {"release", ScriptEvent::Kind::release, 2},
    {"back", ScriptEvent::Kind::back, 0},
    {"pause", ScriptEvent::Kind::pause, 0},
    {"resume", ScriptEvent::Kind::resume, 0},
    {"lose-context", ScriptEvent::Kind::lose_context, 0},
    {"end", ScriptEvent::Kind::end, 0},
};

std::optional<double> parse_number(const std::string& s) {
    // For an empty text strtod stops where it started, which is also the end, so without this it
    // would pass the check below as 0.
    if (s.empty()) return std::nullopt;
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    // The whole text must be used up, so "1.5s" fails; isfinite refuses "inf" and "nan", which
    // strtod reads as numbers.
    if (end != s.c_str() + s.size() || errno == ERANGE || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::string trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

}  // namespace

const char* kind_name(ScriptEvent::Kind kind) {
    for (const Verb& v : verbs)
        if (v.kind == kind) return v.name;
    return "?";
}

std::optional<double> parse_time(const std::string& text) {
    const auto v = parse_number(text);
    if (!v || *v < 0 || *v > longest_run) return std::nullopt;
    return v;
}

bool is_number(const std::string& text) { return parse_number(text).has_value(); }

std::string time_error(const std::string& text) {
    if (!is_number(text)) return "is not a time in seconds";
    if (parse_time(text)) return {};
    return "is out of range: a time runs from 0 to " + std::to_string(long(longest_run)) + " seconds";
}

bool read_script_file(const std::string& path, std::string& text, std::string& why, bool (*stopped)()) {
    // SIGINT and SIGTERM are held off but while waiting in ppoll, so one that
    // comes between the look at `stopped` and the wait still ends the wait.
    const StopSignalsHeld held;
    // Opened without waiting (a FIFO's open would wait for its writer), then
    // read as it comes.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    struct Close {
        int fd;
        ~Close() { close(fd); }
    } closing{fd};
    struct stat st {};
    // Opening a folder for reading succeeds, so it is caught here, with a plainer reason than a
    // failing read would give.
    if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        why = "it is a folder";
        return false;
    }
    text.clear();
    char buffer[65536];
    for (;;) {
        if (stopped && stopped()) {
            why = "stopped by a signal";
            return false;
        }
        // The wait comes before each read: on a FIFO that no writer has opened yet, read would
        // return 0, which the loop takes for the end of the file.
        pollfd ready{fd, POLLIN, 0};
        if (ppoll(&ready, 1, nullptr, held.waiting()) < 0) {
            if (errno == EINTR) continue;
            why = std::strerror(errno);
            return false;
        }
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n == 0) return true;
        if (n < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) continue;
            why = std::strerror(errno);
            return false;
        }
        if (text.size() + static_cast<std::size_t>(n) > largest_script) {
            why = "it is larger than " + std::to_string(largest_script >> 20) + " MB";
            return false;
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
}

std::string excerpt(std::string_view text, std::size_t longest) {
    std::string out;
    std::size_t used = 0;
    // The limit is looked at before a character is added, so an escape may run past it: with 59 of
    // 60 characters used, a newline still adds the four of "\x0A".
    for (; used < text.size() && out.size() < longest; ++used) {
        const unsigned char c = static_cast<unsigned char>(text[used]);
        if (c == '\\' || c == '"') out += {'\\', static_cast<char>(c)};
        else if (c == '\t') out += "\\t";
        else if (c < 0x20 || c >= 0x7f) out += engine::format("\\x%02X", c);
        else out += static_cast<char>(c);
    }
    if (used < text.size()) out += "... (" + std::to_string(text.size()) + " bytes in all)";
    return out;
}

std::string quote_path(std::string_view path) { return "\"" + excerpt(path, 200) + "\""; }

// 3.1 s gives frame 186, and 0.01 s (0.6 of a frame) gives frame 1.
long frame_of(double seconds) { return std::lround(seconds * 60.0); }

ParseResult parse_script(const std::string& text) {
    ParseResult result;
    std::istringstream in(text);
    std::string raw;
    int line_no = 0;
    while (std::getline(in, raw)) {
        ++line_no;
        // Reports the line from `raw`, its comment included, while the parse works on a copy cut
        // at '#'.
        auto fail = [&](std::string reason) {
            result.error = ScriptError{line_no, trim(raw), std::move(reason)};
        };
        std::string line = raw;
        if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string s; words >> s;) w.push_back(s);
        // Blank and comment lines are skipped but have been counted, so an error names the line by
        // its place in the file.
        if (w.empty()) continue;

        if (w[0] != "at") {
            fail("a line starts with \"at\" and a time");
            break;
        }
        if (w.size() < 3) {
            fail("expected \"at SECONDS WHAT ...\"");
            break;
        }
        const auto time = parse_time(w[1]);
        if (!time) {
            fail("\"" + excerpt(w[1], 20) + "\" " + time_error(w[1]));
            break;
        }
        const Verb* verb = nullptr;
        for (const Verb& v : verbs)
            if (w[2] == v.name) verb = &v;
        if (!verb) {
            fail("unknown event \"" + excerpt(w[2], 20) +
                 "\" (tap, drag, press, move, release, back, pause, resume, lose-context, end)");
            break;
        }
        // Three words come before the numbers: "at 1.0 tap 418 348" has 5 words, and 5 - 3 is the
        // 2 that tap takes.
        if (static_cast<int>(w.size()) - 3 != verb->numbers) {
            fail(std::string("\"") + verb->name + "\" takes " + std::to_string(verb->numbers) +
                 (verb->numbers == 2 ? " numbers: X Y" : verb->numbers == 4 ? " numbers: X0 Y0 X1 Y1" : " numbers"));
            break;
        }
        float n[4] = {0, 0, 0, 0};
        bool ok = true;
        for (int i = 0; i < verb->numbers; ++i) {
            const auto v = parse_number(w[3 + i]);
            if (!v || std::fabs(*v) > 1e7) {
                fail("\"" + excerpt(w[3 + i], 20) + "\" is not a coordinate");
                // The break leaves only the loop over the numbers; `ok` carries the failure out to
                // the loop over the lines.
                ok = false;
                break;
            }
            n[i] = static_cast<float>(*v);
        }
        if (!ok) break;
        ScriptEvent e{verb->kind, *time, n[0], n[1], n[2], n[3], line_no};
        result.script.events.push_back(e);
    }
    // Events read before the bad line are dropped, so no half script can run.
    if (result.error) result.script.events.clear();
    return result;
}

}  // namespace desktop
