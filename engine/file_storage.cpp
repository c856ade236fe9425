#include "engine/file_storage.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace engine {
namespace {

// Writes every byte; errno's value when it cannot, else 0.
int write_all(int fd, const std::string& text) {
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return 0;
}

// Flushes a folder's entries (a rename in it) to the disk; errno's value or 0.
int sync_folder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    int err = 0;
    // Some file systems cannot flush a folder; the rename is made all the same.
    if (::fsync(fd) != 0 && errno != EINVAL && errno != ENOTSUP) err = errno;
    ::close(fd);
    return err;
}

// While it lives, the file-size signal is held back on this thread: a write
// over a file-size quota then fails with EFBIG like a full disk, and the
// signal it raised is taken here instead of ending the process.
class QuotaSignalHeldBack {
public:
#if defined(SIGXFSZ) && !defined(__EMSCRIPTEN__)
    QuotaSignalHeldBack() {
        sigemptyset(&quota_);
        sigaddset(&quota_, SIGXFSZ);
        pthread_sigmask(SIG_BLOCK, &quota_, &before_);
        was_pending_ = pending();
    }
    ~QuotaSignalHeldBack() {
        if (!was_pending_ && pending()) {
            const timespec now{};
            sigtimedwait(&quota_, nullptr, &now);
        }
        pthread_sigmask(SIG_SETMASK, &before_, nullptr);
    }

private:
    static bool pending() {
        sigset_t p;
        return sigpending(&p) == 0 && sigismember(&p, SIGXFSZ) == 1;
    }
    sigset_t quota_{}, before_{};
    bool was_pending_ = false;
#endif
};

// An exclusive flock() on a lock file, let go when the file is closed.
class LockFile : public Storage::Hold {
public:
    explicit LockFile(int fd) : fd_(fd) {}
    ~LockFile() override { ::close(fd_); }
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;

private:
    int fd_;
};

Storage::Outcome failed(std::string why) { return {false, std::move(why)}; }
Storage::Outcome failed_with(int err) { return failed(std::strerror(err)); }
Storage::Found unreadable(std::string why) { return {Storage::Found::Kind::unreadable, {}, std::move(why)}; }

constexpr const char* not_a_name = "it is not a name a text can be kept under";

// Makes a missing folder (and its parents) for the user alone; the reason when it cannot.
std::optional<std::string> make_folder(const std::string& folder) {
    std::error_code ec;
    if (std::filesystem::is_directory(folder, ec)) return std::nullopt;
    const mode_t old_mask = ::umask(077);
    std::filesystem::create_directories(folder, ec);
    ::umask(old_mask);
    if (ec) return ec.message();
    return std::nullopt;
}

}  // namespace

FileStorage::FileStorage(std::string folder) : folder_(folder.empty() ? "." : std::move(folder)) {}

std::string FileStorage::path_of(const std::string& name) const { return folder_ + "/" + name; }

Storage::Found FileStorage::read(const std::string& name) {
    if (!storage_name(name)) return unreadable(not_a_name);
    const int fd = ::open(path_of(name).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return {};
        return unreadable(std::strerror(errno));
    }
    struct stat st {};
    const bool stated = ::fstat(fd, &st) == 0;
    const int stat_err = errno;
    if (!stated || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return unreadable(stated ? "it is not a plain file" : std::strerror(stat_err));
    }
    Found found{Found::Kind::text, {}, {}};
    std::vector<char> buffer(4096);
    int err = 0;
    while (found.text.size() <= largest_text) {
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            err = errno;
            break;
        }
        if (n == 0) break;
        found.text.append(buffer.data(), static_cast<std::size_t>(n));
    }
    ::close(fd);
    if (err) return unreadable(std::strerror(err));
    if (found.text.size() > largest_text + 1) found.text.resize(largest_text + 1);
    return found;
}

Storage::Outcome FileStorage::write(const std::string& name, const std::string& text) {
    if (!storage_name(name)) return failed(not_a_name);
    if (text.size() > largest_text)
        return failed("a text of " + std::to_string(text.size()) + " bytes is longer than the storage keeps");
    const std::string path = path_of(name);
    if (const auto why = make_folder(folder_)) return failed("cannot make the folder " + folder_ + ": " + *why);
    const QuotaSignalHeldBack quota;
    // mkstemp makes a new file of its own (never one that is there already,
    // never through a link), for the user alone.
    std::string part = folder_ + "/." + name + ".XXXXXX.new";
    std::vector<char> templ(part.begin(), part.end());
    templ.push_back('\0');
    const int fd = ::mkstemps(templ.data(), 4);
    if (fd < 0) return failed_with(errno);
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    part.assign(templ.data());
    int err = write_all(fd, text);
    // A full disk may only say so when the bytes reach it.
    if (err == 0 && ::fsync(fd) != 0) err = errno;
    if (::close(fd) != 0 && err == 0) err = errno;
    if (err == 0 && ::rename(part.c_str(), path.c_str()) != 0) err = errno;
    if (err != 0) {
        ::unlink(part.c_str());
        return failed_with(err);
    }
    if ((err = sync_folder(folder_)) != 0)
        return {true, std::string("written, but its folder could not be flushed: ") + std::strerror(err)};
    return {true, {}};
}

Storage::Outcome FileStorage::move(const std::string& name, const std::string& to) {
    if (!storage_name(name) || !storage_name(to)) return failed(not_a_name);
    const std::string from_path = path_of(name), to_path = path_of(to);
    struct stat st {};
    if (::lstat(to_path.c_str(), &st) == 0) return failed(to_path + " is there already");
    if (::rename(from_path.c_str(), to_path.c_str()) != 0) return failed_with(errno);
    if (const int err = sync_folder(folder_); err != 0)
        return {true, std::string("moved, but the folder could not be flushed: ") + std::strerror(err)};
    return {true, {}};
}

std::unique_ptr<Storage::Hold> FileStorage::hold(const std::string& name, std::string& why) {
    why.clear();
    if (!storage_name(name)) {
        why = not_a_name;
        return nullptr;
    }
    // No folder yet: nothing is kept there to hold (the first write makes it).
    std::error_code ec;
    if (!std::filesystem::is_directory(folder_, ec)) return nullptr;
    const std::string lock = folder_ + "/." + name + ".lock";
    int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    // A folder the game may read but not write: a lock file that is there serves.
    if (fd < 0 && (errno == EACCES || errno == EROFS)) fd = ::open(lock.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        why = "cannot open " + lock + ": " + std::strerror(errno);
        return nullptr;
    }
    while (::flock(fd, LOCK_EX) != 0) {
        if (errno == EINTR) continue;
        why = "cannot lock " + lock + ": " + std::strerror(errno);
        ::close(fd);
        return nullptr;
    }
    return std::make_unique<LockFile>(fd);
}

void FileStorage::remove_leftovers(const std::string& name) {
    if (!storage_name(name)) return;
    // What write() names its new files: ".NAME." six characters ".new".
    const std::string head = "." + name + ".", tail = ".new";
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string file = it->path().filename().string();
        if (file.size() == head.size() + 6 + tail.size() && file.starts_with(head) && file.ends_with(tail) &&
            !it->is_directory(ec))
            ::unlink(it->path().c_str());
    }
}

}  // namespace engine
