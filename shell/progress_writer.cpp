/*
 * Stores the player's progress away from the calling thread and reports how each store went.
 * hand_over leaves a store in a single waiting slot; a worker thread, a scheduler's later call to
 * run_waiting, or the caller itself then takes it through run_one. There run_store reads the kept
 * record, merges the new state into it and writes the result. The slot, the flags and the reports
 * are shared under one mutex, which is released during the storage work.
 */
#include "shell/progress_writer.h"

#include <ctime>
#include <system_error>
#include <utility>

namespace shell {
namespace {

using Found = engine::Storage::Found;

StoreReport failed(std::string why) { return {StoreReport::Kind::failed, std::move(why), {}}; }

// The name a record that cannot be used goes to; a later attempt's, when
// one of that second is taken.
std::string set_aside_name(const std::string& name, int attempt) {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char date[32];
    std::strftime(date, sizeof date, "%Y%m%d-%H%M%S", &utc);
    // In UTC, to the second; a second attempt adds "-2", while the first adds no number.
    std::string out = name + ".unreadable-" + date;
    if (attempt > 1) out += "-" + std::to_string(attempt);
    return out;
}

}  // namespace

std::optional<std::string> set_aside(engine::Storage& storage, const std::string& name, std::string& why) {
    // A failed move, whatever its cause, leads to the next name; after nine, `why` holds the last
    // failure.
    for (int attempt = 1; attempt <= 9; ++attempt) {
        const std::string to = set_aside_name(name, attempt);
        const engine::Storage::Outcome o = storage.move(name, to);
        if (o.done) return to;
        why = o.why;
    }
    return std::nullopt;
}

StoreReport run_store(const Store& store) {
    engine::Storage& storage = *store.storage;
    std::string hold_why;
    // Taken before the read and kept until return, so it spans read, merge and write. The store
    // goes on whatever hold answers; its remark can end up in the report.
    const auto held = storage.hold(store.name, hold_why);
    const Found found = storage.read(store.name);
    if (found.kind == Found::Kind::unreadable) return failed("it cannot be read: " + found.why);

    progress::State next = store.state;
    StoreReport report;
    if (found.kind == Found::Kind::text && !store.replace) {
        const progress::Reading r = progress::read_record(found.text, static_cast<int>(store.state.complete.size()));
        if (r.state) {
            next = progress::merged(*r.state, store.state);
            if (next == *r.state) return {StoreReport::Kind::stored, hold_why, {}};  // there already
        } else if (r.later_version) {
            // The record stays untouched: neither moved aside nor overwritten.
            return failed(r.problem);
        } else {
            std::string why;
            const auto to = set_aside(storage, store.name, why);
            if (!to) return failed("it cannot be used (" + r.problem + ") and cannot be moved aside: " + why);
            report = {StoreReport::Kind::moved, *to, r.problem};
        }
    }
    const engine::Storage::Outcome o = storage.write(store.name, progress::record(next));
    if (!o.done) return failed(o.why);
    // A moved report keeps the new name in `detail`, so remarks go only into a stored one, the
    // write's before the hold's.
    if (report.kind == StoreReport::Kind::stored) report.detail = !o.why.empty() ? o.why : hold_why;
    return report;
}

ProgressWriter::~ProgressWriter() {
    std::unique_lock<std::mutex> lock(mutex_);
    stopping_ = true;
    wake_.notify_all();
    // work() needs the mutex to finish, so joining with it held would deadlock.
    lock.unlock();
    if (thread_.joinable()) thread_.join();
}

void ProgressWriter::hand_over(Store store) {
    std::unique_lock<std::mutex> lock(mutex_);
    // The store it takes the place of may have been the one to replace the record.
    if (waiting_) store.replace = store.replace || waiting_->replace;
    waiting_ = std::move(store);
    if (scheduler_) {
        // The scheduler may call run_waiting at once, which locks this same non-recursive mutex.
        lock.unlock();
        scheduler_();
        return;
    }
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    no_thread_ = true;  // a build without threads stores in the entry
#else
    if (!thread_.joinable() && !no_thread_) {
        try {
            thread_ = std::thread([this] { work(); });
        } catch (const std::system_error&) {
            no_thread_ = true;
        }
    }
#endif
    if (no_thread_) run_one(lock);
    else wake_.notify_one();
}

void ProgressWriter::wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (scheduler_ || no_thread_) {
        run_one(lock);
        return;
    }
    // run_one empties the slot before it stores, so an empty slot alone doesn't mean done.
    idle_.wait(lock, [this] { return !waiting_ && !running_; });
}

std::vector<StoreReport> ProgressWriter::take_reports() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return std::exchange(reports_, {});
}

void ProgressWriter::set_scheduler(std::function<void()> soon) {
    const std::lock_guard<std::mutex> lock(mutex_);
    scheduler_ = std::move(soon);
}

void ProgressWriter::run_waiting() {
    std::unique_lock<std::mutex> lock(mutex_);
    run_one(lock);
}

// Called with the lock held and returns with it held.
void ProgressWriter::run_one(std::unique_lock<std::mutex>& lock) {
    if (!waiting_ || running_) return;
    Store store = std::move(*waiting_);
    // Moving from an optional leaves it engaged; without the reset the same slot would count as
    // waiting again.
    waiting_.reset();
    running_ = true;
    lock.unlock();
    StoreReport report = run_store(store);
    lock.lock();
    running_ = false;
    reports_.push_back(std::move(report));
    idle_.notify_all();
}

void ProgressWriter::work() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return waiting_ || stopping_; });
        // Checked before stopping, so a store handed over before the destructor still runs.
        if (waiting_) {
            run_one(lock);
            continue;
        }
        return;  // stopping, with nothing left to store
    }
}

}  // namespace shell
