#include "engine/decoded_pictures.h"

#include <algorithm>
#include <chrono>
#include <system_error>
#include <cstdio>

#include <sys/stat.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <stb/stb_image.h>

#include "engine/log.h"
#include "engine/mapped_decode.h"

namespace engine {

namespace {

#if defined(__GLIBC__)
// One heap for every thread of the process, set before any thread starts: the
// worker (whose decoder's big buffers are mapped of their own) and the GL
// driver's threads then leave what they free among the render thread's
// memory instead of each holding pages in a heap of its own.
const bool one_heap = [] { return mallopt(M_ARENA_MAX, 1) == 1; }();
#endif

}  // namespace

DecodedPictures::DecodedPictures(std::size_t budget) : budget_(budget) {}

DecodedPictures::~DecodedPictures() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

std::string DecodedPictures::key_of(const std::string& name) {
    // The file's size and time of change too: a file written anew is a new picture.
    const std::string path = content_path(name);
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return {};
    char head[96];
    std::snprintf(head, sizeof head, "%p|%lld|%lld.%09ld|", static_cast<const void*>(&texture_source()),
                  static_cast<long long>(st.st_size), static_cast<long long>(st.st_mtim.tv_sec),
                  static_cast<long>(st.st_mtim.tv_nsec));
    return head + path;
}

void DecodedPictures::start_worker() {
    if (worker_.joinable() || no_worker_) return;
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    no_worker_ = true;  // a build without threads: every picture is decoded in its frame
#else
    try {
        worker_ = std::thread([this] { work(); });
    } catch (const std::system_error& e) {
        no_worker_ = true;
        log("no thread to decode pictures ahead (%s); they are decoded when first drawn", e.what());
    }
#endif
}

void DecodedPictures::prefetch(const std::vector<std::string>& names) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        start_worker();
        if (no_worker_) return;
    }
    for (const std::string& name : names) {
        const std::string key = key_of(name);
        if (key.empty()) continue;  // no such file
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (entries_.count(key)) continue;
        }
        auto bytes = texture_source().bytes_of(name);
        if (!bytes || bytes->empty()) continue;
        int w = 0, h = 0, comp = 0;
        if (!stbi_info_from_memory(bytes->data(), static_cast<int>(bytes->size()), &w, &h, &comp) || w <= 0 || h <= 0)
            continue;  // not a picture: the frame finds that out itself
        const std::size_t size = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
        std::lock_guard<std::mutex> lock(mutex_);
        if (!make_room(size)) continue;  // decoded in its frame
        Entry& e = entries_[key];
        e.bytes = std::move(*bytes);
        // The pixels' room is made here, on the render thread, which frees
        // it: a buffer the worker made and another thread freed would go back
        // to the worker's own heap, which keeps its pages.
        auto room = std::make_shared<DecodedPicture>();
        room->image.rgba.resize(size);
        e.picture = std::move(room);
        e.size = size;
        held_bytes_ += size;
        e.used = ++clock_;
        queue_.push_back(key);
        start_worker();
    }
    wake_.notify_one();
}

void DecodedPictures::work() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || (!held_ && !queue_.empty()); });
        if (stopping_) return;
        const std::string key = queue_.front();
        queue_.pop_front();
        auto it = entries_.find(key);
        if (it == entries_.end() || it->second.state != State::queued) continue;
        it->second.state = State::decoding;
        std::vector<unsigned char> bytes = std::move(it->second.bytes);
        auto picture = std::const_pointer_cast<DecodedPicture>(std::move(it->second.picture));
        busy_ = true;
        lock.unlock();
        if (decode_picture_into(bytes.data(), bytes.size(), picture->image)) {
            picture->cover = render::cover_of(picture->image);
        } else {
            picture.reset();
        }
        bytes = {};
        lock.lock();
        busy_ = false;
        it = entries_.find(key);  // the map may have changed meanwhile; the entry stays while decoding
        if (it != entries_.end()) {
            held_bytes_ -= it->second.size;
            if (picture) {
                it->second.state = State::ready;
                it->second.picture = std::move(picture);
                it->second.size = it->second.picture->image.rgba.size();
                held_bytes_ += it->second.size;
            } else {
                entries_.erase(it);  // not a picture: the render thread finds that out itself
            }
        }
        done_.notify_all();
    }
}

std::shared_ptr<const DecodedPicture> DecodedPictures::take(const std::string& name) {
    const std::string key = key_of(name);
    if (key.empty()) return nullptr;
    std::unique_lock<std::mutex> lock(mutex_);
    auto it = entries_.find(key);
    if (it == entries_.end()) return nullptr;
    if (it->second.state == State::queued) {
        // Not started: decoded on this thread instead, then kept.
        queue_.erase(std::remove(queue_.begin(), queue_.end(), key), queue_.end());
        held_bytes_ -= it->second.size;
        entries_.erase(it);
        done_.notify_all();
        return nullptr;
    }
    // Being decoded now: the rest of that decode is the shortest way to its pixels.
    done_.wait(lock, [&] {
        it = entries_.find(key);
        return it == entries_.end() || it->second.state != State::decoding;
    });
    if (it == entries_.end()) return nullptr;
    it->second.used = ++clock_;
    it->second.taken = true;
    return it->second.picture;
}

void DecodedPictures::keep(const std::string& name, std::shared_ptr<const DecodedPicture> picture) {
    if (!picture || picture->image.rgba.empty()) return;
    const std::string key = key_of(name);
    if (key.empty()) return;
    std::lock_guard<std::mutex> lock(mutex_);
    if (entries_.count(key) || !make_room(picture->image.rgba.size())) return;
    Entry& e = entries_[key];
    e.state = State::ready;
    e.picture = std::move(picture);
    e.size = e.picture->image.rgba.size();
    e.used = ++clock_;
    e.taken = true;
    held_bytes_ += e.size;
}

bool DecodedPictures::make_room(std::size_t more, bool any) {
    if (more > budget_) return false;
    while (held_bytes_ + more > budget_) {
        auto oldest = entries_.end();
        auto older = [&](auto it) {
            if (oldest == entries_.end()) return true;
            if (it->second.taken != oldest->second.taken) return it->second.taken;  // used ones first
            return it->second.used < oldest->second.used;
        };
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->second.state == State::ready && (any || it->second.taken) && older(it)) oldest = it;
        if (oldest == entries_.end()) return false;
        held_bytes_ -= oldest->second.size;
        entries_.erase(oldest);
    }
    return true;
}

void DecodedPictures::set_budget(std::size_t bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    budget_ = bytes;
    make_room(0, true);
}

std::size_t DecodedPictures::budget() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return budget_;
}

std::size_t DecodedPictures::held_bytes() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return held_bytes_;
}

std::size_t DecodedPictures::held() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return entries_.size();
}

void DecodedPictures::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.clear();
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.state == State::decoding) {
            ++it;  // the worker's: it is kept when done
            continue;
        }
        it = entries_.erase(it);
    }
    held_bytes_ = 0;
    for (const auto& [key, e] : entries_) held_bytes_ += e.size;
    done_.notify_all();
}

void DecodedPictures::hold_worker(bool held) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        held_ = held;
    }
    wake_.notify_all();
}

bool DecodedPictures::wait_idle(double seconds) {
    std::unique_lock<std::mutex> lock(mutex_);
    return done_.wait_for(lock, std::chrono::duration<double>(seconds),
                          [this] { return (queue_.empty() || held_) && !busy_; });
}

DecodedPictures& decoded_pictures() {
    static DecodedPictures store;
    return store;
}

}  // namespace engine
