// The built-in demo: the title, level selection, a locked card, then case 1
// opened and two of its hidden objects found, as screenshots in a folder.

#include <cstdio>
#include <filesystem>

#include "hosts/desktop/host.h"

namespace desktop {

// Times are seconds of game time. Each tap leaves a gap in which demo_shots() takes its picture:
// the tap at 3.5 shows card 2, the shot at 4.5 catches it, and the tap at 5.0 pages back. Whoever
// moves a tap must move the shot that depends on it.
std::string demo_script() {
    return R"(# The title: the logo pops in, Play slides in, then pulses.
at 2.0 tap 418 348          # Play: level selection
at 3.5 tap 872 508          # the next card: case 2, still locked
at 5.0 tap 140 508          # back to card 1
at 6.0 tap 509 530          # open case 1
at 9.0 tap 619.8 549.6      # one hidden object ...
at 10.5 tap 710.6 548.6     # ... and another
)";
}

// The number that starts each name keeps the folder's listing in the order of the run.
std::vector<Shot> demo_shots(const std::string& dir) {
    const std::filesystem::path d(dir);
    return {
        {1.5, (d / "1-title.png").string()},
        {3.0, (d / "2-level-selection.png").string()},
        {4.5, (d / "3-locked-card.png").string()},
        {8.0, (d / "4-case.png").string()},
        {12.0, (d / "5-case-search.png").string()},
    };
}

int run_demo(const Options& given) {
    std::error_code ec;
    // A folder that exists already is no error here, so the demo can be run again into the same
    // one.
    std::filesystem::create_directories(given.demo_dir, ec);
    if (ec) {
        std::fprintf(stderr, "detective: cannot make the folder %s: %s\n", quote_path(given.demo_dir).c_str(),
                     ec.message().c_str());
        return exit_write_failed;
    }
    // Working on a copy keeps the caller's other options, such as the size. Screenshots asked for
    // on the command line are replaced by the demo's, while a trace path given there is kept.
    Options o = given;
    o.headless = true;
    o.shots = demo_shots(given.demo_dir);
    if (o.trace_path.empty()) o.trace_path = (std::filesystem::path(given.demo_dir) / "trace.txt").string();
    const ParseResult script = parse_script(demo_script());
    const int status = run_scripted(o, script.script);
    if (status == exit_ok) {
        auto absolute = [](const std::string& p) {
            std::error_code ec;
            return quote_path(std::filesystem::absolute(p, ec).lexically_normal().string());
        };
        std::printf("detective: the demo wrote its screenshots to %s:", absolute(given.demo_dir).c_str());
        for (const Shot& s : o.shots) std::printf(" %s", quote_path(std::filesystem::path(s.path).filename().string()).c_str());
        std::printf(" (and its trace, %s)\n", absolute(o.trace_path).c_str());
    }
    return status;
}

}  // namespace desktop
