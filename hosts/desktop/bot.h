#pragma once
// detective --headless --bot[=fail,hints,clock]: the playthrough bot plays the
// whole game in the scripted mode (offscreen GL ES, the virtual clock of
// exactly 1/60 s a frame), with that mode's --trace, --shot and --size.

#include <optional>

namespace desktop {

// Exit status of a bot run that did not get through (what went wrong is on stderr).
constexpr int exit_bot_failed = 5;

// When the command line asks for the bot, runs it and returns the exit status;
// otherwise returns nothing and the command line is left to the host.
std::optional<int> run_bot_if_asked(int argc, const char* const* argv);

}  // namespace desktop
