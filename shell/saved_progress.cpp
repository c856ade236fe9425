/*
 * Keeps the game's progress in step with one named record in the installed storage.
 * restore_progress runs at launch, loads the record or leaves the game fresh, and takes the result
 * as the baseline. store_progress compares later states with that baseline and writes only when
 * they differ. One process-wide Keeper carries the options, baseline and failure flag between
 * calls, so options and folder must be set before the launch.
 */
#include "shell/saved_progress.h"

#include <memory>
#include <optional>

#include "cases/progress.h"
#include "engine/file_storage.h"
#include "engine/log.h"
#include "engine/services.h"

namespace shell {
namespace {

struct Keeper {
    ProgressOptions options;
    // What was last handed to the storage (kept or not); nothing: the game is not kept.
    std::optional<progress::State> written;
    // True from a failed write until one succeeds or the next launch; it limits the log to one
    // line per run of failures.
    bool failing = false;
    int launches = 0;
};

Keeper& keeper() {
    static Keeper k;
    return k;
}

engine::Storage* installed_storage() { return engine::installed_services().storage; }

// Takes the state as the new baseline even if the write fails, so unchanged progress is not
// written again at the end of each entry.
void write(engine::Storage& storage, const progress::State& state) {
    Keeper& k = keeper();
    k.written = state;
    if (storage.write(k.options.name, progress::record(state))) {
        if (k.failing) engine::log("progress: \"%s\" is stored again", k.options.name.c_str());
        k.failing = false;
    } else if (!k.failing) {
        engine::log("progress: \"%s\" could not be stored; tried again at the next change and when the app goes to "
                    "the background",
                    k.options.name.c_str());
        k.failing = true;
    }
}

int cases_complete(const progress::State& s) {
    int n = 0;
    // Sums the flags, so the result is a count of cases only while each flag is 0 or 1.
    for (const int f : s.complete) n += f;
    return n;
}

}  // namespace

void set_progress_options(const ProgressOptions& options) { keeper().options = options; }

bool keep_progress_in(const std::string& folder) {
    if (keeper().launches > 0) {
        engine::log("progress: a storage in %s after the launch is refused; the progress stays in memory only",
                    folder.c_str());
        return false;
    }
    // Process-wide, like the application: never destroyed while the game runs.
    static std::unique_ptr<engine::FileStorage> files;
    files = std::make_unique<engine::FileStorage>(folder);
    engine::Services s = engine::installed_services();
    // The services get a plain pointer; the static above keeps ownership.
    s.storage = files.get();
    engine::install_services(s);
    return true;
}

void restore_progress() {
    Keeper& k = keeper();
    ++k.launches;
    // Cleared before the storage check: with no storage the baseline stays empty, and both store
    // functions return early.
    k.written.reset();
    k.failing = false;
    engine::Storage* storage = installed_storage();
    if (!storage) return;  // memory only
    // A launch is a new process's: fresh, unless a good record says otherwise.
    progress::reset();
    const char* name = k.options.name.c_str();
    if (k.options.fresh) {
        engine::log("progress: starting afresh; \"%s\" is replaced at the first change", name);
    } else if (const std::optional<std::string> text = storage->read(k.options.name); !text) {
        engine::log("progress: no \"%s\" yet; a new game", name);
    } else if (const progress::Reading r = progress::read_record(*text); !r.state) {
        engine::log("progress: \"%s\" cannot be used (%s); a new game, and the record is replaced at the first change",
                    name, r.problem.c_str());
    } else {
        progress::apply(*r.state);
        engine::log("progress: restored from \"%s\": %d of %d cases complete, %d hints left", name,
                    cases_complete(*r.state), progress::case_count, r.state->hint);
    }
    // Fresh or restored, this state counts as written, so an old record stays untouched until
    // something changes.
    k.written = progress::current();
}

void store_progress() {
    Keeper& k = keeper();
    engine::Storage* storage = installed_storage();
    if (!k.written || !storage) return;
    const progress::State now = progress::current();
    if (now == *k.written) return;
    write(*storage, now);
}

void store_progress_if_failed() {
    Keeper& k = keeper();
    engine::Storage* storage = installed_storage();
    if (!k.written || !storage || !k.failing) return;
    // Skips the comparison, because after a failed write the baseline already equals the unsaved
    // state.
    write(*storage, progress::current());
}

}  // namespace shell
