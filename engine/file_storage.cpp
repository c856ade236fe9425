#include "engine/file_storage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/log.h"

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

std::optional<std::string> FileStorage::read(const std::string& name) {
    if (!storage_name(name)) {
        log("storage: \"%s\" is not a name a text can be kept under", name.c_str());
        return std::nullopt;
    }
    const std::string path = path_of(name);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT) log("storage: cannot read %s: %s", path.c_str(), std::strerror(errno));
        return std::nullopt;
    }
    std::string text;
    std::vector<char> buffer(4096);
    int err = 0;
    while (text.size() <= largest_text) {
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            err = errno;
            break;
        }
        if (n == 0) break;
        text.append(buffer.data(), static_cast<std::size_t>(n));
    }
    ::close(fd);
    if (err) {
        log("storage: cannot read %s: %s", path.c_str(), std::strerror(err));
        return std::nullopt;
    }
    if (text.size() > largest_text + 1) text.resize(largest_text + 1);
    return text;
}

bool FileStorage::write(const std::string& name, const std::string& text) {
    if (!storage_name(name)) {
        log("storage: \"%s\" is not a name a text can be kept under", name.c_str());
        return false;
    }
    if (text.size() > largest_text) {
        log("storage: a text of %zu bytes for %s is longer than the storage keeps", text.size(), name.c_str());
        return false;
    }
    const std::string path = path_of(name);
    if (const auto why = make_folder(folder_)) {
        log("storage: cannot make the folder %s: %s", folder_.c_str(), why->c_str());
        return false;
    }
    // mkstemp makes a new file of its own (never one that is there already,
    // never through a link), for the user alone.
    std::string part = folder_ + "/." + name + ".XXXXXX.new";
    std::vector<char> templ(part.begin(), part.end());
    templ.push_back('\0');
    const int fd = ::mkstemps(templ.data(), 4);
    if (fd < 0) {
        log("storage: cannot write %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    part.assign(templ.data());
    int err = write_all(fd, text);
    // A full disk may only say so when the bytes reach it.
    if (err == 0 && ::fsync(fd) != 0) err = errno;
    if (::close(fd) != 0 && err == 0) err = errno;
    if (err == 0 && ::rename(part.c_str(), path.c_str()) != 0) err = errno;
    if (err != 0) {
        ::unlink(part.c_str());
        log("storage: cannot write %s: %s", path.c_str(), std::strerror(err));
        return false;
    }
    if ((err = sync_folder(folder_)) != 0)
        log("storage: %s is written, but its folder could not be flushed: %s", path.c_str(), std::strerror(err));
    return true;
}

}  // namespace engine
