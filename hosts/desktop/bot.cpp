// The bot's run of `detective`: the game from its launch on an offscreen GL ES
// context, every frame drawn, the playthrough bot at the controls.
//
//     detective --headless --bot                 every built case solved in unlock order
//     detective --headless --bot=fail,hints,clock --trace run.txt --shot 20:case.png
//     detective --headless --bot=case:7 --save progress.txt
//
// fail: each case failed once first (the innocent suspect; the clock where it
// can fail the case, the bomb's fuse among them; the bomb's red wire); hints:
// the hints spent; clock: each countdown let run out; case:N: case N alone,
// its card open in the kept progress.

#include "hosts/desktop/bot.h"

#include <GLES2/gl2.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/gl/offscreen.h"
#include "engine/gl/renderer.h"
#include "engine/gl_view.h"
#include "engine/log.h"
#include "hosts/desktop/host.h"
#include "shell/native.h"
#include "playthrough/playthrough.h"

#ifndef DETECTIVE_ASSETS_DIR
#define DETECTIVE_ASSETS_DIR "assets"
#endif

namespace desktop {
namespace {

const char* const bot_usage = R"(usage:
  detective --headless --bot[=WHAT,...] [--trace FILE] [--shot SECONDS:FILE.png ...] [--size WxH]
            [--assets DIR] [--save FILE] [--verbose]
      The playthrough bot plays the game from its launch: every case in the
      order the cards unlock, each to its solved banner, then back to the
      title.
      WHAT: fail    fail each case once first (the innocent suspect; the bomb
                    also set off by the red wire and left to its fuse; in
                    series two the clock also let run out)
            hints   spend the hints, touching what each one points at
            clock   let each case's countdown run out first
            case:N  play case N alone; its card must be open in the progress
                    kept with --save (the cases before it solved)
      It prints each case's outcome and the frames drawn per second; exit
      status 5 if a step did not go as the game says (the reason on stderr).
)";

bool parse_bot(const std::string& arg, playthrough::Options& bot, std::string& error) {
    if (arg == "--bot") return true;
    std::string list = arg.substr(6);  // after "--bot="
    std::size_t at = 0;
    while (at <= list.size()) {
        const std::size_t comma = std::min(list.find(',', at), list.size());
        const std::string what = list.substr(at, comma - at);
        if (what == "fail") bot.fail_first = true;
        else if (what == "hints") bot.spend_hints = true;
        else if (what == "clock") bot.run_out_clock = true;
        else if (what.rfind("case:", 0) == 0 && what.size() > 5 && what.size() <= 9 &&
                 what.find_first_not_of("0123456789", 5) == std::string::npos && what[5] != '0')
            bot.only_case = std::stoi(what.substr(5));
        else {
            error = "--bot=" + excerpt(list) + ": expected fail, hints, clock or case:N, separated by commas";
            return false;
        }
        at = comma + 1;
    }
    return true;
}

// Thrown out of the bot's play when a signal asks the run to stop.
struct Stopped {};

// The bot's touches and frames through the host entries, traced like a
// script's, with the screenshots taken when their time comes.
class HostDriver : public playthrough::Driver {
public:
    HostDriver(HostServices& services, engine::OffscreenContext& context, const std::vector<Shot>& shots, long& frame)
        : services_(services), context_(context), shots_(shots), frame_(frame), taken_(shots.size(), false) {}

    void touch_began(engine::Point design) override {
        note("began", design);
        Driver::touch_began(design);
    }
    void touch_moved(engine::Point design) override {
        note("moved", design);
        Driver::touch_moved(design);
    }
    void touch_ended(engine::Point design) override {
        note("ended", design);
        Driver::touch_ended(design);
    }
    void back() override {
        if (services_.tracing()) services_.trace().write("key back");
        Driver::back();
    }
    void frame() override {
        if (stop_signal()) throw Stopped{};
        take_shots(false);
        Driver::frame();
        // Each frame is drawn before the next, as a swap would have it; the
        // software renderer would otherwise pile frames up (and memory with them).
        glFinish();
        ++frame_;
    }
    // Screenshots whose time has come; at the end of the run, every one left.
    void take_shots(bool all) {
        for (std::size_t i = 0; i < shots_.size(); ++i) {
            if (taken_[i] || (!all && frame_ < std::max(1L, frame_of(shots_[i].time)))) continue;
            taken_[i] = true;
            if (all) std::fprintf(stderr, "detective: the run ended before %.2f s; %s shows its last frame\n",
                                  shots_[i].time, quote_path(shots_[i].path).c_str());
            if (!write_shot(services_, shots_[i], context_.read_pixels())) write_failed = true;
        }
    }
    bool write_failed = false;

private:
    void note(const char* phase, engine::Point d) {
        if (!services_.tracing()) return;
        const engine::Point v = engine::GLView::shared().design_to_view(d);
        services_.trace().write(engine::format("touch %s 0 at %.1f %.1f (design %.1f %.1f)", phase, v.x, v.y, d.x, d.y));
    }
    HostServices& services_;
    engine::OffscreenContext& context_;
    const std::vector<Shot>& shots_;
    long& frame_;
    std::vector<bool> taken_;
};

int run_bot(const Options& options, const playthrough::Options& bot_options) {
    long frame = 0;
    SaveStorage save;  // outlives the services that point at it
    HostServices services([&frame] { return static_cast<double>(frame) / 60.0; });
    int status = exit_ok;
    const std::unique_ptr<engine::OffscreenContext> context = start_offscreen_run(services, options, save, status);
    if (!context) return status;
    {
        engine::GLRenderer renderer;
        shell::set_render_backend(&renderer);
        shell::native_init(options.width, options.height);

        HostDriver driver(services, *context, options.shots, frame);
        const auto started = std::chrono::steady_clock::now();
        std::optional<playthrough::Report> report;
        try {
            report = playthrough::Bot(driver, bot_options).play();
        } catch (const Stopped&) {
            status = services.stopped(static_cast<double>(frame) / 60.0);
        }
        if (report) {
            const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
            driver.take_shots(true);
            if (driver.write_failed) status = exit_write_failed;

            for (const playthrough::CaseRecord& c : report->cases)
                std::printf("bot: case %d %s (opened %.2f s, banner %.2f s)\n", c.card,
                            playthrough::outcome_name(c.outcome), c.opened_at, c.ended_at);
            if (report->ok()) {
                std::printf("bot: %s, back on the title after %.2f s of game time\n",
                            bot_options.only_case ? "the case solved" : "every built case solved",
                            report->game_seconds);
                std::printf("bot: %lu frames drawn in %.2f s: %.0f frames per second\n", report->frames, wall,
                            wall > 0 ? static_cast<double>(report->frames) / wall : 0.0);
            } else {
                std::fprintf(stderr, "detective: the bot did not get through: %s\n", report->error.c_str());
                if (status == exit_ok) status = exit_bot_failed;
            }
            status = services.report_content(status);
        }
        services.shut_down();
    }
    if (!services.close_trace() && status == exit_ok) status = exit_write_failed;
    return status;
}

}  // namespace

std::optional<int> run_bot_if_asked(int argc, const char* const* argv) {
    playthrough::Options bot;
    bool asked = false;
    std::string error;
    std::vector<const char*> rest;
    for (int i = 0; i < argc; ++i) {
        const std::string a = argv[i];
        if (i > 0 && (a == "--bot" || a.rfind("--bot=", 0) == 0)) {
            asked = true;
            if (!parse_bot(a, bot, error)) break;
        } else {
            rest.push_back(argv[i]);
        }
    }
    if (!asked) return std::nullopt;
    if (!error.empty()) {
        std::fprintf(stderr, "detective: %s\n", error.c_str());
        return exit_usage;
    }
    const OptionsResult parsed = parse_options(static_cast<int>(rest.size()), rest.data());
    const Options& o = parsed.options;
    if (parsed.error.empty()) {
        if (o.help) {
            std::fputs(bot_usage, stdout);
            return exit_ok;
        }
        if (!o.headless) error = "--bot plays in the scripted mode: add --headless";
        else if (!o.script_path.empty() || !o.demo_dir.empty() || o.until || !o.lose_context_at.empty() ||
                 o.first_frame_exit)
            error = "--bot plays by itself: it takes no --script, --demo, --until, --lose-context-at or --first-frame-exit";
    } else {
        error = parsed.error;
    }
    if (!error.empty()) {
        std::fprintf(stderr, "detective: %s\n", error.c_str());
        return exit_usage;
    }
    engine::set_content_root(o.assets_dir.empty() ? DETECTIVE_ASSETS_DIR : o.assets_dir);
    return run_bot(o, bot);
}

}  // namespace desktop
