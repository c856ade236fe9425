/*
 * Decides where the player's progress is kept and connects that place to the shell. The command
 * line fills a SaveOptions first; open_save then settles on a path, makes a FileStorage for its
 * folder and gives the shell the file's name. A file named with --save that cannot be used stops
 * the run, while trouble with the default place costs a warning and leaves the progress in memory.
 */
#include "hosts/desktop/save.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "hosts/desktop/script.h"
#include "shell/saved_progress.h"

namespace desktop {
namespace {

namespace fs = std::filesystem;

// Takes what getenv returns: null for an unset variable and an empty text both count as not
// absolute.
bool absolute(const char* path) { return path && path[0] == '/'; }

// Why `file` cannot hold the record, or empty.
std::string unfit(const fs::path& file) {
    // A failing stat is no objection here, as the record may not exist yet. stat follows symbolic
    // links, so a link to a plain file passes.
    struct stat st {};
    if (::stat(file.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return "it is a folder";
        if (!S_ISREG(st.st_mode)) return "it is not a plain file";
    }
    // A bare name such as "progress.txt" has no parent path and belongs to the current folder.
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return "the folder " + quote_path(folder.string()) + " does not exist";
    if (!engine::storage_name(file.filename().string())) return "that is not a name a file can be kept under";
    return {};
}

}  // namespace

// True means the word was taken, even with an error set; false leaves i and the outputs untouched
// for the caller's next test.
bool parse_save_option(int& i, int argc, const char* const* argv, SaveOptions& save, std::string& error) {
    const std::string a = argv[i];
    if (a == "--fresh") {
        save.fresh = true;
        return true;
    }
    if (a != "--save") return false;
    if (i + 1 >= argc) error = "--save needs a value";
    else save.file = argv[++i];
    // An empty name is refused because an empty SaveOptions::file stands for the mode's default.
    // Testing the error first keeps the message about a missing value.
    if (error.empty() && save.file.empty()) error = "--save needs a file name";
    return true;
}

const char* save_usage() {
    return R"(  --save FILE          Keep the player's progress (the cases complete and the
                       hints left) in FILE: read at the start, written at once
                       whenever it changes. The window keeps it by default in
                       $XDG_DATA_HOME/detective/progress.txt (else
                       ~/.local/share/detective/progress.txt); the scripted
                       mode, the demo and the bot only with --save.
  --fresh              Start afresh: the saved progress is not read, and the
                       first change overwrites it.
)";
}

// With "/data" in the first the answer is /data/detective/progress.txt; with "data" there and
// "/home/u" in the second it is /home/u/.local/share/detective/progress.txt.
std::string default_save_file(const char* xdg_data_home, const char* home) {
    // The XDG rule: a relative path in the variable is to be ignored.
    if (absolute(xdg_data_home)) return (fs::path(xdg_data_home) / "detective" / "progress.txt").string();
    if (absolute(home)) return (fs::path(home) / ".local" / "share" / "detective" / "progress.txt").string();
    return {};
}

bool open_save(const SaveOptions& options, bool by_default, SaveStorage& out) {
    // Cleared first, so each early return below leaves no storage, which means memory only.
    out = {};
    std::string file = options.file;
    if (file.empty() && by_default) {
        file = default_save_file(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
        if (file.empty()) {
            std::fprintf(stderr,
                         "detective: neither XDG_DATA_HOME nor HOME names a folder; the progress is kept for this "
                         "run only (--save FILE keeps it)\n");
            return true;
        }
        struct stat st {};
        // A missing file passes, since the first write makes it.
        if (::stat(file.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
            std::fprintf(stderr, "detective: %s is not a plain file; the progress is kept for this run only\n",
                         quote_path(file).c_str());
            return true;
        }
    } else if (file.empty()) {
        return true;  // memory only
    } else if (const std::string why = unfit(file); !why.empty()) {
        std::fprintf(stderr, "detective: cannot keep the progress in %s: %s\n", quote_path(file).c_str(), why.c_str());
        return false;
    }
    // The path is split in two: "saves/a.txt" gives a storage on "saves" and the record name
    // "a.txt". Both halves have to come from the same path, or the shell would write elsewhere
    // than out.file says.
    const fs::path p(file);
    out.storage = std::make_unique<engine::FileStorage>(p.has_parent_path() ? p.parent_path().string() : ".");
    out.file = file;
    shell::ProgressOptions po;
    po.name = p.filename().string();
    po.fresh = options.fresh;
    po.tell_player = [](const std::string& message) { std::fprintf(stderr, "detective: %s\n", message.c_str()); };
    shell::set_progress_options(po);
    return true;
}

}  // namespace desktop
