#pragma once
// Pictures decoded ahead of the frame that needs them, and kept a while.
//
// The game runs on one thread; this adds one worker that does nothing but
// turn a picture file's bytes into pixels (and find the picture's opaque
// parts). The render thread reads the bytes, hands them over, and takes the
// pixels back when it uploads the picture: if the worker has them, they are
// used; if it is decoding that picture now, the render thread waits for it;
// if it has not started, the render thread takes the job back and decodes it
// itself. Either way the pixels are the very same, so a frame never depends on
// how far the worker got. No GL and no game state is touched off the render
// thread.
//
// What was decoded stays within a budget of decoded bytes, so opening a case
// again soon after leaving it does not decode its pictures again. Over the
// budget, pictures already used go first, the least recently used first;
// a picture asked for ahead that would not fit even then is left to be
// decoded in its frame, so the store never holds more than its budget.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/render/picture.h"
#include "engine/services.h"

namespace engine {

struct DecodedPicture {
    Image image;
    render::PictureCover cover;
};

class DecodedPictures {
public:
    // 4 MB of decoded pixels: a small case's own pictures (they take 3 to
    // 8 MB). Every MB held adds about one to the process's peak (with a
    // software renderer the uploaded pictures are in memory too).
    static constexpr std::size_t default_budget = std::size_t{4} << 20;

    explicit DecodedPictures(std::size_t budget = default_budget);
    ~DecodedPictures();  // stops the worker; a picture it is decoding is finished first
    DecodedPictures(const DecodedPictures&) = delete;
    DecodedPictures& operator=(const DecodedPictures&) = delete;

    // Render thread. Hands the pictures not held or on their way yet to the
    // worker, reading their bytes from the texture source; a source that
    // gives no bytes (it makes its pixels otherwise) is left alone.
    void prefetch(const std::vector<std::string>& names);
    // Render thread. The decoded picture of that name from the current
    // texture source, if one is held or is being decoded (then it waits for
    // it); null when the caller decodes it itself (a job not started yet is
    // taken back from the worker).
    std::shared_ptr<const DecodedPicture> take(const std::string& name);
    // Render thread. Keeps a picture decoded by the caller, as if prefetched.
    void keep(const std::string& name, std::shared_ptr<const DecodedPicture> picture);

    void set_budget(std::size_t bytes);
    std::size_t budget() const;
    std::size_t held_bytes() const;  // decoded pixels held now
    std::size_t held() const;        // pictures held now, decoded or on their way
    void clear();

    // For tests and benchmarks: holds the worker back (jobs wait, and are
    // taken back by `take`), and waits until it has nothing left to do, at
    // most `seconds` (false when it had not finished by then).
    void hold_worker(bool held);
    bool wait_idle(double seconds);

private:
    enum class State { queued, decoding, ready };
    struct Entry {
        State state = State::queued;
        std::vector<unsigned char> bytes;  // until decoded
        std::shared_ptr<const DecodedPicture> picture;
        std::size_t size = 0;    // its decoded bytes (from the file's header until decoded)
        std::uint64_t used = 0;  // when last asked for
        bool taken = false;      // asked for since it was decoded ahead
    };
    // Entries are named by the source and the file, so pictures of another
    // content folder or another source never stand in for each other.
    static std::string key_of(const std::string& name);
    void work();
    void start_worker();  // with mutex_ held
    // With mutex_ held: drops ready pictures until `more` bytes fit in the
    // budget, the oldest first, only used ones unless `any` (then used ones
    // first); false if they do not fit.
    bool make_room(std::size_t more, bool any = false);

    mutable std::mutex mutex_;
    std::condition_variable wake_;  // the worker: a job, or the end
    std::condition_variable done_;  // the render thread: a picture ready, or the queue empty
    std::unordered_map<std::string, Entry> entries_;
    std::deque<std::string> queue_;  // keys of queued entries, in order
    std::size_t budget_;
    std::size_t held_bytes_ = 0;
    std::uint64_t clock_ = 0;
    bool held_ = false;
    bool stopping_ = false;
    bool busy_ = false;
    bool no_worker_ = false;  // none can be made here: nothing is decoded ahead
    std::thread worker_;
};

// The process's store (its worker starts with the first prefetch).
DecodedPictures& decoded_pictures();

}  // namespace engine
