#pragma once
// The command line of `detective`.

#include <optional>
#include <string>
#include <vector>

#include "hosts/desktop/save.h"

namespace desktop {

struct Shot {
    double time = 0;  // seconds
    std::string path;
};

struct Options {
    bool help = false;
    bool headless = false;
    std::string script_path;
    std::vector<Shot> shots;
    std::string trace_path;
    std::optional<double> until;
    std::vector<double> lose_context_at;  // --lose-context-at: as "at T lose-context" in the script
    int width = 1024;
    int height = 768;
    bool size_given = false;
    // The window's frame stretched over it, each axis on its own, in place of
    // fitted whole with bars (a scripted run's frame is always stretched).
    bool stretch = false;
    bool mute = false;     // starts with the sound off (M turns it on in the window)
    std::string demo_dir;  // --demo DIR
    bool first_frame_exit = false;
    // The game's debug log and activity commands on stderr too, not only in the trace.
    bool verbose = false;
    std::string assets_dir;  // --assets DIR; empty: the build's content folder
    SaveOptions save;        // --save FILE, --fresh
};

struct OptionsResult {
    Options options;
    std::string error;  // empty when the command line was understood
};

OptionsResult parse_options(int argc, const char* const* argv);

// What --help prints.
std::string usage();

// The largest window or offscreen frame asked for on the command line.
constexpr int largest_side = 8192;

}  // namespace desktop
