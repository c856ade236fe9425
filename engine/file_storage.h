#pragma once
// The storage service on a folder of plain files, one file per name, for the
// hosts that have a file system (the desktop, an Android app's private files
// folder).
//
// A write never changes the file in place: the text goes to a new file beside
// it (".NAME.XXXXXX.new", made anew, readable by the user alone), which is
// flushed to the disk and then renamed over the old one, and the folder is
// flushed so that the rename itself is kept. A process killed at any moment
// leaves the old text or the new one; at worst a stray new file, which is
// never read and which remove_leftovers() takes away.
//
// Holding a name is an exclusive flock() on ".NAME.lock" beside it, so two
// windows (two processes) on one folder take turns.
//
// A file-size quota (ulimit -f) is a full disk: the write fails with its
// reason, and the signal the system sends for it does not end the game.

#include <cstddef>
#include <string>

#include "engine/services.h"

namespace engine {

class FileStorage : public Storage {
public:
    // A text longer than this is refused by write(); read() gives at most this
    // much and one byte more, so an overlong file reads as a bad text.
    static constexpr std::size_t largest_text = 64 * 1024;

    // Files in `folder`, which write() and hold() make (with its parents, for
    // the user alone) when it is missing.
    explicit FileStorage(std::string folder);

    Found read(const std::string& name) override;
    Outcome write(const std::string& name, const std::string& text) override;
    Outcome move(const std::string& name, const std::string& to) override;
    std::unique_ptr<Hold> hold(const std::string& name, std::string& why) override;
    void remove_leftovers(const std::string& name) override;
    // The file's path, in quotes.
    std::string where(const std::string& name) const override { return "\"" + path_of(name) + "\""; }

    const std::string& folder() const { return folder_; }
    // The file a name is kept in.
    std::string path_of(const std::string& name) const;

private:
    std::string folder_;
};

}  // namespace engine
