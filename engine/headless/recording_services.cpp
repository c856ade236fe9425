/*
 * Implements the sound, link, log and storage services by appending a timed text record for a call
 * and keeping a little state beside it. In the audio recorder a sounding loop lives in three
 * places that must change together: the multiset of names, the map of handles and the process-wide
 * count. Some queries read the record texts back by their prefix, so changing the wording of a
 * record changes their answers.
 */
#include "engine/headless/recording_services.h"

#include <algorithm>
#include <cstdio>

#include "engine/director.h"
#include "engine/log.h"

namespace engine::headless {
namespace {
double now() { return director().game_time(); }
std::size_t sounding = 0;
}  // namespace

void keep_recent(std::vector<Record>& records, std::size_t limit) {
    if (limit == 0 || records.size() < limit) return;
    // Callers trim before they append. With a limit of 100, the call that finds 100 records drops
    // 25, and the append makes 76, so the costly shift of the vector happens once in many calls.
    // The max makes limits below 4, whose quarter is 0, still drop one.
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
        loop_handles_.emplace(next_id_, name);
        ++sounding;
    }
    // One-shot effects use up a handle too, so their handles are not found among the loops.
    return next_id_++;
}
void RecordingAudio::stop_effect(unsigned handle) {
    const auto it = loop_handles_.find(handle);
    if (it == loop_handles_.end()) return;
    note("stop effect " + it->second);
    // Erases through an iterator to remove one entry. Erasing by name would remove every loop of
    // that name, while the count and the handle map lose just one.
    looping_.erase(looping_.find(it->second));
    --sounding;
    loop_handles_.erase(it);
}
void RecordingAudio::stop_all_effects() {
    note("stop effects");
    // Takes off this recorder's loops only, and before the clear, which would make the size 0.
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
        // Matches at position 0 only, so "stop effect NAME" and "effects volume V" are passed
        // over. "effect boom loop" is cut to "boom loop" and then to "boom".
        if (r.what.rfind("effect ", 0) != 0) continue;
        std::string name = r.what.substr(7);
        if (name.size() > 5 && name.compare(name.size() - 5, 5, " loop") == 0) name.resize(name.size() - 5);
        out.push_back(name);
    }
    return out;
}

void RecordingAudio::clear() {
    calls_.clear();
    // Drops the loops without recording a stop. next_id_ is left alone, so a handle given out
    // before the clear does not name a loop started after it.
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
    // The view's text belongs to the caller, so the record takes its own copy.
    lines_.push_back({now(), std::string(line)});
    // A string_view need not end in a null character, so the length is passed along.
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

std::optional<std::string> RecordingStorage::read(const std::string& name) {
    calls_.push_back({now(), "read " + name});
    const auto it = texts_.find(name);
    if (it == texts_.end()) return std::nullopt;
    return it->second;
}

bool RecordingStorage::write(const std::string& name, const std::string& text) {
    calls_.push_back({now(), "write " + name});
    // A refused write leaves any text already kept under the name as it was.
    if (failing_ || !storage_name(name)) return false;
    texts_[name] = text;
    return true;
}

std::size_t RecordingStorage::writes() const {
    return static_cast<std::size_t>(std::count_if(calls_.begin(), calls_.end(),
                                                  [](const Record& r) { return r.what.rfind("write ", 0) == 0; }));
}

}  // namespace engine::headless
