// detective: the game on the desktop, in a window or scripted without one.

#include <SDL.h>

#include <cstdio>

#include "engine/services.h"
#include "hosts/desktop/bot.h"
#include "hosts/desktop/host.h"

#ifndef DETECTIVE_ASSETS_DIR
#define DETECTIVE_ASSETS_DIR "assets"
#endif

int main(int argc, char** argv) {
    desktop::note_start();
    desktop::stop_on_signals();
    // The bot sees the raw arguments first, because parse_options knows no --bot and would refuse
    // it as an unknown option. With no status back, the normal path goes on.
    if (const auto status = desktop::run_bot_if_asked(argc, argv)) return *status;
    const desktop::OptionsResult parsed = desktop::parse_options(argc, argv);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "detective: %s\n", parsed.error.c_str());
        return desktop::exit_usage;
    }
    const desktop::Options& o = parsed.options;
    // Looked at after the error, so --help followed by an unknown option still ends as a usage
    // error.
    if (o.help) {
        std::fputs(desktop::usage().c_str(), stdout);
        return desktop::exit_ok;
    }
    engine::set_content_root(o.assets_dir.empty() ? DETECTIVE_ASSETS_DIR : o.assets_dir);

    // Tested before --headless, so with both given the demo runs.
    if (!o.demo_dir.empty()) return desktop::run_demo(o);
    if (!o.headless) {
        const int status = desktop::run_window(o);
        SDL_Quit();
        return status;
    }

    // The whole script is read before anything runs.
    desktop::Script script;
    if (!o.script_path.empty()) {
        std::string text, why;
        if (!desktop::read_script_file(o.script_path, text, why, [] { return desktop::stop_signal() != 0; })) {
            // A stop by signal also makes the read return false, so it is told apart here before
            // the failure is reported as an unreadable script.
            if (desktop::stop_signal()) return desktop::stopped_while("reading the script");
            std::fprintf(stderr, "detective: cannot read the script %s: %s\n", desktop::quote_path(o.script_path).c_str(),
                         why.c_str());
            return desktop::exit_usage;
        }
        desktop::ParseResult r = desktop::parse_script(text);
        if (r.error) {
            std::fprintf(stderr, "detective: %s:%d: cannot read \"%s\": %s\n", desktop::quote_path(o.script_path).c_str(),
                         r.error->line,
                         desktop::excerpt(r.error->text).c_str(), r.error->reason.c_str());
            return desktop::exit_usage;
        }
        script = std::move(r.script);
    }
    // These go in behind the script's own events, out of time order. The run sorts its steps by
    // frame, and on the same frame they come after the script's lines.
    for (const double t : o.lose_context_at) {
        desktop::ScriptEvent e{desktop::ScriptEvent::Kind::lose_context, t};
        script.events.push_back(e);
    }
    return desktop::run_scripted(o, script);
}
