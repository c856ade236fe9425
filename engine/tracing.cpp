/*
 * Turns what the engine does into lines of text for a sink: scene starts, sound calls, opened URLs
 * and log lines. The audio, URL and log classes wrap another service, writing their line first and
 * then passing the call on. Effects need more than that, since the handles given out here are
 * numbered separately and must be mapped back to the wrapped service's own.
 */
#include "engine/tracing.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/director.h"
#include "engine/log.h"

namespace engine {

// Keeps an event on one line: a newline becomes a backslash and an n, and a carriage return is
// dropped. Time 1.5 gives the prefix "1.5000 ".
std::string trace_line(double time, std::string_view what) {
    std::string line = format("%.4f ", time);
    for (char c : what) {
        if (c == '\n') line += "\\n";
        else if (c != '\r') line += c;
    }
    return line;
}

std::string scene_class(const Scene& scene) {
    const Node* layer = scene.layer();
    // Dereferencing makes typeid report the object's actual class, not Node or Scene; a scene
    // without a layer is named by its own class.
    const std::type_info& type = layer ? typeid(*layer) : typeid(scene);
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free. On failure the raw type
    // name is returned instead.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

void trace_scenes(TraceSink sink) {
    director().on_scene_start([sink = std::move(sink)](Scene& s) { sink("scene " + scene_class(s)); });
}

namespace {

std::string volume(const char* what, float v) { return format("sound %s volume %.2f", what, v); }

}  // namespace

unsigned TracingAudio::play_effect(const std::string& name, bool loop) {
    sink_("sound effect " + name + (loop ? " loop" : ""));
    const unsigned inner = inner_.play_effect(name, loop);
    const unsigned handle = next_handle_++;
    // A loop is remembered even if the wrapped service returned 0, so that stopping it is still
    // traced; a one-shot is remembered only if it started.
    if (loop) loops_[handle] = {inner, name};
    else if (inner) once_[handle] = inner;
    return handle;
}
// Stopping a loop writes a line, stopping a one-shot is passed on silently, and an unknown handle
// does nothing. Erasing the entry makes a second stop with the same handle do nothing.
void TracingAudio::stop_effect(unsigned handle) {
    if (const auto it = loops_.find(handle); it != loops_.end()) {
        sink_("sound stop effect " + it->second.name);
        inner_.stop_effect(it->second.inner);
        loops_.erase(it);
    } else if (const auto one = once_.find(handle); one != once_.end()) {
        inner_.stop_effect(one->second);
        once_.erase(one);
    }
}
void TracingAudio::stop_all_effects() {
    sink_("sound stop effects");
    // Forgetting the handles means a later stop with one of them neither writes a line nor reaches
    // the wrapped service.
    loops_.clear();
    once_.clear();
    inner_.stop_all_effects();
}
void TracingAudio::pause_all_effects() {
    sink_("sound pause effects");
    inner_.pause_all_effects();
}
void TracingAudio::resume_all_effects() {
    sink_("sound resume effects");
    inner_.resume_all_effects();
}
void TracingAudio::set_effects_volume(float v) {
    sink_(volume("effects", v));
    inner_.set_effects_volume(v);
}
void TracingAudio::play_music(const std::string& name, bool loop) {
    sink_("sound music " + name + (loop ? " loop" : ""));
    inner_.play_music(name, loop);
}
void TracingAudio::stop_music() {
    sink_("sound stop music");
    inner_.stop_music();
}
void TracingAudio::pause_music() {
    sink_("sound pause music");
    inner_.pause_music();
}
void TracingAudio::resume_music() {
    sink_("sound resume music");
    inner_.resume_music();
}
void TracingAudio::set_music_volume(float v) {
    sink_(volume("music", v));
    inner_.set_music_volume(v);
}

void TracingUrls::open_url(const std::string& text) {
    sink_("command " + text);
    inner_.open_url(text);
}

void TracingLog::write(std::string_view line) {
    sink_("log " + std::string(line));
    inner_.write(line);
}

}  // namespace engine
