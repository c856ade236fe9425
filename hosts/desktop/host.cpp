/*
 * Gives a desktop run what it needs around the game: services for the engine, a trace of what
 * happens, screenshots, a stop by signal and an exit status that tells how it went. HostServices
 * owns the services and puts tracing wrappers around audio, links and log when a trace is open, so
 * trace_to() and set_storage() must come before install(). A signal handler only sets a flag,
 * which waits and frame loops poll. start_offscreen_run() checks the outputs and sets everything
 * up in the order required, and write_shot() serves the screenshots afterwards.
 */
#include "hosts/desktop/host.h"

#include <SDL.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/gl/offscreen.h"
#include "engine/log.h"
#include "hosts/desktop/waiting.h"
#include "shell/native.h"
#include "shell/saved_progress.h"

namespace desktop {
namespace {

// The static is set at the first call, so a run that never calls note_start() counts from the
// first time anyone asks.
std::chrono::steady_clock::time_point& start_time() {
    static std::chrono::steady_clock::time_point t = std::chrono::steady_clock::now();
    return t;
}

// Zero means no signal came; otherwise this is the number of the latest one. The type is one that
// the language lets a signal handler write, and the handler does nothing else: messages are
// printed later from ordinary code.
volatile std::sig_atomic_t asked_to_stop = 0;

extern "C" void on_stop_signal(int signal) { asked_to_stop = signal; }

const char* signal_name(int signal) {
    switch (signal) {
        case SIGINT: return "SIGINT";
        case SIGTERM: return "SIGTERM";
        default: return "a signal";
    }
}

}  // namespace

void note_start() { start_time() = std::chrono::steady_clock::now(); }

double ms_since_start() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_time()).count();
}

void stop_on_signals() {
    // SDL would otherwise put in its own handlers for these signals and turn them into quit
    // events. It reads the hint as it starts, so this must run before SDL is initialised.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction a {};
    a.sa_handler = on_stop_signal;
    sigemptyset(&a.sa_mask);
    // System calls that can be restarted go on after the handler instead of failing with EINTR, so
    // a blocked call may not notice the signal. Long waits have to poll stop_signal().
    a.sa_flags = SA_RESTART;
    sigaction(SIGINT, &a, nullptr);
    sigaction(SIGTERM, &a, nullptr);
}

int stop_signal() { return asked_to_stop; }

namespace {

// The form of the question that the waiting functions take: they ask it while they wait and give
// up once it is true.
bool stopping() { return stop_signal() != 0; }

// A FIFO output nobody reads yet keeps the run waiting: it says so once.
void say_waiting_for_a_reader(const std::string& what) {
    std::fprintf(stderr, "detective: waiting for a reader of %s (a FIFO)\n", what.c_str());
}

}  // namespace

// Call it only once a signal has come. The status follows the shell's convention of 128 plus the
// signal: 130 for SIGINT (2), 143 for SIGTERM (15).
int stopped_while(const std::string& doing) {
    std::fprintf(stderr, "detective: stopped by %s while %s\n", signal_name(stop_signal()), doing.c_str());
    return 128 + stop_signal();
}

void StderrLog::write(std::string_view line) {
    // A string_view need not end in a null character, so the length is passed along with the
    // pointer.
    if (shown) std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

void DesktopCommands::open_url(const std::string& text) {
    if (shown) std::fprintf(stderr, "activity command: %s\n", text.c_str());
}

std::optional<engine::Size> CountingPictures::size_of(const std::string& name) {
    auto size = inner_.size_of(name);
    note(name, size.has_value());
    return size;
}

std::optional<engine::Image> CountingPictures::pixels_of(const std::string& name) {
    auto pixels = inner_.pixels_of(name);
    // Only a failure is noted. A picture whose size could be read but whose pixels could not thus
    // moves from found to missing.
    if (!pixels) note(name, false);
    return pixels;
}

// Missing wins for good: a name that failed once is not counted as found later. No name is ever in
// both, which lets report_content() add the two sizes to get the total.
void CountingPictures::note(const std::string& name, bool ok) {
    if (ok && !missing.count(name)) {
        found.insert(name);
    } else if (!ok) {
        found.erase(name);
        missing.insert(name);
    }
}

HostServices::HostServices(std::function<double()> clock)
    : pictures_(engine::texture_source()),
      trace_(std::move(clock)),
      traced_audio_(trace_.sink(), audio_),
      traced_commands_(trace_.sink(), commands_),
      traced_log_(trace_.sink(), log_) {}

// The game goes first, while its services still exist. Then the engine gets an empty set, so that
// it keeps no pointers to members about to be destroyed. A run may have called shut_down()
// already, as the bot's does, so it can be called twice.
HostServices::~HostServices() {
    shut_down();
    engine::install_services({});
    audio_.close();
}

int HostServices::trace_to(const std::string& path) {
    trace_path_ = path;
    const auto waiting = [&path] { say_waiting_for_a_reader("the trace " + quote_path(path)); };
    if (!trace_.open(path, stopping, waiting)) {
        // open() fails both when a signal ends the wait for a reader and when the file cannot be
        // opened, so the signal is asked about first to give the right message and status.
        if (stop_signal()) return stopped_while("waiting for a reader of the trace " + quote_path(path));
        std::fprintf(stderr, "detective: cannot write the trace to %s: %s\n", quote_path(path).c_str(),
                     std::strerror(errno));
        return exit_write_failed;
    }
    // Set only once the trace is open, since install() and the others go by it to decide whether
    // to trace.
    tracing_ = true;
    return exit_ok;
}

bool HostServices::close_trace() {
    if (trace_.close()) return true;
    std::fprintf(stderr, "detective: writing the trace to %s failed: %s\n", quote_path(trace_path_).c_str(),
                 trace_.failure().c_str());
    return false;
}

void HostServices::set_verbose(bool verbose) {
    log_.shown = verbose;
    commands_.shown = verbose;
}

void HostServices::install() {
    engine::Services s;
    s.textures = &pictures_;
    // The two choices are different classes, so one is cast to the base they share to give the
    // expression a type.
    s.audio = tracing_ ? static_cast<engine::Audio*>(&traced_audio_) : &audio_;
    s.urls = tracing_ ? static_cast<engine::UrlOpener*>(&traced_commands_) : &commands_;
    s.log = tracing_ ? static_cast<engine::LogSink*>(&traced_log_) : &log_;
    s.storage = storage_;
    engine::install_services(s);
    if (tracing_) trace_.watch_scenes();
}

void HostServices::open_audio() {
    if (!audio_.open() && !log_.shown)
        std::fprintf(stderr, "detective: no audio device; the game goes on without sound (--verbose says why)\n");
}

void HostServices::toggle_mute() {
    audio_.set_muted(!audio_.muted());
    if (tracing_) trace_.write(audio_.muted() ? "host mute" : "host unmute");
}

int HostServices::stopped(double game_seconds) {
    const int signal = stop_signal();
    if (tracing_) trace_.write(std::string("host stopped by ") + signal_name(signal));
    std::fprintf(stderr, "detective: stopped by %s at %.2f s of game time\n", signal_name(signal), game_seconds);
    return 128 + signal;
}

// Tells what could not be loaded. With 3 pictures missing and 97 found it says 3 of 100 and leaves
// the status alone. Only when nothing at all was found does the status become exit_no_content, and
// then only in place of exit_ok, so an earlier failure is not hidden.
int HostServices::report_content(int status) {
    const std::size_t pictures_missing = pictures_.missing.size(), pictures = pictures_missing + pictures_.found.size();
    const engine::sdl::SdlAudio::SoundCount sounds = audio_.sound_count();
    if (pictures_missing == 0 && sounds.missing == 0) return status;
    std::error_code ec;
    const std::string where =
        quote_path(std::filesystem::absolute(engine::content_root(), ec).lexically_normal().string());
    if (pictures_.found.empty() && sounds.found == 0) {
        std::fprintf(stderr,
                     "detective: none of the game's content could be loaded from %s (%zu pictures and %zu sounds "
                     "missing); every picture is a stand-in\n",
                     where.c_str(), pictures_missing, sounds.missing);
        return status == exit_ok ? exit_no_content : status;
    }
    std::fprintf(stderr,
                 "detective: %zu of %zu pictures and %zu of %zu sounds were missing or unreadable in %s (stand-ins "
                 "shown, silence played; --verbose names them)\n",
                 pictures_missing, pictures, sounds.missing, sounds.missing + sounds.found, where.c_str());
    return status;
}

void HostServices::shut_down() {
    // The app's end: every change of the progress is stored (and anything
    // the player should know about it told) before the services go.
    // A scene's layer may still stop its sounds as it goes: it goes while the
    // services it calls exist.
    shell::shut_down();
}

void first_frame_exit(HostServices& services) {
    // The time is taken before the trace is closed, so that closing is not counted in it.
    std::printf("first frame after %.1f ms\n", ms_since_start());
    const bool trace_ok = services.close_trace();
    std::fflush(stdout);
    std::fflush(stderr);
    // _Exit runs no destructors and flushes no streams, hence the closing and flushing by hand
    // above.
    std::_Exit(trace_ok ? exit_ok : exit_write_failed);
}

namespace {

// What a path names, to compare with another: the file itself where it exists
// (through links and any spelling), else its folder's real path and its name.
// Empty for a device, which is no file to lose.
std::string file_key(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        if (S_ISCHR(st.st_mode)) return {};
        // Device and inode together identify a file, so links to it give the same key. The words
        // "file" and "name" keep the two kinds of key from ever matching each other.
        return "file " + std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
    }
    const std::filesystem::path p(path);
    std::error_code ec;
    // From the folder /tmp, "a.png" and "./a.png" both become "name /tmp/a.png", though neither
    // file exists yet. If the folder cannot be resolved, the path is only tidied as text.
    std::filesystem::path folder = std::filesystem::canonical(p.parent_path().empty() ? "." : p.parent_path(), ec);
    if (ec) folder = std::filesystem::absolute(p.parent_path(), ec).lexically_normal();
    return "name " + (folder / p.filename()).string();
}

}  // namespace

bool outputs_apart(const Options& options) {
    struct Output {
        std::string what, path;
    };
    std::vector<Output> outputs;
    if (!options.trace_path.empty()) outputs.push_back({"the trace", options.trace_path});
    for (const Shot& s : options.shots) outputs.push_back({engine::format("the screenshot at %.2f s", s.time), s.path});
    if (!options.save.file.empty()) outputs.push_back({"the --save file", options.save.file});
    std::vector<std::string> keys;
    for (const Output& o : outputs) keys.push_back(file_key(o.path));
    for (std::size_t i = 0; i < outputs.size(); ++i)
        for (std::size_t j = i + 1; j < outputs.size(); ++j) {
            // An empty key is a character device such as /dev/null, which several outputs may
            // share.
            if (keys[i].empty() || keys[i] != keys[j]) continue;
            std::fprintf(stderr, "detective: %s (%s) and %s (%s) are the same file: each output needs its own\n",
                         outputs[i].what.c_str(), quote_path(outputs[i].path).c_str(), outputs[j].what.c_str(),
                         quote_path(outputs[j].path).c_str());
            return false;
        }
    return true;
}

// Asked before the game starts, so that a path that cannot be written ends the run at once and not
// when the picture is due.
bool screenshots_writable(const std::vector<Shot>& shots) {
    for (const Shot& s : shots) {
        std::string why;
        if (!engine::can_write_file(s.path, &why)) {
            std::fprintf(stderr, "detective: cannot write the screenshot %s: %s\n", quote_path(s.path).c_str(),
                         why.c_str());
            return false;
        }
    }
    return true;
}

// Returns null with the reason in status, or the context once the services are installed. Paths
// are compared before any output is opened, and the trace is opened before install(), which looks
// at whether there is one. The services keep a plain pointer to the storage, so save must outlive
// them.
std::unique_ptr<engine::OffscreenContext> start_offscreen_run(HostServices& services, const Options& options,
                                                              SaveStorage& save, int& status) {
    if (!outputs_apart(options)) {
        status = exit_usage;
        return nullptr;
    }
    if (!screenshots_writable(options.shots) || !open_save(options.save, false, save)) {
        status = exit_write_failed;
        return nullptr;
    }
    if (!options.trace_path.empty() && (status = services.trace_to(options.trace_path)) != exit_ok) return nullptr;
    std::string why;
    std::unique_ptr<engine::OffscreenContext> context =
        engine::OffscreenContext::create(options.width, options.height, &why);
    if (!context) {
        std::fprintf(stderr, "detective: no offscreen OpenGL ES 2 context: %s\n", why.c_str());
        status = exit_no_context;
        return nullptr;
    }
    // The last argument, 0, keeps a driver already chosen in the environment. Otherwise SDL's
    // dummy driver is used, which needs no sound device. It must be set before open_audio().
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    services.set_verbose(options.verbose);
    services.set_storage(save.storage.get());
    services.install();
    services.audio().set_muted(options.mute);
    services.open_audio();
    return context;
}

namespace {

// A screenshot into a FIFO: its reader and room to write are waited for while
// no signal asks the run to stop.
bool write_to_fifo(const Shot& shot, const engine::Image& pixels, std::string& why) {
    std::vector<unsigned char> png;
    // Encoded first, so a picture that cannot be encoded fails without waiting for a reader.
    if (!engine::encode_png(pixels, png, &why)) return false;
    const std::string name = "the screenshot " + quote_path(shot.path);
    const int fd = open_output(shot.path, stopping, [&name] { say_waiting_for_a_reader(name); });
    if (fd < 0 && stop_signal()) stopped_while("waiting for a reader of " + name);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    bool ok = write_output(fd, {reinterpret_cast<const char*>(png.data()), png.size()}, stopping);
    if (!ok && stop_signal()) stopped_while("writing " + name);
    if (!ok) why = std::strerror(errno);
    // Closing can still report a failed write. It counts only if all went well until then, so the
    // first error is the one told.
    if (::close(fd) != 0 && ok) {
        ok = false;
        why = std::strerror(errno);
    }
    return ok;
}

}  // namespace

bool write_shot(HostServices& services, const Shot& shot, const engine::Image& pixels) {
    if (services.tracing()) services.trace().write("shot " + shot.path);
    std::string why;
    struct stat st {};
    // A FIFO is handled apart because opening one for writing normally blocks until a reader
    // comes, and a signal must be able to end that wait.
    if (::stat(shot.path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode)) {
        if (write_to_fifo(shot, pixels, why)) return true;
        if (stop_signal()) return false;  // said so already
    } else if (engine::write_png(shot.path, pixels, &why)) {
        return true;
    }
    std::fprintf(stderr, "detective: cannot write the screenshot %s: %s\n", quote_path(shot.path).c_str(), why.c_str());
    return false;
}

}  // namespace desktop
