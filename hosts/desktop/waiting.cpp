#include "hosts/desktop/waiting.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

namespace desktop {
namespace {

// How long a wait goes before it looks again: for a FIFO's reader, which
// nothing announces, and for a signal taken by another of the process's
// threads (one that does not hold them off), which leaves this one asleep.
constexpr timespec look_again{0, 20 * 1000 * 1000};

bool stop_asked(bool (*stopped)()) {
    if (!stopped || !stopped()) return false;
    errno = EINTR;
    return true;
}

}  // namespace

StopSignalsHeld::StopSignalsHeld() {
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGINT);
    sigaddset(&stops, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stops, &before_);
}

StopSignalsHeld::~StopSignalsHeld() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }

int open_output(const std::string& path, bool (*stopped)(), const std::function<void()>& on_wait) {
    const StopSignalsHeld held;
    bool told = false;
    for (;;) {
        // Without waiting: a FIFO with no reader refuses (ENXIO) instead.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
        if (fd >= 0 || (errno != ENXIO && errno != EINTR)) return fd;
        if (stop_asked(stopped)) return -1;
        if (!told && on_wait) on_wait();
        told = true;
        ppoll(nullptr, 0, &look_again, held.waiting());
    }
}

bool write_output(int fd, std::string_view bytes, bool (*stopped)()) {
    const StopSignalsHeld held;
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) return false;
        if (stop_asked(stopped)) return false;
        pollfd room{fd, POLLOUT, 0};
        ppoll(&room, 1, &look_again, held.waiting());
    }
    return true;
}

}  // namespace desktop
