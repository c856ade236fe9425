#pragma once
// The busy scene drawn with SDL2's own 2D renderer, as a small 2D game would
// draw it without our engine: a texture per picture, sprites with
// SDL_RenderCopyF, the waves mesh, particles and glyphs with
// SDL_RenderGeometry, in a hidden window of SDL's offscreen video driver.
// The backend is SDL's choice by name: "opengl" (its default where desktop
// OpenGL exists, the fastest here) or "opengles2".

#include <SDL2/SDL.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "busy_scene.h"

namespace bench_render {

class SdlScene {
public:
    // Null-like (ok() false, error() says why) when SDL cannot make its renderer here.
    // With `best`, the savings SDL2's renderer offers: the opaque bottom
    // unblended and the background copied only where it shows (it has no
    // way to skip the colour multiply).
    SdlScene(const Snapshot& scene, const char* driver, const BestPlan* best = nullptr);
    ~SdlScene();
    bool ok() const { return renderer_ != nullptr; }
    const std::string& error() const { return error_; }
    std::string renderer_name() const;
    // Makes SDL's own context current again (another one may have been made current meanwhile).
    void activate();
    void draw();
    // Reads one pixel back, so the frame's GPU work is done.
    void finish();
    // The whole frame, rows from the top.
    engine::Image read_frame();

private:
    struct Item {
        SDL_Texture* texture;
        SDL_BlendMode blend;
        bool sprite;  // one axis-aligned quad
        SDL_FRect rect;
        SDL_Color colour;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;  // none: vertices are a triangle list
        // A sprite copied in pieces (source in texture pixels, y down); none: whole.
        bool pieces = false;
        std::vector<SDL_Rect> from;
        std::vector<SDL_FRect> to;
    };
    std::vector<Item> items_;
    std::unordered_map<const engine::Texture*, SDL_Texture*> textures_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_GLContext context_ = nullptr;
    std::string error_;
};

}  // namespace bench_render
