#pragma once
// Pictures by name, loaded once and kept for the life of the process.

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/geometry.h"
#include "engine/services.h"

namespace engine {

struct Texture {
    std::string name;
    Size size;               // in pixels, read from the file
    bool stand_in = false;   // the file was missing or unreadable
    // Pixels the engine made itself (glyph atlases, the stand-in); empty for
    // pictures, which a renderer decodes from the texture source on upload.
    std::optional<Image> image;
    // Bumped when `image` changes, so a renderer knows to upload it again.
    unsigned revision = 0;
};

class TextureCache {
public:
    // Size of the stand-in used for a picture that cannot be read.
    static constexpr float stand_in_size = 64.0f;

    // The texture of a picture; never null. A missing or unreadable picture is
    // logged once and gets the stand-in (a magenta and white checker).
    const Texture* get(const std::string& name);
    // The texture of that name if the cache holds one; null otherwise (nothing is loaded).
    const Texture* find(const std::string& name) const;
    // A texture of pixels the engine made; replaces one of the same name.
    Texture* put(const std::string& name, Image image);

    const std::vector<std::unique_ptr<Texture>>& all() const { return textures_; }
    // Empties the cache. Only while no node holds one of its textures (between tests).
    void clear();

private:
    std::vector<std::unique_ptr<Texture>> textures_;
    std::unordered_map<std::string, Texture*> by_name_;
};

TextureCache& texture_cache();

}  // namespace engine
