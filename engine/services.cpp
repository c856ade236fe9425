#include "engine/services.h"

#include <stb/stb_image.h>

#include <cstdio>
#include <unordered_map>

#include "engine/font.h"
#include "engine/log.h"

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
        int w = 0, h = 0, comp = 0;
        if (!stbi_info(content_path(name).c_str(), &w, &h, &comp) || w <= 0 || h <= 0) return std::nullopt;
        return Size{static_cast<float>(w), static_cast<float>(h)};
    }
    std::optional<Image> pixels_of(const std::string& name) override {
        if (!plain_name(name)) return std::nullopt;
        int w = 0, h = 0, comp = 0;
        unsigned char* data = stbi_load(content_path(name).c_str(), &w, &h, &comp, 4);
        if (!data) return std::nullopt;
        Image img;
        img.width = w;
        img.height = h;
        img.rgba.assign(data, data + static_cast<std::size_t>(w) * h * 4);
        stbi_image_free(data);
        return img;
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

struct Defaults {
    FileTextures textures;
    FileFonts fonts;
    SilentAudio audio;
    NoUrls urls;
    StderrLog log;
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

void install_services(const Services& services) { current() = services; }

TextureSource& texture_source() { return current().textures ? *current().textures : defaults().textures; }
FontSource& font_source() { return current().fonts ? *current().fonts : defaults().fonts; }
Audio& audio() { return current().audio ? *current().audio : defaults().audio; }
UrlOpener& url_opener() { return current().urls ? *current().urls : defaults().urls; }
LogSink& log_sink() { return current().log ? *current().log : defaults().log; }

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
