#pragma once
// Where `detective` keeps the player's progress: --save FILE and --fresh, and
// the window's default in the user's data folder.

#include <memory>
#include <string>

#include "engine/file_storage.h"

namespace desktop {

struct SaveOptions {
    std::string file;    // --save FILE; empty: the mode's default
    bool fresh = false;  // --fresh
};

// Takes argv[i] when it is --save (with its value, i moved on) or --fresh:
// true then, with `error` set when its value is missing.
bool parse_save_option(int& i, int argc, const char* const* argv, SaveOptions& save, std::string& error);

// The options' lines for --help.
const char* save_usage();

// The window's record when no --save is given: DATA/detective/progress.txt,
// DATA being $XDG_DATA_HOME when it is an absolute path, else
// $HOME/.local/share. Empty when neither gives an absolute path.
std::string default_save_file(const char* xdg_data_home, const char* home);

// The storage a run keeps the progress in, and the name the shell writes it
// under; none: the progress lives in memory only (the scripted mode, the
// demo and the bot without --save, or a window with no data folder).
struct SaveStorage {
    std::unique_ptr<engine::FileStorage> storage;
    std::string file;  // the record's path
};

// Makes the storage for a run (the window keeps the progress by default, the
// other modes only with --save) and hands the record's name and --fresh to
// the shell. False, with the reason on stderr, when --save names a file that
// cannot be one (a folder, a device, a folder that does not exist); the
// window's default folder is made when the first record is written.
bool open_save(const SaveOptions& options, bool by_default, SaveStorage& out);

}  // namespace desktop
