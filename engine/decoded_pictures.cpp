#include "engine/decoded_pictures.h"

#include <algorithm>
#include <chrono>
#include <system_error>
#include <cstdio>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/log.h"
#include "engine/mapped_decode.h"
#include "engine/picture_check.h"
#include "engine/texture_cache.h"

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
    // The file's version too: a file written anew is a new picture.
    const std::string file = content_file(name);
    const std::string version = content_reader().version_of(file);
    if (version.empty()) return {};
    char readers[48];
    std::snprintf(readers, sizeof readers, "%p|%p|", static_cast<const void*>(&texture_source()),
                  static_cast<const void*>(&content_reader()));
    return readers + version + "|" + content_root() + "|" + file;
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
    std::vector<std::string> keys;
    keys.reserve(names.size());
    for (const std::string& name : names) keys.push_back(key_of(name));
    {
        std::lock_guard<std::mutex> lock(mutex_);
        drop_unwished(keys);
    }
    for (std::size_t k = 0; k < names.size(); ++k) {
        const std::string& key = keys[k];
        if (key.empty()) continue;  // no such file
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (entries_.count(key)) continue;
        }
        auto bytes = texture_source().bytes_of(names[k]);
        if (!bytes || bytes->empty()) continue;
        int w = 0, h = 0;
        if (!picture_to_decode(bytes->data(), bytes->size(), &w, &h))
            continue;  // not a picture the engine decodes: the frame finds that out itself
        const std::size_t size = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
        std::lock_guard<std::mutex> lock(mutex_);
        if (size > budget_) continue;  // decoded in its frame
        Entry& e = entries_[key];
        e.bytes = std::move(*bytes);
        e.size = size;
        waiting_.push_back(key);
        admit_waiting();
    }
}

void DecodedPictures::drop_unwished(const std::vector<std::string>& keys) {
    const std::unordered_set<std::string> wished(keys.begin(), keys.end());
    std::vector<std::string> gone;
    for (const auto& [key, e] : entries_) {
        if (wished.count(key)) continue;
        if (e.state == State::decoding) unwished_.insert(key);
        else gone.push_back(key);
    }
    for (const std::string& key : gone) erase(key);
    for (const std::string& key : keys) unwished_.erase(key);
}

void DecodedPictures::erase(const std::string& key) {
    auto it = entries_.find(key);
    if (it == entries_.end()) return;
    if (it->second.state != State::waiting) held_bytes_ -= it->second.size;
    if (it->second.state == State::queued) queue_.erase(std::find(queue_.begin(), queue_.end(), key));
    if (it->second.state == State::waiting) waiting_.erase(std::find(waiting_.begin(), waiting_.end(), key));
    entries_.erase(it);
}

void DecodedPictures::admit_waiting() {
    while (!waiting_.empty()) {
        Entry& e = entries_.at(waiting_.front());
        if (held_bytes_ + e.size > budget_) return;  // the first in line waits, and the rest behind it
        // The pixels' room is made here, on the render thread, which frees
        // it: a buffer the worker made and another thread freed could go back
        // to a heap of the worker's own, which keeps its pages.
        auto room = std::make_shared<DecodedPicture>();
        room->image.rgba.resize(e.size);
        e.picture = std::move(room);
        e.state = State::queued;
        held_bytes_ += e.size;
        queue_.push_back(waiting_.front());
        waiting_.pop_front();
        start_worker();
        wake_.notify_one();
    }
}

void DecodedPictures::work() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || (!held_ && !queue_.empty()); });
        if (stopping_) return;
        const std::string key = queue_.front();
        queue_.pop_front();
        Entry& e = entries_.at(key);  // a queued entry is in the queue once
        e.state = State::decoding;
        std::vector<unsigned char> bytes = std::move(e.bytes);
        auto picture = std::const_pointer_cast<DecodedPicture>(std::move(e.picture));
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
        // The entry stays while it is decoded: only this thread ends that state.
        Entry& done = entries_.at(key);
        if (picture && !unwished_.count(key)) {
            done.state = State::ready;
            done.picture = std::move(picture);
        } else {
            // Not a picture (the render thread finds that out itself), or no longer wished for.
            unwished_.erase(key);
            held_bytes_ -= done.size;
            entries_.erase(key);
            lock.unlock();
            picture.reset();  // its room goes back outside the lock
            lock.lock();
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
    if (it->second.state == State::decoding) {
        // Being decoded now: the rest of that decode is the shortest way to its pixels.
        unwished_.erase(key);
        done_.wait(lock, [&] {
            it = entries_.find(key);
            return it == entries_.end() || it->second.state != State::decoding;
        });
        if (it == entries_.end()) return nullptr;
    }
    // Ready: it leaves the store for the GPU. Not started: decoded by the caller instead.
    std::shared_ptr<const DecodedPicture> picture;
    if (it->second.state == State::ready) picture = std::move(it->second.picture);
    erase(key);
    admit_waiting();
    done_.notify_all();
    return picture;
}

void DecodedPictures::admit() {
    std::lock_guard<std::mutex> lock(mutex_);
    admit_waiting();
}

bool DecodedPictures::coming(const std::string& name) const {
    const std::string key = key_of(name);
    if (key.empty()) return false;
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = entries_.find(key);
    return it != entries_.end() && it->second.state != State::ready;
}

bool DecodedPictures::decodes_ahead() const {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    return false;
#else
    std::lock_guard<std::mutex> lock(mutex_);
    return !no_worker_;
#endif
}

void DecodedPictures::set_budget(std::size_t bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    budget_ = bytes;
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
    drop_unwished({});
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

std::shared_ptr<const DecodedPicture> picture_of(const Texture& t, bool log_failure) {
    auto made = [](Image img) {
        auto p = std::make_shared<DecodedPicture>();
        p->cover = render::cover_of(img);
        p->image = std::move(img);
        return p;
    };
    auto whole = [](const Image& img) {
        return img.width > 0 && img.height > 0 &&
               img.rgba.size() == static_cast<std::size_t>(img.width) * img.height * 4;
    };
    if (t.image && whole(*t.image)) return made(*t.image);
    if (!t.image) {
        if (auto ahead = decoded_pictures().take(t.name); ahead && whole(ahead->image)) return ahead;
        if (auto img = texture_source().pixels_of(t.name); img && whole(*img)) return made(std::move(*img));
    }
    if (log_failure) log("picture \"%s\" does not decode; showing a stand-in", t.name.c_str());
    return made(render::stand_in());
}

}  // namespace engine
