#pragma once
// Services for tests and scripted runs: every sound call, every activity
// command and every log line is recorded in order, with the game time it
// happened at. Pictures and fonts come from the real content files, so boxes
// measure as in the game.

#include <cstddef>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services.h"

namespace engine::headless {

struct Record {
    double time;       // game time, seconds
    std::string what;  // see each service
};

// A service that runs for a whole process (the Java host's library) keeps
// only its most recent records: once `limit` are kept, the oldest quarter
// goes. 0 keeps every record, as a test wants.
void keep_recent(std::vector<Record>& records, std::size_t limit);

// Records "effect NAME", "effect NAME loop", "stop effect NAME" (a loop
// stopped by its handle while it sounds), "stop effects", "pause effects",
// "resume effects", "effects volume V", "music NAME", "music NAME loop",
// "stop music", "pause music", "resume music", "music volume V".
class RecordingAudio : public Audio {
public:
    unsigned play_effect(const std::string& name, bool loop) override;
    void stop_effect(unsigned handle) override;
    void stop_all_effects() override;
    void pause_all_effects() override;
    void resume_all_effects() override;
    void set_effects_volume(float volume) override;
    void play_music(const std::string& name, bool loop) override;
    void stop_music() override;
    void pause_music() override;
    void resume_music() override;
    void set_music_volume(float volume) override;

    const std::vector<Record>& calls() const { return calls_; }
    // Names of effects played so far, in order (loops included).
    std::vector<std::string> effects() const;
    // Looping effects still sounding (not stopped since they started).
    const std::multiset<std::string>& looping() const { return looping_; }
    // The same by the handle each started with: handle -> name.
    const std::map<unsigned, std::string>& loop_handles() const { return loop_handles_; }
    // Looping effects still sounding on every recording audio of the process,
    // those already destroyed included (the tests' leak check).
    static std::size_t loops_sounding();
    bool music_playing() const { return music_playing_; }
    bool music_paused() const { return music_paused_; }
    bool effects_paused() const { return effects_paused_; }
    const std::string& music() const { return music_; }
    void clear();
    // Keeps at most this many calls, the most recent (see keep_recent).
    void set_limit(std::size_t limit) { limit_ = limit; }

private:
    void note(std::string what);
    std::vector<Record> calls_;
    std::size_t limit_ = 0;
    std::multiset<std::string> looping_;
    // Handles of the loops still sounding, with their names. One-shot effects
    // are taken as finished at once: stopping one records nothing.
    std::map<unsigned, std::string> loop_handles_;
    std::string music_;
    bool music_playing_ = false;
    bool music_paused_ = false;
    bool effects_paused_ = false;
    unsigned next_id_ = 1;
};

class RecordingUrls : public UrlOpener {
public:
    void open_url(const std::string& text) override;
    const std::vector<Record>& calls() const { return calls_; }
    std::vector<std::string> texts() const;
    void clear() { calls_.clear(); }

private:
    std::vector<Record> calls_;
};

class RecordingLog : public LogSink {
public:
    void write(std::string_view line) override;
    const std::vector<Record>& lines() const { return lines_; }
    bool contains(std::string_view text) const;  // some line contains the text
    std::size_t count(std::string_view text) const;  // lines equal to the text
    void clear() { lines_.clear(); }
    // Also echo every line to stderr (off by default).
    void set_echo(bool on) { echo_ = on; }
    // Keeps at most this many lines, the most recent (see keep_recent).
    void set_limit(std::size_t limit) { limit_ = limit; }

private:
    std::vector<Record> lines_;
    std::size_t limit_ = 0;
    bool echo_ = false;
};

// Keeps its texts in memory and records every call: "read NAME", "write
// NAME", "move NAME to TO", "hold NAME" and "let go NAME" (the hold ends),
// "remove leftovers NAME". Told to, it refuses every write as a full disk
// would, finds a name unreadable, or keeps writes waiting until let go (so a
// test can see that nothing but the writer waits for the disk). Safe to use
// from the progress writer's thread while the test looks on.
class RecordingStorage : public Storage {
public:
    Found read(const std::string& name) override;
    Outcome write(const std::string& name, const std::string& text) override;
    Outcome move(const std::string& name, const std::string& to) override;
    std::unique_ptr<Hold> hold(const std::string& name, std::string& why) override;
    void remove_leftovers(const std::string& name) override;

    std::vector<std::string> calls() const;
    // How many writes were asked for (kept or refused).
    std::size_t writes() const;
    // What is kept under each name (to look at or set while no store runs).
    std::map<std::string, std::string>& texts() { return texts_; }
    void set_failing(bool failing);
    // `name` reads as there but unreadable for `why`; an empty `why` ends it.
    void set_unreadable(const std::string& name, const std::string& why);
    // While held back, a write waits (for at most a minute) until let go.
    void hold_back_writes(bool held);
    // Writes waiting now.
    std::size_t writes_waiting() const;
    void clear();

private:
    class Held;
    void note(std::string what);

    mutable std::mutex mutex_;
    std::condition_variable let_go_;
    std::vector<std::string> calls_;
    std::map<std::string, std::string> texts_;
    std::map<std::string, std::string> unreadable_;
    bool failing_ = false;
    bool held_back_ = false;
    std::size_t waiting_ = 0;
};

}  // namespace engine::headless
