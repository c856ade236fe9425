#pragma once
// Pictures decoded ahead of the frame that needs them.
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
// The store holds pictures only on their way to the GPU: a picture taken
// leaves it. It never holds more decoded bytes than its budget; pictures
// asked for that do not fit yet wait their turn (only their file's bytes are
// held) until taken ones make room. A picture bigger than the whole budget
// is left to its frame.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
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
    // 4 MB of decoded pixels on their way: a full-window picture and then
    // some. Every MB held adds about one to the process's peak.
    static constexpr std::size_t default_budget = std::size_t{4} << 20;

    explicit DecodedPictures(std::size_t budget = default_budget);
    ~DecodedPictures();  // stops the worker; a picture it is decoding is finished first
    DecodedPictures(const DecodedPictures&) = delete;
    DecodedPictures& operator=(const DecodedPictures&) = delete;

    // Render thread. Hands the pictures not held or on their way yet to the
    // worker, in order, reading their bytes from the texture source; a source
    // that gives no bytes (it makes its pixels otherwise) is left alone. Each
    // call is the whole wish: what an earlier one asked for and this one does
    // not is dropped.
    void prefetch(const std::vector<std::string>& names);
    // Render thread. The decoded picture of that name from the current
    // texture source, if one is held or is being decoded (then it waits for
    // it); it leaves the store. Null when the caller decodes it itself (a job
    // not started yet is taken back from the worker).
    std::shared_ptr<const DecodedPicture> take(const std::string& name);
    // Render thread, once a frame while pictures are wished for: the waiting
    // ones that fit now get their room and go to the worker.
    void admit();
    // Render thread. True while the worker is still to bring that picture
    // (waiting for room, queued or being decoded); false when it is ready or
    // was never asked for.
    bool coming(const std::string& name) const;
    // False where no worker can be made: every picture is decoded in its frame.
    bool decodes_ahead() const;

    void set_budget(std::size_t bytes);  // for what is asked for from now on
    std::size_t budget() const;
    std::size_t held_bytes() const;  // decoded pixels held now, and rooms made for them
    std::size_t held() const;        // pictures held now, decoded, on their way or waiting
    void clear();

    // For tests and benchmarks: holds the worker back (jobs wait, and are
    // taken back by `take`), and waits until it has nothing left to do, at
    // most `seconds` (false when it had not finished by then).
    void hold_worker(bool held);
    bool wait_idle(double seconds);

private:
    enum class State { waiting, queued, decoding, ready };
    struct Entry {
        State state = State::waiting;
        std::vector<unsigned char> bytes;  // until decoded
        std::shared_ptr<const DecodedPicture> picture;
        std::size_t size = 0;  // its decoded bytes (from the file's header until decoded)
    };
    // Entries are named by the source, the content reader and the file with
    // its version, so pictures of another content, another source or an
    // older file never stand in for each other.
    static std::string key_of(const std::string& name);
    void work();
    void start_worker();  // with mutex_ held
    // With mutex_ held: drops what is not among `keys` (except a picture
    // being decoded, which is dropped when done).
    void drop_unwished(const std::vector<std::string>& keys);
    // With mutex_ held, on the render thread: gives the waiting pictures that
    // now fit their pixels' room and queues them, in the order asked.
    void admit_waiting();
    void erase(const std::string& key);  // with mutex_ held

    mutable std::mutex mutex_;
    std::condition_variable wake_;  // the worker: a job, or the end
    std::condition_variable done_;  // the render thread: a picture ready, or the queue empty
    std::unordered_map<std::string, Entry> entries_;
    std::deque<std::string> queue_;    // keys of queued entries, in order
    std::deque<std::string> waiting_;  // keys of waiting entries, in order
    std::unordered_set<std::string> unwished_;  // being decoded, dropped when done
    std::size_t budget_;
    std::size_t held_bytes_ = 0;
    bool held_ = false;
    bool stopping_ = false;
    bool busy_ = false;
    bool no_worker_ = false;  // none can be made here: nothing is decoded ahead
    std::thread worker_;
};

// The process's store (its worker starts with the first prefetch).
DecodedPictures& decoded_pictures();

struct Texture;
// The pixels of a texture of the cache and their opaque parts, for the
// renderer to upload: engine-made ones carry them; pictures come from the
// store when its worker decoded them ahead, else are decoded now from the
// texture source; the stand-in (said in the log when `log_failure`) when
// neither works.
std::shared_ptr<const DecodedPicture> picture_of(const Texture& t, bool log_failure);

}  // namespace engine
