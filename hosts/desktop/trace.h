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
// The tracing services (engine/tracing.h) wrap the real ones and write here.

#include <functional>
#include <string>
#include <vector>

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

    void write(const std::string& what);  // one event, as engine::trace_line writes it
    // Where the tracing services write: here (the trace outlives them).
    std::function<void(const std::string&)> sink() {
        return [this](const std::string& what) { write(what); };
    }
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

}  // namespace desktop
