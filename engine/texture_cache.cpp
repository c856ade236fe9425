#include "engine/texture_cache.h"

#include <unordered_set>

#include "engine/log.h"

namespace engine {
namespace {

// Squares are 8 pixels wide: (0, 0) gives 0 and is magenta, (8, 0) gives 1 and is white, (8, 8)
// gives 2 and is magenta again.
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
    tex->serial = next_serial_++;
    if (auto size = texture_source().size_of(name)) {
        tex->size = *size;
    } else {
        log("picture \"%s\" is missing or unreadable; showing a stand-in", name.c_str());
        tex->stand_in = true;
        tex->size = {stand_in_size, stand_in_size};
        tex->image = checker(static_cast<int>(stand_in_size));
    }
    // Taken before the move empties `tex`; the texture itself stays at this address when the
    // vector grows.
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
        // Reusing the object keeps pointers and counted holds on it valid; the raised revision
        // below announces the new pixels.
        tex = it->second;
    } else {
        textures_.push_back(std::make_unique<Texture>());
        tex = textures_.back().get();
        tex->name = name;
        tex->serial = next_serial_++;
        tex->made = true;
        by_name_.emplace(name, tex);
    }
    tex->size = {static_cast<float>(image.width), static_cast<float>(image.height)};
    tex->stand_in = false;
    tex->image = std::move(image);
    ++tex->revision;
    return tex;
}

void TextureCache::clear() {
    if (!textures_.empty()) ++releases_;
    // These are bare pointers into `textures_`, so they go before the textures do.
    expected_.clear();
    ++expectations_;
    by_name_.clear();
    textures_.clear();
}

void TextureCache::keep_in_use() {
    for (auto& t : textures_)
        if (t->users > 0) t->kept = true;
}

std::size_t TextureCache::release_unused() {
    return release_where([](const Texture&) { return true; });
}

std::size_t TextureCache::release_where(const std::function<bool(const Texture&)>& among) {
    const std::size_t before = textures_.size();
    std::erase_if(textures_, [&](const std::unique_ptr<Texture>& t) {
        if (t->users > 0 || t->kept || t->made || t->expected || !among(*t)) return false;
        // The name lives in the texture, so the map entry goes first, while the texture still
        // exists.
        by_name_.erase(t->name);
        return true;
    });
    const std::size_t gone = before - textures_.size();
    if (gone > 0) ++releases_;
    return gone;
}

// Goes from {A, B} to {B, C} without reloading B: the old flags are cleared, the new names loaded
// and flagged, and only then is A released, if nothing else holds it.
void TextureCache::expect(const std::vector<std::string>& names) {
    std::vector<Texture*> old = std::move(expected_);
    expected_.clear();
    for (Texture* t : old) t->expected = false;
    for (const std::string& name : names) {
        get(name);
        Texture* t = by_name_.at(name);
        // A name listed twice is already flagged the second time, so it enters the list once.
        if (t->stand_in || t->kept || t->made || t->expected) continue;
        t->expected = true;
        expected_.push_back(t);
    }
    // What only the old expectation held goes now.
    const std::unordered_set<const Texture*> dropped(old.begin(), old.end());
    release_where([&](const Texture& t) { return dropped.count(&t) > 0; });
    ++expectations_;
}

TextureCache& texture_cache() {
    // Never destroyed: nodes torn down at exit may still let go of their pictures.
    static TextureCache* cache = new TextureCache;
    return *cache;
}

}  // namespace engine
