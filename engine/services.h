#pragma once
// What the engine needs from the platform, behind small interfaces.
// A host (desktop, Android, the test harness) installs its own; the engine
// falls back to harmless defaults for any it leaves empty.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/geometry.h"

namespace engine {

class Font;

// Decoded RGBA8 pixels, rows from the top.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// Decodes the bytes of a picture file to RGBA8; nothing if they are not a
// picture `picture_to_decode` lets through (a PNG or a JPEG within the bounds
// of engine/picture_check.h) or it cannot be read.
std::optional<Image> decode_picture(const unsigned char* bytes, std::size_t size);

// Pictures by file name ("Panel.png").
class TextureSource {
public:
    virtual ~TextureSource() = default;
    // The picture's size in pixels without decoding it all; nothing if missing or unreadable.
    virtual std::optional<Size> size_of(const std::string& name) = 0;
    // The decoded picture; nothing if missing or unreadable.
    virtual std::optional<Image> pixels_of(const std::string& name) = 0;
    // The picture file's bytes, for a source whose `pixels_of` is exactly
    // `decode_picture` of them (so they can be decoded ahead on another
    // thread); nothing from a source that makes its pixels otherwise.
    virtual std::optional<std::vector<unsigned char>> bytes_of(const std::string&) { return std::nullopt; }
};

// TrueType fonts by family name ("Verdana").
class FontSource {
public:
    virtual ~FontSource() = default;
    // Never null: a font that cannot be found yields a fallback (and a log line).
    virtual std::shared_ptr<Font> font(const std::string& name) = 0;
};

// Sound effects and background music by file name.
class Audio {
public:
    virtual ~Audio() = default;
    // The effect's handle (non-zero) when it was started; 0 when it was not.
    virtual unsigned play_effect(const std::string& name, bool loop) = 0;
    // Stops the effect started with `handle` if it still sounds; a handle that
    // is 0, unknown or already finished does nothing (its channel may already
    // carry another sound, which goes on).
    virtual void stop_effect(unsigned handle) = 0;
    virtual void stop_all_effects() = 0;
    virtual void pause_all_effects() = 0;
    virtual void resume_all_effects() = 0;
    virtual void set_effects_volume(float volume) = 0;

    virtual void play_music(const std::string& name, bool loop) = 0;
    virtual void stop_music() = 0;
    virtual void pause_music() = 0;
    virtual void resume_music() = 0;
    virtual void set_music_volume(float volume) = 0;
};

// The activity command channel's carrier: hands a short text to the host.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual void open_url(const std::string& text) = 0;
};

// Where debug log lines go.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void write(std::string_view line) = 0;
};

// Small named texts that outlast the process (the player's progress). Names
// are plain file names ("progress.txt"): 1 to 255 bytes, no '/' or '\\', no
// control characters, not starting with '.'. Each call is whole and
// synchronous: when write() says it is done the new text is kept, and a
// process that dies at any moment leaves either the old text or the new one
// under the name, never a part. A storage logs nothing: it says what went
// wrong in its answer, and the caller tells it (a storage may be used from a
// writer thread, one call at a time). The engine's default (an empty slot) is
// the null storage: it keeps nothing, so a game on it lives in memory only.
class Storage {
public:
    // What is kept under a name.
    struct Found {
        enum class Kind {
            text,        // `text` is what was written last
            nothing,     // there is nothing under the name
            unreadable,  // there is something, but it cannot be read (`why`: the system's words)
        };
        Kind kind = Kind::nothing;
        std::string text;
        std::string why;
    };
    // A step's outcome: `done`, or why not. A step done may still carry a
    // remark for the log in `why` (the folder could not be flushed, say).
    struct Outcome {
        bool done = false;
        std::string why;
    };
    // While one lives, no other writer of the same name that holds one too
    // (another window, another process) reads or writes it.
    class Hold {
    public:
        virtual ~Hold() = default;
    };

    virtual ~Storage() = default;
    virtual Found read(const std::string& name) = 0;
    // Keeps `text` under `name` in place of what was there; when not done,
    // the old text is left as it was.
    virtual Outcome write(const std::string& name, const std::string& text) = 0;
    // Moves what is kept under `name` to `to`, a name that must be free; when
    // not done (`to` is taken, say), nothing has moved.
    virtual Outcome move(const std::string& name, const std::string& to) = 0;
    // Waits until no other holder of `name` holds it and holds it. A storage
    // with one writer alone (the null one) holds nothing; one that cannot
    // hold says why in `why` and holds nothing, and its steps go on.
    virtual std::unique_ptr<Hold> hold(const std::string& name, std::string& why);
    // Removes what interrupted writes of `name` left behind; only while
    // holding it, so that no other writer's write in progress is taken for one.
    virtual void remove_leftovers(const std::string& name);
    // Where `name` is kept, as the player would look for it (a file's path
    // in quotes), for what the player is told.
    virtual std::string where(const std::string& name) const;
};

// Whether `name` is one a Storage takes (see above).
bool storage_name(std::string_view name);

// The content's files, read by their path inside the content ("pictures/
// lavel1_bg.png", "particles/x.plist", "fonts/Verdana.ttf", "manifest.txt":
// see content_file()). Every read of the content goes through it, so a host
// whose content is no folder (the Android app's packaged assets) gives its
// own; the default reads the files under content_root(). Called from the
// render thread and from the picture decoding worker: a reader is safe to use
// from two threads at once.
class ContentReader {
public:
    virtual ~ContentReader() = default;
    // The file's first `most` bytes (all of it when it is shorter); nothing
    // when it is missing or cannot be read.
    virtual std::optional<std::vector<unsigned char>> read(const std::string& path,
                                                           std::size_t most = static_cast<std::size_t>(-1)) = 0;
    // A text that changes whenever the file does (its length and time of
    // change, say); empty when there is no such file.
    virtual std::string version_of(const std::string& path) = 0;
};

// The services in force. Pointers are not owned; a host keeps its services
// alive while the engine runs. Empty slots use the defaults below.
struct Services {
    TextureSource* textures = nullptr;
    FontSource* fonts = nullptr;
    ContentReader* content = nullptr;  // empty: the files under content_root()
    Audio* audio = nullptr;
    UrlOpener* urls = nullptr;
    LogSink* log = nullptr;
    Storage* storage = nullptr;  // empty: nothing outlasts the process
};

// Installs a set of services (empty slots fall back to the defaults).
void install_services(const Services& services);
// The set installed last, empty slots as they were given (a host that adds
// one service to the set in force starts from this).
const Services& installed_services();
// The services in force, never null.
TextureSource& texture_source();
FontSource& font_source();
ContentReader& content_reader();
Audio& audio();
UrlOpener& url_opener();
LogSink& log_sink();
Storage& storage();

// Hands a text to the host's activity (the open-URL operation).
void open_url(const std::string& text);

// The content folder: pictures in pictures/, sounds in sounds/, particle
// files in particles/, fonts in fonts/ (as "Name.ttf").
void set_content_root(const std::string& folder);
const std::string& content_root();
// A content file's path inside the content by its name, chosen by its
// extension ("x.png": "pictures/x.png"), and a font's by its family
// ("Verdana": "fonts/Verdana.ttf"); what a ContentReader is asked for.
std::string content_file(const std::string& name);
std::string font_file(const std::string& family);
// Full path of a content file under content_root(), for messages (and the
// web page's sound, which the browser plays from the page's packed files).
std::string content_path(const std::string& name);
std::string font_path(const std::string& family);

}  // namespace engine
