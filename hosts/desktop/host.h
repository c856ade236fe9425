#pragma once
// What both ways of running `detective` share: the services the game gets
// (sound, the activity command carrier, the log; each traced when asked), the
// time since the process started, and the two runs themselves.

#include <memory>
#include <set>
#include <string>
#include <utility>

#include "engine/sdl/sdl_audio.h"
#include "engine/sdl/sdl_input.h"
#include "engine/sdl/sdl_window.h"
#include "engine/services.h"
#include "engine/tracing.h"
#include "hosts/desktop/options.h"
#include "hosts/desktop/script.h"
#include "hosts/desktop/trace.h"

namespace engine {
class OffscreenContext;
}

namespace desktop {

// Exit statuses, as --help tells them.
enum Exit : int {
    exit_ok = 0,
    exit_no_display = 1,
    exit_usage = 2,
    exit_no_context = 3,
    exit_write_failed = 4,
    // 5: the bot did not get through (bot.h)
    exit_no_content = 6,
};

// Ctrl-C, kill and timeout: SIGINT and SIGTERM ask the run to stop. Every mode
// stops at its next frame, finishes its trace and exits with 128 + the
// signal's number (130, 143). Installed first thing, before SDL starts (SDL's
// own handlers would only post a quit event that a scripted run never reads).
void stop_on_signals();
// The signal that asked the run to stop, or 0.
int stop_signal();
// A signal asked the program to stop before a run began: says so on stderr
// ("stopped by SIGINT while reading the script"); returns the exit status for it.
int stopped_while(const std::string& doing);

// Milliseconds since main() began (the host notes the moment first thing).
void note_start();
double ms_since_start();

// The game's debug log: on stderr only with --verbose (a phone keeps it in
// its system log); always in the trace.
class StderrLog : public engine::LogSink {
public:
    void write(std::string_view line) override;
    bool shown = false;
};

// There is no Java activity on the desktop: its commands go to stderr with --verbose.
class DesktopCommands : public engine::UrlOpener {
public:
    void open_url(const std::string& text) override;
    bool shown = false;
};

// The pictures the game asked for, found and missing (or unreadable).
class CountingPictures : public engine::TextureSource {
public:
    explicit CountingPictures(engine::TextureSource& inner) : inner_(inner) {}
    std::optional<engine::Size> size_of(const std::string& name) override;
    std::optional<engine::Image> pixels_of(const std::string& name) override;
    // Passed through: a picture decoded ahead from them is still counted
    // when the renderer asks for its size and finds it there.
    std::optional<std::vector<unsigned char>> bytes_of(const std::string& name) override {
        return inner_.bytes_of(name);
    }
    std::set<std::string> found, missing;

private:
    void note(const std::string& name, bool ok);
    engine::TextureSource& inner_;
};

// The services a run installs; with a trace, each one is wrapped to record it.
class HostServices {
public:
    // `clock` is the time the trace writes in front of each line.
    explicit HostServices(std::function<double()> clock);
    ~HostServices();  // uninstalls them
    HostServices(const HostServices&) = delete;
    HostServices& operator=(const HostServices&) = delete;

    // Starts writing the trace to a file: exit_ok, or the exit status with the
    // reason on stderr when it cannot be opened (exit_write_failed) or a
    // signal stopped the wait for a FIFO's reader (130, 143).
    int trace_to(const std::string& path);
    // Closes the trace; false, with the reason on stderr, if writing it failed.
    bool close_trace();
    bool tracing() const { return tracing_; }
    Trace& trace() { return trace_; }
    engine::sdl::SdlAudio& audio() { return audio_; }
    // Shows the game's log and the activity commands on stderr too (--verbose).
    void set_verbose(bool verbose);
    // Puts them in force (traced or not).
    void install();
    // The storage the game's progress is kept in (not owned); none: memory only.
    void set_storage(engine::Storage* storage) { storage_ = storage; }
    // Opens the sound device; without one, a warning and the game goes on silent.
    void open_audio();
    // The player's mute (the M key): the music and effects silent or heard
    // again at the game's volumes; noted in the trace ("host mute", "host unmute").
    void toggle_mute();
    // A signal asked the run to stop: says so in the trace and on stderr;
    // returns the exit status for it.
    int stopped(double game_seconds);
    // After a run: says on stderr how many pictures and sounds were missing
    // and where they were looked for. Returns exit_no_content when nothing at
    // all could be loaded (and `status` was exit_ok), otherwise `status`.
    int report_content(int status);
    // Ends the running game's scenes while the services are still in force.
    void shut_down();

private:
    engine::sdl::SdlAudio audio_;
    CountingPictures pictures_;
    DesktopCommands commands_;
    StderrLog log_;
    Trace trace_;
    engine::TracingAudio traced_audio_;
    engine::TracingUrls traced_commands_;
    engine::TracingLog traced_log_;
    bool tracing_ = false;
    std::string trace_path_;
    engine::Storage* storage_ = nullptr;
};

// Whether the outputs of a run (the trace, the screenshots) are each a file of
// their own, however they are spelled; false, with which ones on stderr, when
// two are the same file (a device such as /dev/null may take them all).
bool outputs_apart(const Options& options);
// Whether every screenshot of a run can be written, checked before it starts;
// false, with the reason on stderr, when one cannot.
bool screenshots_writable(const std::vector<Shot>& shots);
// The start of a run drawn offscreen (the scripted mode and the bot): every
// output checked (exit_usage when two are one file, exit_write_failed when one
// cannot be written), the trace opened, the offscreen context made, then the
// services installed, their sound mixed into nothing unless SDL is told
// otherwise; the progress kept only with --save (in `save`). Null, with the
// exit status in `status` and the reason on stderr, when one of those fails.
std::unique_ptr<engine::OffscreenContext> start_offscreen_run(HostServices& services, const Options& options,
                                                              SaveStorage& save, int& status);
// Writes one screenshot (noted in the trace); false, with the reason on stderr,
// if it fails. A FIFO is waited for, its reader and room to write, until a
// signal asks the run to stop.
bool write_shot(HostServices& services, const Shot& shot, const engine::Image& pixels);

// --first-frame-exit: prints the time since main() began and ends the process
// at once (the trace is closed first), so that timing the whole process
// measures the start-up and not the tear-down.
[[noreturn]] void first_frame_exit(HostServices& services);

int run_window(const Options& options);
// After the window changed size: the game's frame (the GL view) takes the new
// drawable size, at the fit the GL view was given, and the input its new scale
// and where the frame lies. Returns the drawable size.
std::pair<int, int> follow_window_size(const engine::sdl::SdlWindow& window, engine::sdl::InputMapper& input);
int run_scripted(const Options& options, const Script& script);
int run_demo(const Options& options);

// The demo's script and where its screenshots go inside the demo folder.
std::string demo_script();
std::vector<Shot> demo_shots(const std::string& dir);

}  // namespace desktop
