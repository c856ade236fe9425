/*
 * Turns the words of the command line into an Options value, or into one message saying why they
 * cannot be used. parse_options walks argv once, filling the fields as it goes and stopping at the
 * first error; the rules about which options go together wait until the walk is over, since the
 * order of the words is free. Nothing is opened or checked on disk here. When an error is set, the
 * options hold what was read up to that point, so a caller has to look at the error first.
 */
#include "hosts/desktop/options.h"

#include <cstdlib>

#include "hosts/desktop/script.h"

namespace desktop {
namespace {

// Reads "800x600" into w = 800 and h = 600. The two outputs are written together at the very end,
// so a refused text leaves the caller's defaults as they were. An 'x' with nothing before or after
// it is refused before any number is read.
bool parse_size(const std::string& s, int& w, int& h) {
    const auto x = s.find('x');
    if (x == std::string::npos || x == 0 || x + 1 >= s.size()) return false;
    char* end = nullptr;
    const long a = std::strtol(s.c_str(), &end, 10);
    // The first number has to end exactly at the 'x': "8a0x600" stops at the 'a' and is refused.
    // Base 10 matters too, as "0x10" is then read as 0 by 10 and fails the range check, not taken
    // as a hexadecimal number.
    if (end != s.c_str() + x) return false;
    const long b = std::strtol(s.c_str() + x + 1, &end, 10);
    // The second number has to reach the end of the text, so "800x600x2" and "800x600px" are
    // refused.
    if (*end != '\0') return false;
    // The range is checked while the values are still long: strtol answers an overflow with the
    // largest or smallest long, which falls outside 1 to largest_side, so the narrowing to int
    // below cannot lose anything.
    if (a < 1 || b < 1 || a > largest_side || b > largest_side) return false;
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}

}  // namespace

// The text is a raw string, printed with its line breaks and spaces as they stand here. The lines
// for --save and --fresh come from save_usage(), next to the code that parses them; wrapping that
// in std::string is what lets the pieces be joined with +, which two plain char pointers do not
// allow.
std::string usage() {
    return R"(usage:
  detective [--size WxH] [--stretch] [--mute] [--trace FILE] [--save FILE] [--fresh]
      Plays the game in a window (1024x768 unless told; resizable, the game
      kept at its shape, with bars beside it or above and below where the
      window is wider or taller). The mouse is a finger; Esc, Backspace and
      the AC Back key are the Back key; M turns the music and the sound
      effects off and on again. Playing: click the hidden objects the bottom
      panel shows; click the HINT label for a hint; then click the evidence or
      the tool, the suspect whose clue matches the evidence (case 7: then
      CALL), then ARREST.
      Case 3 opens on the flashlight button; in case 6 drag the cutter onto a
      wire (blue and green defuse, red explodes). Series one's clock counts
      down and fails nothing; series two's two minutes pass in 36 s and fail
      the case at zero.

  detective --headless [--script FILE] [--shot SECONDS:FILE.png ...]
            [--trace FILE] [--until SECONDS] [--lose-context-at SECONDS]
            [--size WxH] [--save FILE [--fresh]]
      Plays the game with no window, on an offscreen OpenGL ES context and a
      virtual clock of exactly 1/60 s a frame. The run ends after the last
      event or screenshot, or at --until.

  detective --demo DIR
      The built-in demo: a short scripted run (the title, level selection, a
      case) whose screenshots go to DIR.

  detective --headless --bot[=fail,hints,clock,case:N] [--trace FILE] [--shot ...] [--size WxH]
      The playthrough bot plays every built case in unlock order, offscreen on
      the virtual clock: fail fails each case once first (--bot --help says
      how), hints spends the hints, clock lets the countdown run out, case:N
      plays case N alone.

options:
  --script FILE        What the player does, one event a line ('#' starts a comment):
                         at 1.0 tap X Y               touch and let go at (X, Y)
                         at 2.0 drag X0 Y0 X1 Y1      press, move over 10 frames, release
                         at 3.0 press X Y             a finger down ...
                         at 3.1 move X Y              ... moved ...
                         at 3.2 release X Y           ... and up
                         at 4.0 back                  the Back key
                         at 5.0 pause                 the app goes to the background
                         at 6.0 resume                and comes back
                         at 7.0 lose-context          the GL context is lost and made anew
                         at 8.0 end                   the run stops here
                       Places are in the 1024x768 design frame, origin bottom left.
                       A line that cannot be read stops everything before the run.
  --shot SECONDS:FILE  A PNG screenshot of the frame on show at that time (repeatable).
  --trace FILE         One line per event with its time: touches sent, sounds and
                       music, activity commands, log lines, scenes started.
  --until SECONDS      Run to this time even when the script ends sooner.
  --lose-context-at SECONDS
                       Lose the GL context then and make a new one, as the
                       script line "at SECONDS lose-context" (repeatable).
  --size WxH           The window or offscreen frame in pixels (default 1024x768);
                       a scripted run's frame is stretched over it.
  --stretch            The window's game stretched over it, each axis on its own,
                       with no bars (the shape not kept).
  --mute               Starts with the music and sound effects off (M in the window
                       turns them on).
  --assets DIR         Where the pictures, sounds, particle files and font are
                       (default: the content folder of the build).
  --verbose            The game's debug log and its activity commands on stderr
                       too (they are always in the trace). Without it stderr
                       has only errors, warnings and where files went.
)" + std::string(save_usage()) +
           R"(  --first-frame-exit   Print the time from start to the first frame drawn, then exit.
  --help               This text.

exit status: 0 done; 1 no display (run it --headless); 2 a bad command line or
script (two outputs in one file, a screenshot after the script's end among
them); 3 no OpenGL ES context; 4 a screenshot, the trace or the --save file
could not be written (or the game ended before a screenshot's time); 5 the
bot did not get through; 6 none of the game's content could be loaded; 130
and 143 stopped by SIGINT (Ctrl-C) and SIGTERM (kill, timeout), also while
the script is being read or an output waits for a FIFO's reader.
)";
}

OptionsResult parse_options(int argc, const char* const* argv) {
    OptionsResult r;
    Options& o = r.options;
    // Steps i onto the word after the option and returns it; the loop's own ++i then moves past
    // it. The word is taken as it is, even when it begins with dashes. When argv has run out it
    // sets the error and returns null, so each caller stores a value only inside its if.
    auto value = [&](int& i, const std::string& flag) -> const char* {
        if (i + 1 >= argc) {
            r.error = flag + " needs a value";
            return nullptr;
        }
        return argv[++i];
    };
    // Starts at 1 because argv[0] is the program's name. The test on the error ends the walk after
    // the first bad option, which also covers the continue after parse_save_option: that function
    // may take an option and set an error at once. A plain setting given twice keeps its last
    // value, while --shot and --lose-context-at add to their lists.
    for (int i = 1; i < argc && r.error.empty(); ++i) {
        const std::string a = argv[i];
        // --help is noted and the walk goes on, so a bad option after it still sets an error.
        if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--headless") o.headless = true;
        else if (a == "--first-frame-exit") o.first_frame_exit = true;
        else if (a == "--verbose") o.verbose = true;
        else if (a == "--stretch") o.stretch = true;
        else if (a == "--mute") o.mute = true;
        else if (parse_save_option(i, argc, argv, o.save, r.error)) continue;
        else if (a == "--assets") {
            if (const char* v = value(i, a)) o.assets_dir = v;
        } else if (a == "--script") {
            if (const char* v = value(i, a)) o.script_path = v;
        } else if (a == "--trace") {
            if (const char* v = value(i, a)) o.trace_path = v;
        } else if (a == "--demo") {
            if (const char* v = value(i, a)) o.demo_dir = v;
        } else if (a == "--until") {
            if (const char* v = value(i, a)) {
                // An empty optional means the text was no usable time; time_error then supplies
                // the reason for the message.
                o.until = parse_time(v);
                if (!o.until) r.error = "--until " + excerpt(v) + ": " + excerpt(v) + " " + time_error(v);
            }
        } else if (a == "--lose-context-at") {
            if (const char* v = value(i, a)) {
                const auto t = parse_time(v);
                if (!t) r.error = "--lose-context-at " + excerpt(v) + ": " + excerpt(v) + " " + time_error(v);
                else o.lose_context_at.push_back(*t);
            }
        } else if (a == "--size") {
            if (const char* v = value(i, a)) {
                // Records that a size was asked for, which the numbers cannot tell: --size
                // 1024x768 leaves the same width and height as the defaults.
                o.size_given = true;
                if (!parse_size(v, o.width, o.height))
                    r.error =
                        "--size " + excerpt(v) + ": expected WIDTHxHEIGHT, each 1 to " + std::to_string(largest_side);
            }
        } else if (a == "--shot") {
            if (const char* v = value(i, a)) {
                const std::string s = v;
                // The first colon divides time from path, so the path may hold more of them:
                // "2.5:out:a.png" gives the time "2.5" and the path "out:a.png".
                const auto colon = s.find(':');
                const std::string time = colon == std::string::npos ? "" : s.substr(0, colon);
                const auto t = parse_time(time);
                // Two kinds of mistake get two messages. A missing colon, an empty path ("2.5:")
                // or a time that is no number gets the expected form; a number that parse_time
                // refuses gets the reason from time_error. The test for a missing colon comes
                // first because colon + 1 would wrap round to 0 with npos.
                if (colon == std::string::npos || colon + 1 >= s.size() || (!t && !is_number(time)))
                    r.error = "--shot " + excerpt(s) + ": expected SECONDS:FILE.png";
                else if (!t) r.error = "--shot " + excerpt(s) + ": " + excerpt(time) + " " + time_error(time);
                else o.shots.push_back({*t, s.substr(colon + 1)});
            }
        } else {
            r.error = "unknown option " + excerpt(a) + " (see --help)";
        }
    }
    // The error is tested again so that these rules do not replace a message from the walk.
    if (r.error.empty() && !o.demo_dir.empty() && (!o.script_path.empty() || !o.shots.empty()))
        r.error = "--demo runs its own script; it takes no --script or --shot";
    // A demo folder lifts this rule, so --demo takes --until and --lose-context-at without
    // --headless. o.until is tested for holding a value, not for being other than zero.
    if (r.error.empty() && !o.headless && o.demo_dir.empty() &&
        (!o.script_path.empty() || !o.shots.empty() || o.until || !o.lose_context_at.empty()))
        r.error = "--script, --shot, --until and --lose-context-at belong to a scripted run: add --headless";
    return r;
}

}  // namespace desktop
