#pragma once
// What the GL device keeps between frames (engine/gl/renderer.cpp, where
// every GL call of the renderer is): the CPU parts of the frame, the GL
// objects, the GL state known, and the pictures still to upload.

#include <GLES2/gl2.h>

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "engine/gl/renderer.h"
#include "engine/render/atlas.h"
#include "engine/render/batch.h"
#include "engine/render/occlusion.h"
#include "engine/render/picture.h"

namespace engine {

struct GLRenderer::State {
    // The blend state GL is known to be in; unknown after invalidation.
    static constexpr int mode_unknown = -1;

    render::Atlas atlas;
    render::OcclusionPass occlusion;
    render::FrameBatch batch;
    std::uint64_t releases_seen = 0;

    GLuint program = 0;  // tinted: the texture times the vertex colour
    GLint u_frame = -1;
    GLuint plain_program = 0;  // the texture as it is
    GLint plain_u_frame = -1;
    GLuint current_program = 0;  // in use, when program_known
    GLuint buffer = 0;
    GLuint index_buffer = 0;
    bool shader_failed = false;

    // What GL is known to be set to.
    GLuint bound_texture = 0;
    bool texture_known = false;
    int mode = mode_unknown;
    bool program_known = false;
    bool gl_state_known = false;

    // The texture cache's expectation last seen, and what of it is still to upload.
    std::uint64_t expectation_seen = 0;
    int coming_left = 0;
    std::unordered_set<const Texture*> coming_failed;  // of this expectation: fit nowhere

    std::vector<const render::AtlasSlot*> command_slots;  // this frame's, by command
    std::vector<const render::PictureCover*> command_covers;

    // Where a texture of the cache sits, decoded and uploaded when new or changed.
    const render::AtlasSlot* slot_for(const Texture* tex);
    // Makes the page's texture, or grows it, to the atlas page's height.
    void fit_texture(int page);
    // After the texture cache released pictures: the atlas frees their places
    // and the textures of the pages it let go are deleted.
    void sweep();
    void upload(const render::AtlasSlot& slot, const Image& img);
    // Uploads the pictures of one page again (-1: of every page) from their sources.
    void reupload(int page);
    // Makes a page's texture as tall as the atlas page, keeping what it holds.
    void grow(int page);
    void bind(GLuint texture);
    void set_mode(render::RunMode m);
    void draw_runs(int& draw_calls);
    // Uploads what it can of the pictures a coming scene will draw.
    void upload_coming();
    bool in_place(const Texture* tex) const;
};

}  // namespace engine
