#pragma once
// Files that may keep the program waiting (a FIFO, a terminal): a FIFO's open
// waits for the other end, a read for the writer, a write for room in the
// pipe. Every such wait lets SIGINT and SIGTERM through, so that Ctrl-C and
// kill still stop the program, and gives up once `stopped` says that one of
// them asked it to (errno is EINTR then).

#include <csignal>
#include <functional>
#include <string>
#include <string_view>

namespace desktop {

// Holds SIGINT and SIGTERM off this thread while it lives; `waiting()` is the
// mask to wait with (ppoll's), which lets them through. A signal that comes
// between a look at `stopped` and the wait then ends the wait at once.
class StopSignalsHeld {
public:
    StopSignalsHeld();
    ~StopSignalsHeld();
    StopSignalsHeld(const StopSignalsHeld&) = delete;
    StopSignalsHeld& operator=(const StopSignalsHeld&) = delete;
    const sigset_t* waiting() const { return &before_; }

private:
    sigset_t before_;
};

// Opens an output of a run (the trace, a screenshot) for writing, made or
// emptied where it is a plain file. A FIFO nobody reads yet is waited for,
// `on_wait` called once when the wait begins. The descriptor does not block
// (write with write_output); -1, with errno set, when it cannot be opened.
int open_output(const std::string& path, bool (*stopped)(), const std::function<void()>& on_wait = {});
// Writes all of `bytes` to a descriptor from open_output, waiting for room as
// long as it takes; false, with errno set, when it cannot.
bool write_output(int fd, std::string_view bytes, bool (*stopped)());

}  // namespace desktop
