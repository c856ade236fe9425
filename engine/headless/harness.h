#pragma once
// Plays a scene on a virtual clock for tests: taps, drags and the Back key in
// design-frame coordinates (origin bottom left), time in 1/60 s frames, and
// every sound, command and log line recorded.

#include <functional>
#include <memory>
#include <string>

#include "engine/director.h"
#include "engine/headless/recording_services.h"

namespace engine::headless {

class Harness {
public:
    static constexpr double frame_seconds = 1.0 / 60.0;

    // A fresh director with a 1024 x 768 design frame and the recording services.
    Harness();
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    // Runs `scene` as the first scene and steps one frame so it is current.
    void boot(std::unique_ptr<Scene> scene);

    // A touch that begins and ends at one point (design frame).
    void tap(float x, float y);
    void press(float x, float y, int id = 1);
    void move(float x, float y, int id = 1);
    void release(float x, float y, int id = 1);
    // Press at the start, move in `steps` frames to the end, release there.
    void drag(float x0, float y0, float x1, float y1, int steps = 10);
    void back();
    // Steps whole frames of 1/60 s until `seconds` have passed (at least one frame).
    void advance(double seconds);
    void frame();  // one frame

    // The running scene's layer as class T; null if it is another class.
    template <class T>
    T* layer() const {
        Scene* s = director().running_scene();
        return s ? dynamic_cast<T*>(s->layer()) : nullptr;
    }
    Layer* layer() const;

    RecordingAudio& audio() { return audio_; }
    RecordingUrls& urls() { return urls_; }
    RecordingLog& log() { return log_; }
    double time() const { return director().game_time(); }

private:
    Touch touch_at(float x, float y, int id) const;
    RecordingAudio audio_;
    RecordingUrls urls_;
    RecordingLog log_;
};

}  // namespace engine::headless
