/*
 * Converts a captured scene once, in the constructor, into a flat list of prepared SDL draws, then
 * replays that list on demand. Each distinct engine picture becomes one SDL texture, and the list
 * entries borrow those textures from the map that the destructor clears. Simple quads become
 * rectangle copies, while everything else keeps its triangles. A frame is drawn by draw(), then
 * completed by finish() or fetched by read_frame(); activate() has to come first if another GL
 * context was made current in between.
 */
#include "sdl_scene.h"

#include <cmath>
#include <cstdlib>

namespace bench_render {

SdlScene::SdlScene(const Snapshot& scene, const char* driver, const BestPlan* best) {
    // The final 0 means do not overwrite: a SDL_VIDEODRIVER already in the environment wins.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, driver);
    // SDL2 turns batching off by default once a render driver is named by hint, so it has to be
    // asked for.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    // Each early return below leaves renderer_ null, which is what ok() tests.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error_ = SDL_GetError();
        return;
    }
    SDL_GL_ResetAttributes();  // an earlier scene's backend may have asked for GL ES
    window_ = SDL_CreateWindow("busy scene", 0, 0, frame_width, frame_height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window_) {
        error_ = SDL_GetError();
        return;
    }
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer_) {
        error_ = SDL_GetError();
        return;
    }
    // Creating the renderer left its context current; it is kept so that activate() can return to
    // it.
    context_ = SDL_GL_GetCurrentContext();

    // y down in SDL, up in the design frame.
    auto to_sdl = [](const engine::Vertex& v) {
        // A vertex at y 0 lands on frame_height, and one at y frame_height lands on 0.
        return SDL_Vertex{{v.x, frame_height - v.y}, {v.r, v.g, v.b, v.a}, {v.u, v.v}};
    };
    for (std::size_t index = 0; index < scene.commands.size(); ++index) {
        const engine::DrawCommand& c = scene.commands[index];
        // emplace leaves an existing entry alone, so commands that share a picture share one
        // upload.
        auto [it, added] = textures_.emplace(c.texture, nullptr);
        if (added) {
            const engine::Image img = pixels_of(*c.texture);
            it->second = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, img.width,
                                           img.height);
            SDL_UpdateTexture(it->second, nullptr, img.rgba.data(), img.width * 4);
        }
        SDL_BlendMode blend = c.blend == engine::Blend::additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
        // The plan is indexed by command, so it needs an entry for every command in the scene.
        if (best && best->unblended[index]) blend = SDL_BLENDMODE_NONE;
        // The sprite test expects k[0] and k[1] on the bottom edge, k[2] above k[1] and k[5] above
        // k[0]. The vertex count is compared first, so k[5] is not read for a shorter command.
        const engine::Vertex* k = scene.vertices.data() + c.first_vertex;
        // A lone sprite (one quad, not turned, the whole picture) is a copy of a rectangle.
        const bool sprite = c.vertex_count == 6 && c.index_count == 0 && k[0].y == k[1].y && k[1].x == k[2].x && k[5].x == k[0].x &&
                            k[0].u == 0 && k[2].u == 1 && k[0].v == 1 && k[2].v == 0;
        Item item{it->second, blend, sprite, {}, {}, {}, {}, false, {}, {}};
        if (sprite) {
            // SDL wants the top left corner, hence the flip of the top edge: a quad from y 100 to
            // y 150 gets y frame_height - 150 and height 50.
            item.rect = {k[0].x, frame_height - k[2].y, k[1].x - k[0].x, k[2].y - k[0].y};
            item.colour = {k[0].r, k[0].g, k[0].b, k[0].a};
            // Only the first command can be the background; an empty plan keeps the whole copy.
            if (best && index == 0 && !best->background.empty()) {
                int tw = 0, th = 0;
                SDL_QueryTexture(it->second, nullptr, nullptr, &tw, &th);
                item.pieces = true;
                for (const BestPlan::Piece& p : best->background) {
                    // Drops pieces without positive width; the negated form drops NaN too.
                    if (!(p.x0 < p.x1)) continue;
                    // Texture coordinates become whole pixels: on a texture 200 wide, u0 0.25 and
                    // u1 0.75 give x 50 and width 100. The top edge goes with v1. Both lists grow
                    // together because draw() pairs them by index.
                    item.from.push_back({static_cast<int>(std::lround(p.u0 * tw)), static_cast<int>(std::lround(p.v1 * th)),
                                         static_cast<int>(std::lround((p.u1 - p.u0) * tw)),
                                         static_cast<int>(std::lround((p.v0 - p.v1) * th))});
                    item.to.push_back({p.x0, frame_height - p.y1, p.x1 - p.x0, p.y1 - p.y0});
                }
            }
        } else {
            // Vertices are copied from the command's first one, so its indices must count from
            // there, not from the start of the snapshot.
            for (std::uint32_t i = 0; i < c.vertex_count; ++i) item.vertices.push_back(to_sdl(k[i]));
            item.indices.assign(scene.indices.begin() + c.first_index,
                                scene.indices.begin() + c.first_index + c.index_count);
        }
        items_.push_back(std::move(item));
    }
}

SdlScene::~SdlScene() {
    // Textures go before the renderer, since destroying the renderer frees its textures and would
    // leave these pointers dangling.
    for (auto& [t, tex] : textures_)
        if (tex) SDL_DestroyTexture(tex);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::string SdlScene::renderer_name() const {
    SDL_RendererInfo info{};
    if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0) return info.name;
    return "none";
}

void SdlScene::activate() {
    // SDL skips a make-current it believes was done already.
    SDL_GL_MakeCurrent(window_, nullptr);
    SDL_GL_MakeCurrent(window_, context_);
}

void SdlScene::draw() {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    for (const Item& item : items_) {
        // Blend mode and tint belong to the texture, which several items may share, so every item
        // sets its own before drawing. List order is paint order.
        SDL_SetTextureBlendMode(item.texture, item.blend);
        if (item.sprite) {
            SDL_SetTextureColorMod(item.texture, item.colour.r, item.colour.g, item.colour.b);
            SDL_SetTextureAlphaMod(item.texture, item.colour.a);
            if (item.pieces)
                for (std::size_t i = 0; i < item.from.size(); ++i)
                    SDL_RenderCopyF(renderer_, item.texture, &item.from[i], &item.to[i]);
            else
                SDL_RenderCopyF(renderer_, item.texture, nullptr, &item.rect);
        } else {
            // A mesh carries its tint in its vertices, so the mods a sprite may have left on this
            // texture go back to neutral.
            SDL_SetTextureColorMod(item.texture, 255, 255, 255);
            SDL_SetTextureAlphaMod(item.texture, 255);
            SDL_RenderGeometry(renderer_, item.texture, item.vertices.data(), static_cast<int>(item.vertices.size()),
                               item.indices.empty() ? nullptr : item.indices.data(),
                               static_cast<int>(item.indices.size()));
        }
    }
}

void SdlScene::finish() {
    // The value is thrown away. draw() does not present, so this read is also what makes SDL
    // submit the commands it has batched.
    Uint32 pixel = 0;
    const SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(renderer_, &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
}

}  // namespace bench_render

namespace bench_render {

engine::Image SdlScene::read_frame() {
    engine::Image img{frame_width, frame_height,
                      std::vector<std::uint8_t>(static_cast<std::size_t>(frame_width) * frame_height * 4)};
    // The pitch must match the buffer's tightly packed rows of four bytes per pixel.
    SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, img.rgba.data(), frame_width * 4);
    return img;
}

}  // namespace bench_render
