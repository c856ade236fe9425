#include "engine/texture_cache.h"

#include "engine/log.h"

namespace engine {
namespace {

Image checker(int side) {
    Image img;
    img.width = img.height = side;
    img.rgba.resize(static_cast<std::size_t>(side) * side * 4);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const bool magenta = ((x / 8) + (y / 8)) % 2 == 0;
            unsigned char* p = &img.rgba[(static_cast<std::size_t>(y) * side + x) * 4];
            p[0] = 255;
            p[1] = magenta ? 0 : 255;
            p[2] = 255;
            p[3] = 255;
        }
    }
    return img;
}

}  // namespace

const Texture* TextureCache::get(const std::string& name) {
    if (auto it = by_name_.find(name); it != by_name_.end()) return it->second;
    auto tex = std::make_unique<Texture>();
    tex->name = name;
    if (auto size = texture_source().size_of(name)) {
        tex->size = *size;
    } else {
        log("picture \"%s\" is missing or unreadable; showing a stand-in", name.c_str());
        tex->stand_in = true;
        tex->size = {stand_in_size, stand_in_size};
        tex->image = checker(static_cast<int>(stand_in_size));
    }
    Texture* raw = tex.get();
    textures_.push_back(std::move(tex));
    by_name_.emplace(name, raw);
    return raw;
}

const Texture* TextureCache::find(const std::string& name) const {
    auto it = by_name_.find(name);
    return it == by_name_.end() ? nullptr : it->second;
}

Texture* TextureCache::put(const std::string& name, Image image) {
    Texture* tex;
    if (auto it = by_name_.find(name); it != by_name_.end()) {
        tex = it->second;
    } else {
        textures_.push_back(std::make_unique<Texture>());
        tex = textures_.back().get();
        tex->name = name;
        by_name_.emplace(name, tex);
    }
    tex->size = {static_cast<float>(image.width), static_cast<float>(image.height)};
    tex->stand_in = false;
    tex->image = std::move(image);
    ++tex->revision;
    return tex;
}

void TextureCache::clear() {
    by_name_.clear();
    textures_.clear();
}

TextureCache& texture_cache() {
    static TextureCache cache;
    return cache;
}

}  // namespace engine
