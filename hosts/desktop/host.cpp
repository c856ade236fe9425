#include "hosts/desktop/host.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "engine/director.h"

namespace desktop {
namespace {

std::chrono::steady_clock::time_point& start_time() {
    static std::chrono::steady_clock::time_point t = std::chrono::steady_clock::now();
    return t;
}

}  // namespace

void note_start() { start_time() = std::chrono::steady_clock::now(); }

double ms_since_start() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_time()).count();
}

void StderrLog::write(std::string_view line) {
    if (!quiet) std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

void DesktopCommands::open_url(const std::string& text) {
    if (!quiet) std::fprintf(stderr, "activity command: %s\n", text.c_str());
}

HostServices::HostServices(std::function<double()> clock)
    : trace_(std::move(clock)),
      traced_audio_(trace_, audio_),
      traced_commands_(trace_, commands_),
      traced_log_(trace_, log_) {}

HostServices::~HostServices() {
    shut_down();
    engine::install_services({});
    audio_.close();
}

bool HostServices::trace_to(const std::string& path) {
    if (!trace_.open(path)) return false;
    tracing_ = true;
    return true;
}

void HostServices::set_quiet(bool quiet) {
    log_.quiet = quiet;
    commands_.quiet = quiet;
}

void HostServices::install() {
    engine::Services s;
    s.audio = tracing_ ? static_cast<engine::Audio*>(&traced_audio_) : &audio_;
    s.urls = tracing_ ? static_cast<engine::UrlOpener*>(&traced_commands_) : &commands_;
    s.log = tracing_ ? static_cast<engine::LogSink*>(&traced_log_) : &log_;
    engine::install_services(s);
    if (tracing_) trace_.watch_scenes();
}

void HostServices::shut_down() {
    // A scene's layer may still stop its sounds as it goes: do it while the
    // services it calls exist.
    engine::director().set_render_backend(nullptr);
    engine::director().reset();
}

void first_frame_exit(HostServices& services) {
    std::printf("first frame after %.1f ms\n", ms_since_start());
    const bool trace_ok = services.trace().close();
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(trace_ok ? exit_ok : exit_write_failed);
}

}  // namespace desktop
