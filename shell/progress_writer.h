#pragma once
// The writer of the player's progress: stores run off the render thread, in
// the order they were handed over, and a store handed over while another
// waits takes its place (only the latest state matters). What each store
// found and did comes back as a report, which the render thread takes and
// tells (the log is the render thread's).

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "cases/progress.h"
#include "engine/services.h"

namespace shell {

// One store: the state to keep, where, and how.
struct Store {
    engine::Storage* storage = nullptr;
    std::string name;
    progress::State state;
    // The first store of a game started afresh: what is kept is replaced, not merged.
    bool replace = false;
};

// What a store found and did.
struct StoreReport {
    enum class Kind {
        stored,     // kept (or already there); `detail`: a remark for the log, if any
        moved,      // the record could not be used: moved to `detail`, then the state stored
        failed,     // nothing written; `detail`: why
    };
    Kind kind = Kind::stored;
    std::string detail;
    std::string problem;  // moved: what was wrong with the record
};

// The store itself: holds the record, reads it, merges and writes. Runs on
// any thread; touches nothing but the storage.
StoreReport run_store(const Store& store);

// Moves a record that cannot be used out of the way, to
// "NAME.unreadable-DATE" beside it: the name it went to, or nothing (and why not).
std::optional<std::string> set_aside(engine::Storage& storage, const std::string& name, std::string& why);

class ProgressWriter {
public:
    ProgressWriter() = default;
    ProgressWriter(const ProgressWriter&) = delete;
    ProgressWriter& operator=(const ProgressWriter&) = delete;
    // Finishes what was handed over, then stops the thread.
    ~ProgressWriter();

    // Hands a store over (it replaces one still waiting).
    void hand_over(Store store);
    // Returns once every store handed over is done.
    void wait();
    // The reports since the last call, oldest first.
    std::vector<StoreReport> take_reports();

    // See shell::set_store_scheduler.
    void set_scheduler(std::function<void()> soon);
    void run_waiting();

private:
    void work();
    void run_one(std::unique_lock<std::mutex>& lock);

    std::mutex mutex_;
    std::condition_variable wake_;  // the thread: a store waits, or stop
    std::condition_variable idle_;  // wait(): nothing waits or runs
    std::optional<Store> waiting_;
    bool running_ = false;
    bool stopping_ = false;
    std::vector<StoreReport> reports_;
    std::function<void()> scheduler_;
    bool no_thread_ = false;
    std::thread thread_;
};

}  // namespace shell
