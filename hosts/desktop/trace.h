#pragma once
// The trace of a run: one line per event with the time it happened, so that
// two runs can be compared without looking at pictures.
//
//     1.0000 touch began 0 at 418.0 420.0 (design 418.0 348.0)
//     1.0000 sound effect button_click.mp3
//     1.0167 scene levelselection
//     1.0167 command fullad
//     1.0167 log x==>418.000000,y==>348.000000
//
// The tracing services wrap the real ones: each call is written down, then
// handed on.

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/services.h"

namespace engine {
class Scene;
}

namespace desktop {

class Trace {
public:
    // `clock` gives the time written in front of each line.
    explicit Trace(std::function<double()> clock);
    ~Trace();
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;

    // Writes the lines to a file as they come, a line at a time (and keeps
    // them); false, with errno set, if it cannot be opened. A FIFO waits for
    // its reader (`on_wait` is told when it begins) and for room to write,
    // until `stopped` says a signal asked the program to stop (waiting.h).
    bool open(const std::string& path, bool (*stopped)() = nullptr, const std::function<void()>& on_wait = {});
    bool close();  // false if writing failed
    const std::string& failure() const { return failure_; }  // why writing failed

    void write(const std::string& what);
    const std::vector<std::string>& lines() const { return lines_; }

    // Writes "scene CLASS" for every scene that starts (the class of its layer).
    void watch_scenes();

private:
    void fail();
    std::function<double()> clock_;
    std::vector<std::string> lines_;
    int fd_ = -1;
    bool (*stopped_)() = nullptr;
    bool failed_ = false;
    std::string failure_;
};

// The class name of a scene: its layer's class, demangled ("HelloWorld").
std::string scene_class(const engine::Scene& scene);

class TracingAudio : public engine::Audio {
public:
    TracingAudio(Trace& trace, engine::Audio& inner) : trace_(trace), inner_(inner) {}
    unsigned play_effect(const std::string& name, bool loop) override;
    void stop_effect(unsigned handle) override;
    void stop_all_effects() override;
    void pause_all_effects() override;
    void resume_all_effects() override;
    void set_effects_volume(float volume) override;
    void play_music(const std::string& name, bool loop) override;
    void stop_music() override;
    void pause_music() override;
    void resume_music() override;
    void set_music_volume(float volume) override;

private:
    Trace& trace_;
    engine::Audio& inner_;
    // Loops started through here, by the handle handed out, with the inner
    // service's handle and the name: a stop is traced by name even when the
    // inner service is silent.
    struct Loop {
        unsigned inner;
        std::string name;
    };
    std::unordered_map<unsigned, Loop> loops_;
    unsigned next_handle_ = 1;
};

class TracingUrls : public engine::UrlOpener {
public:
    TracingUrls(Trace& trace, engine::UrlOpener& inner) : trace_(trace), inner_(inner) {}
    void open_url(const std::string& text) override;

private:
    Trace& trace_;
    engine::UrlOpener& inner_;
};

class TracingLog : public engine::LogSink {
public:
    TracingLog(Trace& trace, engine::LogSink& inner) : trace_(trace), inner_(inner) {}
    void write(std::string_view line) override;

private:
    Trace& trace_;
    engine::LogSink& inner_;
};

}  // namespace desktop
