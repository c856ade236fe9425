#include "hosts/desktop/trace.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/tracing.h"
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
    std::string line = engine::trace_line(clock_ ? clock_() : 0.0, what);
    // A line at a time: a run that is stopped or dies leaves every line before
    // it. Once a write has failed, the file is left as it is.
    if (fd_ >= 0 && !failed_ && !write_output(fd_, line + "\n", stopped_)) fail();
    lines_.push_back(std::move(line));
}

void Trace::watch_scenes() {
    engine::trace_scenes(sink());
}

}  // namespace desktop
