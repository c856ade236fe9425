// monkey: a long seeded run of random events over the whole game.

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "tests/monkey/monkey.h"

namespace {

// Command-line front of the monkey: main turns the arguments into monkey::Options, makes one call
// to monkey::run and prints the report it returns. Parsing ends before the run starts, so a bad
// argument costs no play. The exit status carries the outcome to a script: 0 when every rule held
// or help was asked for, 1 for a broken rule, 2 for a bad command line.
const char* const help = R"(usage: monkey --seed N --events M [--quiet]

Plays the game from its title with M random events chosen by seed N, through
the same entries the hosts call, on a virtual clock (no window, no sound):
taps in and outside the frame (half of them aimed at sprites on show, and
half of those at what the scene wants touched next: an unfound object, the
evidence, a suspect, the arrest button, the way to a case; more of them in
level selection and the cases), drags, two-finger touches, the Back key
(rarer inside a case and on level selection, so a visit can last long enough
to finish it), pause and resume, lost GL contexts, and clock jumps of
nothing, one frame or ten seconds. When the game ends itself it is launched
again as a new process at the built case completed least so far, the cases
before it solved; cases not built yet count as solved.

After every event it checks that the running scene is one of the game's,
that level selection's card and arrows agree, that a case's stage and found
objects only move forward while it is on show, that every completion flag is
0 or 1 and only rises, that the hint stock stays within 0 to 2 and only falls,
that a case never completes once it shows its failed banner, that no
looping sound outlives its case, and that the frame drawn after the event
is a well-formed draw list.

On a broken rule it prints the seed, the event index and the last 20 events,
and exits with status 1; the same seed and event count replay it exactly.
Without --quiet it prints a line every million events. At the end it prints
the events run, events per second, the scenes entered, the cases completed
and the distinct log lines the game wrote.

  --seed N     the run's seed (default 1)
  --events M   how many events (default 10000)
  --quiet      only the closing figures
  --help       this text
)";

// Takes the text only if strtoll consumed all of it: "12x" stops at the x and fails, an empty
// string leaves end at text and fails, and "-5" parses but fails the sign test. out is written
// even on failure, so use it only after true.
bool number(const char* text, long long& out) {
    char* end = nullptr;
    out = std::strtoll(text, &end, 10);
    return end && *end == '\0' && end != text && out >= 0;
}

}  // namespace

int main(int argc, char** argv) {
    monkey::Options options;
    bool quiet = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        long long n = 0;
        if (arg == "--help" || arg == "-h") {
            std::cout << help;
            return 0;
        } else if (arg == "--quiet") {
            quiet = true;
        } else if ((arg == "--seed" || arg == "--events") && i + 1 < argc && number(argv[i + 1], n)) {
            // number() has refused negatives, so the cast to unsigned keeps the value. A repeated
            // option overwrites the earlier one.
            if (arg == "--seed") options.seed = static_cast<std::uint64_t>(n);
            else options.events = n;
            // Steps over the value, which would otherwise be read as an unknown argument.
            ++i;
        } else {
            // A --seed or --events with its value absent or malformed also lands here.
            std::cerr << "monkey: unknown or incomplete argument \"" << arg << "\"\n\n" << help;
            return 2;
        }
    }
    if (!quiet) options.progress = &std::cout;

    // Real time, for the speed figure only; game time is in the report.
    const auto started = std::chrono::steady_clock::now();
    const monkey::Report report = monkey::run(options);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    std::cout << monkey::describe(report);
    // Counts the events really run, fewer than asked for after a broken rule; 10000 events in 4 s
    // give 2500 per second.
    std::cout << "  " << report.events << " events in " << seconds << " s: "
              << static_cast<long long>(seconds > 0 ? report.events / seconds : 0) << " events per second\n";
    if (!quiet) {
        std::cout << "  log lines the game wrote (digits as #):\n";
        for (const auto& s : report.log_shapes) std::cout << "    " << s << "\n";
    }
    std::cout << (report.finding ? "monkey: a rule broke\n" : "monkey: every rule held\n");
    return report.finding ? 1 : 0;
}
