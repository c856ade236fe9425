#pragma once
// The storage service on a folder of plain files, one file per name, for the
// hosts that have a file system (the desktop, an Android app's private files
// folder).
//
// A write never changes the file in place: the text goes to a new file beside
// it (made anew, readable by the user alone), which is flushed to the disk and
// then renamed over the old one, and the folder is flushed so that the rename
// itself is kept. A process killed at any moment leaves the old text or the
// new one; at worst a stray ".NAME.*.new" file, which is never read.

#include <cstddef>
#include <string>

#include "engine/services.h"

namespace engine {

class FileStorage : public Storage {
public:
    // A text longer than this is refused by write(); read() gives at most this
    // much and one byte more, so an overlong file reads as a bad text.
    static constexpr std::size_t largest_text = 64 * 1024;

    // Files in `folder`, which write() makes (with its parents, for the user
    // alone) when it is missing.
    explicit FileStorage(std::string folder);

    std::optional<std::string> read(const std::string& name) override;
    bool write(const std::string& name, const std::string& text) override;

    const std::string& folder() const { return folder_; }
    // The file a name is kept in.
    std::string path_of(const std::string& name) const;

private:
    std::string folder_;
};

}  // namespace engine
