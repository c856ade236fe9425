#pragma once
// Pictures by name. A picture is loaded once and stays while anything holds
// it (through a TextureRef: sprites, buttons, particle systems, frame
// animations) or while it is kept; the director releases the others when a
// scene is replaced, and the renderer then frees their place on the GPU.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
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
    // Never the same for two textures, even at one address one after the other.
    std::uint64_t serial = 0;
    // Made by the engine (put): never released while the cache lives.
    bool made = false;
    // Kept on purpose (the front end's pictures): stays when nothing holds it.
    bool kept = false;
    // A coming scene will draw it (see TextureCache::expect): not released meanwhile.
    bool expected = false;
    // How many TextureRefs hold it.
    mutable int users = 0;
};

// A counted hold on a texture of the cache: while one exists the texture is
// not released. Nodes and actions hold their pictures through it.
class TextureRef {
public:
    TextureRef() = default;
    TextureRef(const Texture* t) : t_(t) {  // NOLINT: converts like the pointer it holds
        if (t_) ++t_->users;
    }
    TextureRef(const TextureRef& o) : TextureRef(o.t_) {}
    TextureRef& operator=(const TextureRef& o) {
        TextureRef copy(o);
        std::swap(t_, copy.t_);
        return *this;
    }
    ~TextureRef() {
        if (t_) --t_->users;
    }
    const Texture* get() const { return t_; }
    operator const Texture*() const { return t_; }  // NOLINT
    const Texture* operator->() const { return t_; }

private:
    const Texture* t_ = nullptr;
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

    // Keeps every picture held now: it stays after its holders are gone.
    void keep_in_use();
    // Drops every picture that nothing holds and that is neither kept nor
    // made by the engine; returns how many went.
    std::size_t release_unused();
    // Counts the releases (and clears) that dropped something, so that a
    // renderer knows when to free the place of what went.
    std::uint64_t releases() const { return releases_; }

    // The pictures a coming scene will draw (a case while its card is on
    // show): loaded now and not released while they are expected, so that a
    // renderer can decode and upload them between frames and that scene's
    // first frame finds them in place. Missing pictures and the ones that
    // stay anyway (kept, made) are left out. A new expectation replaces the
    // one before (none: `expect({})`); what only that one held goes at once.
    void expect(const std::vector<std::string>& names);
    std::span<const Texture* const> expected() const { return {expected_.data(), expected_.size()}; }
    // Changes with every expectation (and with a clear).
    std::uint64_t expectation() const { return expectations_; }

private:
    // Drops the pictures `among` picks that nothing holds, expects, keeps or
    // made; returns how many went.
    std::size_t release_where(const std::function<bool(const Texture&)>& among);

    std::vector<std::unique_ptr<Texture>> textures_;
    std::unordered_map<std::string, Texture*> by_name_;
    std::uint64_t next_serial_ = 1;
    std::uint64_t releases_ = 0;
    std::vector<Texture*> expected_;
    std::uint64_t expectations_ = 0;
};

TextureCache& texture_cache();

}  // namespace engine
