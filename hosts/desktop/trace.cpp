#include "hosts/desktop/trace.h"

#include <cxxabi.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <typeinfo>

#include "engine/director.h"
#include "engine/log.h"
#include "hosts/desktop/waiting.h"

namespace desktop {

Trace::Trace(std::function<double()> clock) : clock_(std::move(clock)) {}

Trace::~Trace() { close(); }

bool Trace::open(const std::string& path, bool (*stopped)(), const std::function<void()>& on_wait) {
    close();
    failed_ = false;
    failure_.clear();
    stopped_ = stopped;
    fd_ = open_output(path, stopped, on_wait);
    return fd_ >= 0;
}

bool Trace::close() {
    if (fd_ < 0) return !failed_;
    if (::close(fd_) != 0) fail();
    fd_ = -1;
    return !failed_;
}

void Trace::fail() {
    if (!failed_) failure_ = errno == EINTR && stopped_ && stopped_() ? "stopped by a signal" : std::strerror(errno);
    failed_ = true;
}

void Trace::write(const std::string& what) {
    std::string line = engine::format("%.4f ", clock_ ? clock_() : 0.0);
    // One event, one line: a line break inside a log line is written as "\n".
    for (char c : what) {
        if (c == '\n') line += "\\n";
        else if (c != '\r') line += c;
    }
    // A line at a time: a run that is stopped or dies leaves every line before
    // it. Once a write has failed, the file is left as it is.
    if (fd_ >= 0 && !failed_ && !write_output(fd_, line + "\n", stopped_)) fail();
    lines_.push_back(std::move(line));
}

std::string scene_class(const engine::Scene& scene) {
    const engine::Node* layer = scene.layer();
    const std::type_info& type = layer ? typeid(*layer) : typeid(scene);
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

void Trace::watch_scenes() {
    engine::director().on_scene_start([this](engine::Scene& s) { write("scene " + scene_class(s)); });
}

namespace {

std::string volume(const char* what, float v) { return engine::format("sound %s volume %.2f", what, v); }

}  // namespace

unsigned TracingAudio::play_effect(const std::string& name, bool loop) {
    trace_.write("sound effect " + name + (loop ? " loop" : ""));
    const unsigned inner = inner_.play_effect(name, loop);
    const unsigned handle = next_handle_++;
    if (loop) loops_[handle] = {inner, name};
    return handle;
}
void TracingAudio::stop_effect(unsigned handle) {
    const auto it = loops_.find(handle);
    if (it == loops_.end()) return;
    trace_.write("sound stop effect " + it->second.name);
    inner_.stop_effect(it->second.inner);
    loops_.erase(it);
}
void TracingAudio::stop_all_effects() {
    trace_.write("sound stop effects");
    loops_.clear();
    inner_.stop_all_effects();
}
void TracingAudio::pause_all_effects() {
    trace_.write("sound pause effects");
    inner_.pause_all_effects();
}
void TracingAudio::resume_all_effects() {
    trace_.write("sound resume effects");
    inner_.resume_all_effects();
}
void TracingAudio::set_effects_volume(float v) {
    trace_.write(volume("effects", v));
    inner_.set_effects_volume(v);
}
void TracingAudio::play_music(const std::string& name, bool loop) {
    trace_.write("sound music " + name + (loop ? " loop" : ""));
    inner_.play_music(name, loop);
}
void TracingAudio::stop_music() {
    trace_.write("sound stop music");
    inner_.stop_music();
}
void TracingAudio::pause_music() {
    trace_.write("sound pause music");
    inner_.pause_music();
}
void TracingAudio::resume_music() {
    trace_.write("sound resume music");
    inner_.resume_music();
}
void TracingAudio::set_music_volume(float v) {
    trace_.write(volume("music", v));
    inner_.set_music_volume(v);
}

void TracingUrls::open_url(const std::string& text) {
    trace_.write("command " + text);
    inner_.open_url(text);
}

void TracingLog::write(std::string_view line) {
    trace_.write("log " + std::string(line));
    inner_.write(line);
}

}  // namespace desktop
