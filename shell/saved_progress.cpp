#include "shell/saved_progress.h"

#include <memory>
#include <optional>
#include <utility>

#include "cases/progress.h"
#include "engine/file_storage.h"
#include "engine/log.h"
#include "engine/services.h"
#include "shell/progress_writer.h"

namespace shell {
namespace {

using Found = engine::Storage::Found;

struct Keeper {
    ProgressOptions options;
    // The storage of keep_progress_in(); declared before the writer, which
    // may still be using it when the process ends.
    std::unique_ptr<engine::FileStorage> files;
    // The storage of this launch; null: the game is kept in memory only.
    engine::Storage* storage = nullptr;
    // What was last handed to the writer, with the lines of the record this
    // game does not know.
    progress::State handed_over;
    bool replace_next = false;  // --fresh: the first store replaces the record
    bool failing = false;
    int launches = 0;
    ProgressWriter writer;
};

Keeper& keeper() {
    static Keeper k;
    return k;
}

engine::Storage* installed_storage() { return engine::installed_services().storage; }

int cases_complete(const progress::State& s) {
    int n = 0;
    // Sums the flags, so the result is a count of cases only while each flag is 0 or 1.
    for (const int f : s.complete) n += f;
    return n;
}

// A line for the log and, when something is not as it should be, the player.
void tell(const std::string& message) {
    engine::log("progress: %s", message.c_str());
    if (const auto& player = keeper().options.tell_player) player(message);
}

std::string where(const std::string& name) { return keeper().storage->where(name); }

void stay_in_memory() { keeper().storage = nullptr; }

// What the writer did since the last look, told on the render thread.
void take_reports() {
    Keeper& k = keeper();
    if (!k.storage) {
        k.writer.take_reports();
        return;
    }
    const std::string& name = k.options.name;
    for (const StoreReport& r : k.writer.take_reports()) {
        switch (r.kind) {
        case StoreReport::Kind::stored:
            if (!r.detail.empty()) engine::log("progress: \"%s\": %s", name.c_str(), r.detail.c_str());
            if (k.failing) tell("the progress is saved in " + where(name) + " again");
            k.failing = false;
            break;
        case StoreReport::Kind::moved:
            tell("the saved progress in " + where(name) + " could not be used (" + r.problem + "); it is kept as " +
                 where(r.detail) + ", and this game's progress is saved in its place");
            k.failing = false;
            break;
        case StoreReport::Kind::failed:
            if (!k.failing)
                tell("the progress could not be saved in " + where(name) + " (" + r.detail +
                     "); tried again at the next change and when the game is paused");
            k.failing = true;
            break;
        }
    }
}

// A launch found a record it cannot use: moved aside, or, where it cannot
// be, left alone with the game in memory only.
void set_aside_at_launch(const std::string& problem) {
    Keeper& k = keeper();
    const std::string& name = k.options.name;
    std::string why;
    if (const auto to = set_aside(*k.storage, name, why)) {
        tell("the saved progress in " + where(name) + " could not be used (" + problem + "); it is kept as " +
             where(*to) + ", and a new game begins");
        return;
    }
    tell("the saved progress in " + where(name) + " could not be used (" + problem + ") and cannot be moved aside (" +
         why + "); it is left as it is, and this game's progress is kept for this run only");
    stay_in_memory();
}

}  // namespace

void set_progress_options(const ProgressOptions& options) { keeper().options = options; }

bool keep_progress_in(const std::string& folder) {
    Keeper& k = keeper();
    if (k.launches > 0) {
        engine::log("progress: a storage in %s after the launch is refused; the progress stays in memory only",
                    folder.c_str());
        return false;
    }
    k.writer.wait();
    k.files = std::make_unique<engine::FileStorage>(folder);
    engine::Services s = engine::installed_services();
    s.storage = k.files.get();
    engine::install_services(s);
    return true;
}

void restore_progress() {
    Keeper& k = keeper();
    ++k.launches;
    k.writer.wait();  // a relaunch in the tests: the last process's stores are its own
    k.writer.take_reports();
    k.storage = installed_storage();
    k.failing = false;
    k.replace_next = false;
    if (!k.storage) return;  // memory only
    // A launch is a new process's: fresh, unless a good record says otherwise.
    progress::reset();
    const std::string& name = k.options.name;
    std::string hold_why;
    const auto held = k.storage->hold(name, hold_why);
    if (held) k.storage->remove_leftovers(name);
    if (!hold_why.empty()) engine::log("progress: %s", hold_why.c_str());

    progress::State restored;
    if (k.options.fresh) {
        engine::log("progress: starting afresh; \"%s\" is replaced at the first change", name.c_str());
        k.replace_next = true;
    } else if (const Found found = k.storage->read(name); found.kind == Found::Kind::nothing) {
        engine::log("progress: no \"%s\" yet; a new game", name.c_str());
    } else if (found.kind == Found::Kind::unreadable) {
        tell("the saved progress in " + where(name) + " cannot be read (" + found.why +
             "); it is left as it is, and this game's progress is kept for this run only");
        stay_in_memory();
    } else if (const progress::Reading r = progress::read_record(found.text); r.later_version) {
        tell("the saved progress in " + where(name) + " cannot be used (" + r.problem +
             "); it is left as it is, and this game's progress is kept for this run only");
        stay_in_memory();
    } else if (!r.state) {
        set_aside_at_launch(r.problem);
    } else {
        restored = *r.state;
        progress::apply(restored);
        engine::log("progress: restored from \"%s\": %d of %d cases complete, %d hints left", name.c_str(),
                    cases_complete(restored), progress::case_count(), restored.hint);
    }
    k.handed_over = progress::current();
    k.handed_over.others = restored.others;
}

namespace {

// Hands the progress to the writer if it changed since it was last handed
// over (or, with `again`, if a store failed since).
void hand_over(bool again) {
    Keeper& k = keeper();
    take_reports();
    if (!k.storage) return;
    progress::State now = progress::current();
    now.others = k.handed_over.others;
    if (now == k.handed_over && !(again && k.failing)) return;
    k.handed_over = now;
    k.writer.hand_over({k.storage, k.options.name, now, std::exchange(k.replace_next, false)});
}

}  // namespace

void store_progress() {
    hand_over(false);
    take_reports();  // a store run in the entry itself (no writer thread)
}

void finish_stores() {
    hand_over(false);
    keeper().writer.wait();
    take_reports();
    if (!keeper().failing) return;
    hand_over(true);
    keeper().writer.wait();
    take_reports();
}

void set_store_scheduler(std::function<void()> soon) { keeper().writer.set_scheduler(std::move(soon)); }

void run_waiting_store() {
    keeper().writer.run_waiting();
    take_reports();
}

}  // namespace shell
