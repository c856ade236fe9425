#pragma once
// Services that write down each call, then hand it on: the trace a host keeps
// of a run, one line per event with the time it happened, so that two runs
// can be compared without looking at pictures.
//
//     1.0000 touch began 0 at 418.0 420.0 (design 418.0 348.0)
//     1.0000 sound effect button_click.mp3
//     1.0167 scene levelselection
//     1.0167 command fullad
//     1.0167 log x==>418.000000,y==>348.000000
//
// Each service gives the event ("sound effect button_click.mp3") to a sink;
// the host puts the time in front of it (trace_line) and keeps the line where
// it wants it.

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/services.h"

namespace engine {

class Scene;

// Where the events go, one at a time, without their time.
using TraceSink = std::function<void(const std::string&)>;

// The line of an event at `time` (no line break at its end): "%.4f " and the
// event, a line break inside it written as "\n" so that one event stays one line.
std::string trace_line(double time, std::string_view what);

// The class name of a scene: its layer's class, demangled ("HelloWorld").
std::string scene_class(const Scene& scene);

// Gives the sink "scene CLASS" for every scene that starts from now on.
void trace_scenes(TraceSink sink);

class TracingAudio : public Audio {
public:
    TracingAudio(TraceSink sink, Audio& inner) : sink_(std::move(sink)), inner_(inner) {}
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
    TraceSink sink_;
    Audio& inner_;
    // Loops started through here, by the handle handed out, with the inner
    // service's handle and the name: a loop's stop is written by its name,
    // only while it runs, and even when the inner service is silent.
    struct Loop {
        unsigned inner;
        std::string name;
    };
    std::unordered_map<unsigned, Loop> loops_;
    // The inner handles of the effects played once, so that stopping one by
    // its handle still reaches the inner service (nothing is written for it).
    std::unordered_map<unsigned, unsigned> once_;
    unsigned next_handle_ = 1;
};

class TracingUrls : public UrlOpener {
public:
    TracingUrls(TraceSink sink, UrlOpener& inner) : sink_(std::move(sink)), inner_(inner) {}
    void open_url(const std::string& text) override;

private:
    TraceSink sink_;
    UrlOpener& inner_;
};

class TracingLog : public LogSink {
public:
    TracingLog(TraceSink sink, LogSink& inner) : sink_(std::move(sink)), inner_(inner) {}
    void write(std::string_view line) override;

private:
    TraceSink sink_;
    LogSink& inner_;
};

}  // namespace engine
