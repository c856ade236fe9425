/*
 * Test doubles for the engine's sound, URL, log and storage services: calls are turned into short
 * text records that a test reads back. Audio, URL and log records are stamped with the director's
 * game time; storage records are bare strings, guarded by a mutex along with the rest of its state
 * so that a second thread may write. Audio also tracks which loops still sound, in a per-object
 * set and handle map and in one process-wide count, and these must change together. Storage keeps
 * its texts in memory and can be switched to refuse, hide or delay them.
 */
#include "engine/headless/recording_services.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "engine/director.h"
#include "engine/log.h"

namespace engine::headless {
namespace {
double now() { return director().game_time(); }
std::size_t sounding = 0;
}  // namespace

// Callers run this before they append, so the list never grows past a fixed limit. With a limit of
// 100, the call that finds 100 records drops 25, and the append then makes 76. Dropping a batch
// spares shifting the whole vector on every append; the minimum of 1 matters for limits below 4,
// where the quarter rounds to 0.
void keep_recent(std::vector<Record>& records, std::size_t limit) {
    if (limit == 0 || records.size() < limit) return;
    const std::size_t drop = std::max<std::size_t>(1, limit / 4);
    records.erase(records.begin(), records.begin() + static_cast<std::ptrdiff_t>(drop));
}

std::size_t RecordingAudio::loops_sounding() { return sounding; }

void RecordingAudio::note(std::string what) {
    keep_recent(calls_, limit_);
    calls_.push_back({now(), std::move(what)});
}

unsigned RecordingAudio::play_effect(const std::string& name, bool loop) {
    note(loop ? "effect " + name + " loop" : "effect " + name);
    if (loop) {
        looping_.insert(name);
        // The handle stored here is the one returned below, so the id may only advance after this.
        loop_handles_.emplace(next_id_, name);
        ++sounding;
    }
    return next_id_++;
}
void RecordingAudio::stop_effect(unsigned handle) {
    const auto it = loop_handles_.find(handle);
    if (it == loop_handles_.end()) return;
    note("stop effect " + it->second);
    // Erasing by iterator removes a single entry. Erasing by name would drop every loop of that
    // name while the count falls by just one.
    looping_.erase(looping_.find(it->second));
    --sounding;
    loop_handles_.erase(it);
}
void RecordingAudio::stop_all_effects() {
    note("stop effects");
    // The set's size is this object's share of the process-wide count, so it has to be subtracted
    // before the set is emptied.
    sounding -= looping_.size();
    looping_.clear();
    loop_handles_.clear();
}
void RecordingAudio::pause_all_effects() {
    note("pause effects");
    effects_paused_ = true;
}
void RecordingAudio::resume_all_effects() {
    note("resume effects");
    effects_paused_ = false;
}
void RecordingAudio::set_effects_volume(float v) { note(format("effects volume %.2f", v)); }
void RecordingAudio::play_music(const std::string& name, bool loop) {
    note(loop ? "music " + name + " loop" : "music " + name);
    music_ = name;
    music_playing_ = true;
    music_paused_ = false;
}
void RecordingAudio::stop_music() {
    note("stop music");
    music_playing_ = false;
}
void RecordingAudio::pause_music() {
    note("pause music");
    music_paused_ = true;
}
void RecordingAudio::resume_music() {
    note("resume music");
    music_paused_ = false;
}
void RecordingAudio::set_music_volume(float v) { note(format("music volume %.2f", v)); }

std::vector<std::string> RecordingAudio::effects() const {
    std::vector<std::string> out;
    for (const Record& r : calls_) {
        // The trailing space in the prefix keeps out "effects volume 0.50", and matching at
        // position 0 keeps out "stop effect NAME".
        if (r.what.rfind("effect ", 0) != 0) continue;
        std::string name = r.what.substr(7);
        // "effect rain loop" has become "rain loop" here, 9 characters, and is cut to 4, "rain".
        if (name.size() > 5 && name.compare(name.size() - 5, 5, " loop") == 0) name.resize(name.size() - 5);
        out.push_back(name);
    }
    return out;
}

// The handle counter is not reset, so a handle from before the clear matches no later loop, and
// stopping it records nothing.
void RecordingAudio::clear() {
    calls_.clear();
    sounding -= looping_.size();
    looping_.clear();
    loop_handles_.clear();
    music_.clear();
    music_playing_ = music_paused_ = effects_paused_ = false;
}

void RecordingUrls::open_url(const std::string& text) { calls_.push_back({now(), text}); }

std::vector<std::string> RecordingUrls::texts() const {
    std::vector<std::string> out;
    for (const Record& r : calls_) out.push_back(r.what);
    return out;
}

void RecordingLog::write(std::string_view line) {
    keep_recent(lines_, limit_);
    lines_.push_back({now(), std::string(line)});
    // A string_view need not end in a null character, so the length is passed explicitly.
    if (echo_) std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

bool RecordingLog::contains(std::string_view text) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const Record& r) { return r.what.find(text) != std::string::npos; });
}

std::size_t RecordingLog::count(std::string_view text) const {
    return static_cast<std::size_t>(
        std::count_if(lines_.begin(), lines_.end(), [&](const Record& r) { return r.what == text; }));
}

// Its destructor writes to the storage it refers to, so the storage must outlive every hold it
// gave out.
class RecordingStorage::Held : public Storage::Hold {
public:
    Held(RecordingStorage& storage, std::string name) : storage_(storage), name_(std::move(name)) {}
    ~Held() override { storage_.note("let go " + name_); }

private:
    RecordingStorage& storage_;
    std::string name_;
};

// Takes the mutex itself, and the mutex is not recursive: callers must note first and lock
// afterwards.
void RecordingStorage::note(std::string what) {
    const std::lock_guard<std::mutex> lock(mutex_);
    calls_.push_back(std::move(what));
}

Storage::Found RecordingStorage::read(const std::string& name) {
    note("read " + name);
    const std::lock_guard<std::mutex> lock(mutex_);
    // Checked before the kept texts, so an unreadable mark hides a text without losing it.
    if (const auto u = unreadable_.find(name); u != unreadable_.end()) return {Found::Kind::unreadable, {}, u->second};
    const auto it = texts_.find(name);
    if (it == texts_.end()) return {};
    return {Found::Kind::text, it->second, {}};
}

Storage::Outcome RecordingStorage::write(const std::string& name, const std::string& text) {
    note("write " + name);
    std::unique_lock<std::mutex> lock(mutex_);
    ++waiting_;
    // Waiting releases the mutex, so the test can still inspect the storage or lift the hold. The
    // result is ignored: after a minute the write carries on even if still held back.
    let_go_.wait_for(lock, std::chrono::minutes(1), [this] { return !held_back_; });
    --waiting_;
    if (!storage_name(name)) return {false, "not a name"};
    // Tested after the wait, so a failure switched on while a write is held back applies to that
    // write too.
    if (failing_) return {false, "No space left on device"};
    texts_[name] = text;
    return {true, {}};
}

Storage::Outcome RecordingStorage::move(const std::string& name, const std::string& to) {
    note("move " + name + " to " + to);
    const std::lock_guard<std::mutex> lock(mutex_);
    const auto it = texts_.find(name);
    // An existing target is never overwritten, which also refuses moving a name onto itself.
    if (it == texts_.end() || texts_.count(to)) return {false, "cannot move"};
    texts_[to] = it->second;
    texts_.erase(it);
    return {true, {}};
}

std::unique_ptr<Storage::Hold> RecordingStorage::hold(const std::string& name, std::string&) {
    note("hold " + name);
    return std::make_unique<Held>(*this, name);
}

void RecordingStorage::remove_leftovers(const std::string& name) { note("remove leftovers " + name); }

std::vector<std::string> RecordingStorage::calls() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return calls_;
}

std::size_t RecordingStorage::writes() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<std::size_t>(std::count_if(calls_.begin(), calls_.end(),
                                                  [](const std::string& c) { return c.rfind("write ", 0) == 0; }));
}

void RecordingStorage::set_failing(bool failing) {
    const std::lock_guard<std::mutex> lock(mutex_);
    failing_ = failing;
}

void RecordingStorage::set_unreadable(const std::string& name, const std::string& why) {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (why.empty()) unreadable_.erase(name);
    else unreadable_[name] = why;
}

void RecordingStorage::hold_back_writes(bool held) {
    const std::lock_guard<std::mutex> lock(mutex_);
    held_back_ = held;
    // Waking on either change is harmless, as each waiting write checks the flag again.
    let_go_.notify_all();
}

std::size_t RecordingStorage::writes_waiting() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return waiting_;
}

// Forgets only the calls, so the write count restarts at 0; texts, unreadable marks and the
// failing and held-back switches stay.
void RecordingStorage::clear() {
    const std::lock_guard<std::mutex> lock(mutex_);
    calls_.clear();
}

}  // namespace engine::headless
