#include "engine/services.h"

#include <stb/stb_image.h>

#include <cstdio>
#include <fstream>
#include <unordered_map>

#include "engine/font.h"
#include "engine/log.h"
#include "engine/picture_check.h"

namespace engine {
namespace {

std::string& root() {
    static std::string r = "assets";
    return r;
}

bool ends_with(const std::string& s, const char* suffix) {
    const std::string_view suf(suffix);
    return s.size() >= suf.size() && s.compare(s.size() - suf.size(), suf.size(), suf) == 0;
}

// A content name must stay a plain file name inside the content folder.
bool plain_name(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name != "." && name != "..";
}

class FileTextures : public TextureSource {
public:
    std::optional<Size> size_of(const std::string& name) override {
        if (!plain_name(name)) return std::nullopt;
        // Only a PNG or a JPEG is read, told by its first bytes; its size comes from its header.
        std::FILE* file = std::fopen(content_path(name).c_str(), "rb");
        if (!file) return std::nullopt;
        unsigned char head[8];
        const std::size_t got = std::fread(head, 1, sizeof head, file);
        int w = 0, h = 0, comp = 0;
        const bool read = picture_format(head, got) != PictureFormat::other && std::fseek(file, 0, SEEK_SET) == 0 &&
                          stbi_info_from_file(file, &w, &h, &comp) && w > 0 && h > 0;
        std::fclose(file);
        if (!read) return std::nullopt;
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
        std::ifstream in(content_path(name), std::ios::binary | std::ios::ate);
        const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
        if (size <= 0) return std::nullopt;
        std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
        in.seekg(0);
        if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) return std::nullopt;
        return bytes;
    }
};

class FileFonts : public FontSource {
public:
    std::shared_ptr<Font> font(const std::string& name) override {
        auto it = fonts_.find(name);
        if (it != fonts_.end()) return it->second;
        std::shared_ptr<Font> f = plain_name(name) ? Font::from_file(font_path(name)) : nullptr;
        if (!f) {
            log("font \"%s\" not found in %s; using the fallback font", name.c_str(), font_path(name).c_str());
            f = Font::fallback();
        }
        fonts_.emplace(name, f);
        return f;
    }

private:
    std::unordered_map<std::string, std::shared_ptr<Font>> fonts_;
};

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
        std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    }
};

class NullStorage : public Storage {
public:
    Found read(const std::string&) override { return {}; }
    Outcome write(const std::string&, const std::string&) override { return {true, {}}; }
    Outcome move(const std::string&, const std::string&) override { return {true, {}}; }
};

struct Defaults {
    FileTextures textures;
    FileFonts fonts;
    SilentAudio audio;
    NoUrls urls;
    StderrLog log;
    NullStorage storage;
};

Defaults& defaults() {
    static Defaults d;
    return d;
}

Services& current() {
    static Services s;
    return s;
}

}  // namespace

std::optional<Image> decode_picture(const unsigned char* bytes, std::size_t size) {
    int w = 0, h = 0, comp = 0;
    if (!picture_to_decode(bytes, size, &w, &h)) return std::nullopt;
    unsigned char* data = stbi_load_from_memory(bytes, static_cast<int>(size), &w, &h, &comp, 4);
    if (!data) return std::nullopt;
    Image img;
    img.width = w;
    img.height = h;
    img.rgba.assign(data, data + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(data);
    return img;
}

std::unique_ptr<Storage::Hold> Storage::hold(const std::string&, std::string&) { return nullptr; }
void Storage::remove_leftovers(const std::string&) {}
std::string Storage::where(const std::string& name) const { return "\"" + name + "\""; }

bool storage_name(std::string_view name) {
    if (name.empty() || name.size() > 255 || name.front() == '.') return false;
    for (const char c : name)
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    return true;
}

void install_services(const Services& services) { current() = services; }
const Services& installed_services() { return current(); }

TextureSource& texture_source() { return current().textures ? *current().textures : defaults().textures; }
FontSource& font_source() { return current().fonts ? *current().fonts : defaults().fonts; }
Audio& audio() { return current().audio ? *current().audio : defaults().audio; }
UrlOpener& url_opener() { return current().urls ? *current().urls : defaults().urls; }
LogSink& log_sink() { return current().log ? *current().log : defaults().log; }
Storage& storage() { return current().storage ? *current().storage : defaults().storage; }

void open_url(const std::string& text) { url_opener().open_url(text); }

void set_content_root(const std::string& folder) { root() = folder; }
const std::string& content_root() { return root(); }

std::string content_path(const std::string& name) {
    const char* folder = "";
    if (ends_with(name, ".png") || ends_with(name, ".jpg")) folder = "pictures/";
    else if (ends_with(name, ".mp3") || ends_with(name, ".wav") || ends_with(name, ".ogg")) folder = "sounds/";
    else if (ends_with(name, ".plist")) folder = "particles/";
    else if (ends_with(name, ".ttf")) folder = "fonts/";
    return root() + "/" + folder + name;
}

std::string font_path(const std::string& family) { return root() + "/fonts/" + family + ".ttf"; }

}  // namespace engine
