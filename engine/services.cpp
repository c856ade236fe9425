/*
 * Holds the set of services the host installed and the defaults that stand in for its empty slots;
 * the accessors choose between the two, slot by slot, each time they are called. The default
 * pictures and fonts read through content_reader(), so a host that installs only a reader feeds
 * them too. Names become paths inside the content through content_file() and font_file(), and only
 * the default reader puts the content root before them. Changing the reader or the root raises a
 * counter, by which the font cache knows that it is out of date.
 */
#include "engine/services.h"

#include <stb/stb_image.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <limits>
#include <unordered_map>

#include "engine/font.h"
#include "engine/log.h"
#include "engine/picture_check.h"

namespace engine {
namespace {

// Made at first use, so it is ready even for a call during another file's static initialisation.
// The starting folder is relative to the working directory.
std::string& root() {
    static std::string r = "assets";
    return r;
}

// The length is compared first, since the subtraction would wrap round for a text shorter than the
// suffix. Case counts: "x.PNG" does not end with ".png".
bool ends_with(const std::string& s, const char* suffix) {
    const std::string_view suf(suffix);
    return s.size() >= suf.size() && s.compare(s.size() - suf.size(), suf.size(), suf) == 0;
}

// A content name must stay a plain file name inside the content folder.
bool plain_name(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name != "." && name != "..";
}

// The content as files under content_root(). A path must stay inside it:
// relative, no empty, "." or ".." parts, no backslash.
class FileContent : public ContentReader {
public:
    // Gives at most the size the file had when opened: for 10000 bytes and a most of 4096 it reads
    // 4096. An empty file gives an empty vector, which differs from the nothing given for a
    // missing one.
    std::optional<std::vector<unsigned char>> read(const std::string& path, std::size_t most) override {
        if (!inside(path)) return std::nullopt;
        const int fd = ::open((root() + "/" + path).c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return std::nullopt;
        std::optional<std::vector<unsigned char>> bytes;
        struct stat st {};
        // A folder can be opened for reading too, so the kind is checked; asking the open
        // descriptor ensures that the file checked is the one read.
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
            const std::size_t want = std::min(static_cast<std::size_t>(st.st_size), most);
            std::vector<unsigned char> got(want);
            std::size_t at = 0;
            bool failed = false;
            while (at < want) {
                const ssize_t n = ::read(fd, got.data() + at, want - at);
                // A signal interrupted the read before any byte came; the same piece is asked for
                // again.
                if (n < 0 && errno == EINTR) continue;
                failed = n < 0;
                if (n <= 0) break;  // an error, or the file became shorter while read
                at += static_cast<std::size_t>(n);
            }
            // After an error the bytes already read are dropped, while a file that merely ended
            // early is given as far as it went.
            if (!failed) {
                got.resize(at);
                bytes = std::move(got);
            }
        }
        ::close(fd);
        return bytes;
    }
    std::string version_of(const std::string& path) override {
        struct stat st {};
        if (!inside(path) || ::stat((root() + "/" + path).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
        char version[64];
        // A file of 1200 bytes changed at second 50 and 7 nanoseconds gives "1200|50.000000007".
        // The nanoseconds let two changes within one second differ, even at equal length.
        std::snprintf(version, sizeof version, "%lld|%lld.%09ld", static_cast<long long>(st.st_size),
                      static_cast<long long>(st.st_mtim.tv_sec), static_cast<long>(st.st_mtim.tv_nsec));
        return version;
    }

private:
    static bool inside(const std::string& path) {
        if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos) return false;
        // The bound includes path.size() so that a trailing slash is caught: "a/" gives the part
        // "a", then an empty part at 2, which is refused. For "a/b" the position moves on to 4 and
        // the loop ends.
        for (std::size_t at = 0; at <= path.size();) {
            const std::size_t end = std::min(path.find('/', at), path.size());
            const std::string_view part(path.data() + at, end - at);
            if (part.empty() || part == "." || part == "..") return false;
            at = end + 1;
        }
        return true;
    }
};

// Enough of a picture file for its size: a PNG's header chunk and, for one
// with a palette, the chunks up to its pixels (the game's lie within 1 KB),
// or a JPEG's markers up to its frame header, which lies further only behind
// large metadata. When the head does not hold it, the whole file is read.
constexpr std::size_t picture_head = 4096;

class FileTextures : public TextureSource {
public:
    std::optional<Size> size_of(const std::string& name) override {
        if (!plain_name(name)) return std::nullopt;
        // Only a PNG or a JPEG is read, told by its first bytes; its size comes from its header.
        const std::string file = content_file(name);
        auto bytes = content_reader().read(file, picture_head);
        if (!bytes) return std::nullopt;
        int w = 0, h = 0;
        bool read = header_size(*bytes, &w, &h);
        // A head shorter than picture_head was already the whole file, so reading again could add
        // nothing. A file of another format is not read whole either.
        if (!read && bytes->size() == picture_head &&
            picture_format(bytes->data(), bytes->size()) != PictureFormat::other) {
            bytes = content_reader().read(file);
            read = bytes && header_size(*bytes, &w, &h);
        }
        if (!read) return std::nullopt;
        // The bounds are checked here as well, so a picture too large gets no size and its
        // dimensions appear in the log.
        if (!picture_size_in_bounds(w, h)) {
            log("picture \"%s\" is %d x %d pixels, larger than the engine loads", name.c_str(), w, h);
            return std::nullopt;
        }
        return Size{static_cast<float>(w), static_cast<float>(h)};
    }
    std::optional<Image> pixels_of(const std::string& name) override {
        auto bytes = bytes_of(name);
        if (!bytes) return std::nullopt;
        return decode_picture(bytes->data(), bytes->size());
    }
    std::optional<std::vector<unsigned char>> bytes_of(const std::string& name) override {
        if (!plain_name(name)) return std::nullopt;
        auto bytes = content_reader().read(content_file(name));
        // An empty file counts as missing, so pixels_of has bytes to decode whenever this gives
        // any.
        if (!bytes || bytes->empty()) return std::nullopt;
        return bytes;
    }

private:
    // Reads only the header, not the pixels. The length must fit an int, which is what stb_image
    // takes, and a size with a zero side is refused.
    static bool header_size(const std::vector<unsigned char>& bytes, int* w, int* h) {
        int comp = 0;
        return picture_format(bytes.data(), bytes.size()) != PictureFormat::other &&
               bytes.size() <= static_cast<std::size_t>(std::numeric_limits<int>::max()) &&
               stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), w, h, &comp) && *w > 0 && *h > 0;
    }
};

// Counts the changes of what the content is (another reader installed,
// another folder set): what was read of the content before one may be of
// another.
unsigned long& content_changes() {
    static unsigned long n = 0;
    return n;
}

// Fonts read once for each content.
class FileFonts : public FontSource {
public:
    std::shared_ptr<Font> font(const std::string& name) override {
        // The cache belongs to one state of the content. Clearing it drops only this source's
        // share of each font; one still held elsewhere lives on.
        if (read_at_ != content_changes()) {
            fonts_.clear();
            read_at_ = content_changes();
        }
        auto it = fonts_.find(name);
        if (it != fonts_.end()) return it->second;
        std::shared_ptr<Font> f;
        if (plain_name(name)) {
            if (auto bytes = content_reader().read(font_file(name)))
                f = Font::from_bytes(std::move(*bytes), font_path(name));
        }
        if (!f) {
            log("font \"%s\" not found in %s; using the fallback font", name.c_str(), font_path(name).c_str());
            f = Font::fallback();
        }
        // The fallback is kept under the name too, so a missing font is looked for and logged once
        // for each content, not at every request.
        fonts_.emplace(name, f);
        return f;
    }

private:
    unsigned long read_at_ = 0;
    std::unordered_map<std::string, std::shared_ptr<Font>> fonts_;
};

// Handle 0 tells the caller that no effect was started, and stopping it later does nothing.
class SilentAudio : public Audio {
public:
    unsigned play_effect(const std::string&, bool) override { return 0; }
    void stop_effect(unsigned) override {}
    void stop_all_effects() override {}
    void pause_all_effects() override {}
    void resume_all_effects() override {}
    void set_effects_volume(float) override {}
    void play_music(const std::string&, bool) override {}
    void stop_music() override {}
    void pause_music() override {}
    void resume_music() override {}
    void set_music_volume(float) override {}
};

class NoUrls : public UrlOpener {
public:
    void open_url(const std::string&) override {}
};

class StderrLog : public LogSink {
public:
    void write(std::string_view line) override {
        // A string_view need not end in a zero byte, so the length is passed along with the text.
        std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    }
};

// Reading finds nothing, which is Found's starting kind, while writes and moves report done, so a
// caller sees no error although nothing is kept.
class NullStorage : public Storage {
public:
    Found read(const std::string&) override { return {}; }
    Outcome write(const std::string&, const std::string&) override { return {true, {}}; }
    Outcome move(const std::string&, const std::string&) override { return {true, {}}; }
};

struct Defaults {
    FileContent content;
    FileTextures textures;
    FileFonts fonts;
    SilentAudio audio;
    NoUrls urls;
    StderrLog log;
    NullStorage storage;
};

// The defaults are made together, the first time an accessor meets an empty slot, and live until
// the process ends.
Defaults& defaults() {
    static Defaults d;
    return d;
}

Services& current() {
    static Services s;
    return s;
}

}  // namespace

// Whatever channels the file has, stb_image is asked for four, so a picture of 100 x 50 gives
// 20000 bytes. They are copied into the Image because stb_image's own buffer must be freed with
// stbi_image_free.
std::optional<Image> decode_picture(const unsigned char* bytes, std::size_t size) {
    int w = 0, h = 0, comp = 0;
    if (!picture_to_decode(bytes, size, &w, &h)) return std::nullopt;
    unsigned char* data = stbi_load_from_memory(bytes, static_cast<int>(size), &w, &h, &comp, 4);
    if (!data) return std::nullopt;
    Image img;
    img.width = w;
    img.height = h;
    // Widening the width first makes the whole product a size_t, not an int that could overflow.
    img.rgba.assign(data, data + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(data);
    return img;
}

// Null with the reason left untouched means that there is nothing to hold, not that holding
// failed.
std::unique_ptr<Storage::Hold> Storage::hold(const std::string&, std::string&) { return nullptr; }
void Storage::remove_leftovers(const std::string&) {}
std::string Storage::where(const std::string& name) const { return "\"" + name + "\""; }

// The cast matters where char is signed: bytes of 0x80 and above, as in UTF-8 names, would
// otherwise be negative and be refused as control characters. Refusing a leading dot also rules
// out "." and "..".
bool storage_name(std::string_view name) {
    if (name.empty() || name.size() > 255 || name.front() == '.') return false;
    for (const char c : name)
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    return true;
}

void install_services(const Services& services) {
    // Compared before the new set replaces the old one. Installing a set with the same reader, say
    // to add only audio, keeps the fonts already read.
    if (services.content != current().content) ++content_changes();
    current() = services;
}
// This refers to the live set, so its contents change with the next install; copy it to keep or
// extend it.
const Services& installed_services() { return current(); }

TextureSource& texture_source() { return current().textures ? *current().textures : defaults().textures; }
FontSource& font_source() { return current().fonts ? *current().fonts : defaults().fonts; }
ContentReader& content_reader() { return current().content ? *current().content : defaults().content; }
Audio& audio() { return current().audio ? *current().audio : defaults().audio; }
UrlOpener& url_opener() { return current().urls ? *current().urls : defaults().urls; }
LogSink& log_sink() { return current().log ? *current().log : defaults().log; }
Storage& storage() { return current().storage ? *current().storage : defaults().storage; }

void open_url(const std::string& text) { url_opener().open_url(text); }

void set_content_root(const std::string& folder) {
    // Setting the same folder again is no change, so the font cache stays.
    if (folder == root()) return;
    root() = folder;
    ++content_changes();
}
const std::string& content_root() { return root(); }

// An extension not listed here leaves the name as it is, at the top of the content: "manifest.txt"
// stays "manifest.txt".
std::string content_file(const std::string& name) {
    const char* folder = "";
    if (ends_with(name, ".png") || ends_with(name, ".jpg")) folder = "pictures/";
    else if (ends_with(name, ".mp3") || ends_with(name, ".wav") || ends_with(name, ".ogg")) folder = "sounds/";
    else if (ends_with(name, ".plist")) folder = "particles/";
    else if (ends_with(name, ".ttf")) folder = "fonts/";
    return folder + name;
}

std::string font_file(const std::string& family) { return "fonts/" + family + ".ttf"; }

// With the root "assets", "a.png" becomes "assets/pictures/a.png".
std::string content_path(const std::string& name) { return root() + "/" + content_file(name); }
std::string font_path(const std::string& family) { return root() + "/" + font_file(family); }

}  // namespace engine
