/*
 * Builds a repeatable drawing load and measures what its triangles cost and can save. Pictures are
 * generated into a temporary folder, which becomes the engine's content root, and the scene stacks
 * them in six layers. Once that scene runs on the director, `warm_up` must fill the particle
 * systems before a snapshot is taken, or it would hold too few triangles. `best_plan` and
 * `painted_frames` then work from that copied snapshot, so the director may keep stepping
 * meanwhile.
 */
#include "busy_scene.h"

#include <stb/stb_image_write.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/actions.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/particles.h"
#include "engine/sprite.h"
#include "engine/texture_cache.h"

namespace bench_render {
namespace {

namespace fs = std::filesystem;

// A tinted picture with soft, transparent corners, like a cut-out object.
void write_picture(const fs::path& file, int w, int h, int seed, bool rounded) {
    std::vector<unsigned char> px(static_cast<std::size_t>(w) * h * 4);
    // Each channel lands in 60 to 249 and the shade below in 0.5 to 1, so the products always fit
    // a byte.
    const int r = 60 + (seed * 53) % 190, g = 60 + (seed * 97) % 190, b = 60 + (seed * 31) % 190;
    const float radius = rounded ? std::min(w, h) * 0.25f : 0.0f;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned char* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
            const float shade = 0.75f + 0.25f * std::sin((x + y + seed) * 0.05f);
            p[0] = static_cast<unsigned char>(r * shade);
            p[1] = static_cast<unsigned char>(g * shade);
            p[2] = static_cast<unsigned char>(b * shade);
            float a = 255;
            if (radius > 0) {
                // The nearest point of the rectangle inset by the radius: inside it the distance
                // is 0 and alpha 255, and beyond it alpha falls to 0 within one pixel at the
                // radius. In a 32 x 32 picture the radius is 8: pixel (3, 3) is 7.07 from (8, 8),
                // giving alpha 236, while (0, 0) is 11.3 away and gets 0. Unrounded pictures skip
                // this and stay fully opaque, which `best_plan` needs for its bottom run.
                const float cx = std::clamp(static_cast<float>(x), radius, w - radius);
                const float cy = std::clamp(static_cast<float>(y), radius, h - radius);
                const float d = std::hypot(x - cx, y - cy);
                a = std::clamp((radius - d) * 255.0f, 0.0f, 255.0f);
            }
            p[3] = static_cast<unsigned char>(a);
        }
    stbi_write_png(file.c_str(), w, h, 4, px.data(), w * 4);
}

// A full-window frame: opaque border, see-through middle.
void write_overlay(const fs::path& file, int w, int h) {
    std::vector<unsigned char> px(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned char* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
            // Rows run from the top, so the 140-pixel band is at the bottom, under the first three
            // labels. The alpha of 40 in the middle keeps the whole picture from counting as
            // opaque.
            const bool border = x < 60 || x >= w - 60 || y < 60 || y >= h - 140;
            p[0] = 90;
            p[1] = 60;
            p[2] = 30;
            p[3] = border ? 255 : 40;
        }
    stbi_write_png(file.c_str(), w, h, 4, px.data(), w * 4);
}

std::string sprite_name(int i) { return "busy_object_" + std::to_string(i) + ".png"; }

// Removed with its pictures when the process ends.
struct TempFolder {
    std::string path;
    ~TempFolder() {
        // With an error code `remove_all` reports failure instead of throwing; an exception
        // leaving a destructor would end the process.
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

}  // namespace

const std::string& busy_content() {
    // A function-local static: the first call writes everything, later calls only return the path,
    // and its destructor removes the folder at exit. The process id keeps benchmarks running side
    // by side out of each other's files.
    static const TempFolder folder{[] {
        const fs::path dir = fs::temp_directory_path() / ("busy_scene_" + std::to_string(::getpid()));
        // The folders come first, since the PNG writer does not create them.
        fs::create_directories(dir / "pictures");
        fs::create_directories(dir / "fonts");
        write_picture(dir / "pictures/busy_back.png", frame_width, frame_height, 7, false);
        write_overlay(dir / "pictures/busy_panel.png", frame_width, frame_height);
        write_picture(dir / "pictures/busy_waves.png", 836, 768, 11, false);
        write_picture(dir / "pictures/busy_spark.png", 32, 32, 3, true);
        for (int i = 0; i < 60; ++i) {
            const float t = i / 59.0f;
            write_picture(dir / "pictures" / sprite_name(i), static_cast<int>(40 + 260 * t),
                          static_cast<int>(40 + 360 * t), i, true);
        }
        // Overwriting lets the copy succeed when a folder with the same process id was left
        // behind.
        fs::copy_file(fs::path(DETECTIVE_ASSETS_DIR) / "fonts/Verdana.ttf", dir / "fonts/Verdana.ttf",
                      fs::copy_options::overwrite_existing);
        return dir.string();
    }()};
    return folder.path;
}

std::unique_ptr<engine::Scene> busy_scene() {
    // Set before any sprite is created, because the pictures are asked for by bare file name.
    engine::set_content_root(busy_content());
    auto scene = engine::Scene::create();
    engine::Layer* layer = scene->add_child(std::make_unique<engine::Layer>());

    auto back = engine::Sprite::create("busy_back.png");
    back->set_position(512, 384);
    layer->add_child(std::move(back), 0);

    auto waves = engine::Sprite::create("busy_waves.png");
    waves->set_position(512, 384);
    waves->run_action(engine::actions::repeat_forever(engine::actions::waves(5.0f, 50, 50, 3, 8.0f, true, true)));
    layer->add_child(std::move(waves), 1);

    // Spread over the frame, the smaller ones in front.
    unsigned seed = 12345;
    // A fixed seed repeats the layout from run to run. Unsigned arithmetic wraps by definition,
    // and the shift drops the low bits, which repeat soonest in such a generator.
    auto next = [&seed](int range) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 8) % static_cast<unsigned>(range));
    };
    for (int i = 59; i >= 0; --i) {
        auto s = engine::Sprite::create(sprite_name(i));
        s->set_position(static_cast<float>(60 + next(900)), static_cast<float>(60 + next(650)));
        layer->add_child(std::move(s), 2);
    }

    auto panel = engine::Sprite::create("busy_panel.png");
    panel->set_position(512, 384);
    layer->add_child(std::move(panel), 3);

    const char* texts[] = {"03:00", "Hints: 2", "Case 1", "Find the hidden objects"};
    for (int i = 0; i < 4; ++i) {
        auto l = engine::Label::create(texts[i], "Verdana", 30.0f + 4 * i);
        const engine::Point at[] = {{110, 30}, {330, 30}, {540, 30}, {512, 725}};
        l->set_position(at[i]);
        l->set_color({255, 255, 220});
        layer->add_child(std::move(l), 4);
    }

    for (int i = 0; i < 3; ++i) {
        engine::EmitterConfig c;
        c.max_particles = 100;
        c.life = 1.5f;
        c.life_variance = 0.3f;
        c.speed = 90;
        c.speed_variance = 30;
        c.angle = 90;
        c.angle_variance = 180;
        c.gravity_y = -40;
        c.start_size = 30;
        c.start_size_variance = 8;
        c.end_size = 12;
        c.start_color = {1.0f, 0.8f, 0.3f, 1.0f};
        c.end_color = {1.0f, 0.3f, 0.1f, 0.2f};
        c.texture = "busy_spark.png";
        // The middle system alone is not additive, so the blend mode changes between neighbours.
        c.additive = i != 1;
        auto ps = engine::ParticleSystem::create(c);
        ps->set_position(250.0f + 260 * i, 450.0f);
        layer->add_child(std::move(ps), 5);
    }
    return scene;
}

void warm_up() {
    // 240 steps of 1/60 s are 4 simulated seconds, well past the longest particle life of 1.5 +
    // 0.3 s, and independent of the machine's speed.
    for (int i = 0; i < 240; ++i) engine::director().main_loop(1.0f / 60.0f);
}

engine::Image pixels_of(const engine::Texture& t) {
    if (t.image) return *t.image;
    if (auto img = engine::texture_source().pixels_of(t.name)) return *img;
    engine::Image stand_in;
    stand_in.width = stand_in.height = 1;
    stand_in.rgba = {255, 0, 255, 255};
    return stand_in;
}

Snapshot snapshot(const engine::DrawList& list) { return {list.vertices(), list.indices(), list.commands()}; }

namespace {

bool opaque_picture(const engine::Texture& t) {
    const engine::Image img = pixels_of(t);
    for (std::size_t i = 3; i < img.rgba.size(); i += 4)
        if (img.rgba[i] != 255) return false;
    return true;
}

}  // namespace

BestPlan best_plan(const Snapshot& scene) {
    BestPlan plan;
    const std::size_t n = scene.commands.size();
    plan.unblended.assign(n, false);
    plan.plain.assign(n, false);
    bool bottom = true;
    for (std::size_t c = 0; c < n; ++c) {
        const engine::DrawCommand& cmd = scene.commands[c];
        std::uint8_t alpha = 255, white = 255;
        for (std::uint32_t i = 0; i < cmd.vertex_count; ++i) {
            const engine::Vertex& v = scene.vertices[cmd.first_vertex + i];
            // ANDed bytes stay 255 only if every one is 255: a single 254 leaves 254.
            alpha &= v.a;
            white &= v.r & v.g & v.b;
        }
        const bool opaque = opaque_picture(*cmd.texture);
        // Once false it stays false, so the unblended commands are an unbroken run from the first;
        // an opaque picture above a see-through one is still blended. Other blend modes end the
        // run too, as overwriting would change their result.
        bottom = bottom && cmd.blend == engine::Blend::alpha && alpha == 255 && opaque;
        plan.unblended[c] = bottom;
        // Multiplying by opaque white changes nothing, so the picture's own alpha does not matter
        // here.
        plan.plain[c] = (alpha & white) == 255;
    }
    // The background, less the biggest opaque rectangle a later opaque command covers.
    if (n == 0 || scene.commands[0].vertex_count != 6 || !plan.unblended[0]) return plan;
    const engine::Vertex* q = scene.vertices.data() + scene.commands[0].first_vertex;
    const float bx0 = q[0].x, by0 = q[0].y, bx1 = q[2].x, by1 = q[2].y;
    float cx0 = 0, cy0 = 0, cx1 = 0, cy1 = 0;
    for (std::size_t c = 1; c < n; ++c) {
        const engine::DrawCommand& cmd = scene.commands[c];
        if (!plan.unblended[c] || !(cmd.cover_x0 < cmd.cover_x1 && cmd.cover_y0 < cmd.cover_y1)) continue;
        if ((cmd.cover_x1 - cmd.cover_x0) * (cmd.cover_y1 - cmd.cover_y0) > (cx1 - cx0) * (cy1 - cy0)) {
            // To whole pixels inside (one design unit is one pixel here).
            cx0 = std::ceil(cmd.cover_x0);
            cy0 = std::ceil(cmd.cover_y0);
            cx1 = std::floor(cmd.cover_x1);
            cy1 = std::floor(cmd.cover_y1);
        }
    }
    // Also catches a cover too thin to hold a whole pixel: 10.2 to 10.8 rounds to 11 and 10.
    if (!(cx0 < cx1 && cy0 < cy1)) return plan;
    auto piece = [&](float x0, float y0, float x1, float y1) {
        if (!(x0 < x1 && y0 < y1)) return;
        auto u = [&](float x) { return (x - bx0) / (bx1 - bx0); };
        // Design y goes up and picture rows go down, so v is flipped: in a quad from 0 to 768, y =
        // 192 gives v = 0.75.
        auto v = [&](float y) { return (by1 - y) / (by1 - by0); };
        plan.background.push_back({x0, y0, x1, y1, u(x0), v(y0), u(x1), v(y1)});
    };
    // Clipped to the background, so no piece reaches outside it and the texture coordinates stay
    // within 0 to 1.
    cx0 = std::max(cx0, bx0);
    cx1 = std::min(cx1, bx1);
    cy0 = std::max(cy0, by0);
    cy1 = std::min(cy1, by1);
    // The strips below and above take the full width, the side ones only the cover's height, so
    // none overlap. With a 1024 x 768 background and a cover of 95 to 929 at full height, the
    // first two are empty and dropped, leaving 0 to 95 and 929 to 1024.
    piece(bx0, by0, bx1, cy0);  // below
    piece(bx0, cy1, bx1, by1);  // above
    piece(bx0, cy0, cx0, cy1);  // left
    piece(cx1, cy0, bx1, cy1);  // right
    // One piece of no size, because an empty list would mean the opposite: drawn whole.
    if (plan.background.empty()) plan.background.push_back({0, 0, 0, 0, 0, 0, 0, 0});  // hidden whole
    return plan;
}

double painted_frames(const Snapshot& scene) {
    double area = 0;
    auto triangle = [](const engine::Vertex& a, const engine::Vertex& b, const engine::Vertex& c) {
        // Half the cross product of two sides; the absolute value makes the winding order
        // irrelevant.
        return std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2.0;
    };
    for (const engine::DrawCommand& cmd : scene.commands) {
        const engine::Vertex* v = scene.vertices.data() + cmd.first_vertex;
        if (cmd.index_count > 0) {
            // Indices count from the command's own first vertex, not from the start of the
            // snapshot.
            const std::uint16_t* k = scene.indices.data() + cmd.first_index;
            for (std::uint32_t i = 0; i + 2 < cmd.index_count; i += 3) area += triangle(v[k[i]], v[k[i + 1]], v[k[i + 2]]);
        } else {
            for (std::uint32_t i = 0; i + 2 < cmd.vertex_count; i += 3) area += triangle(v[i], v[i + 1], v[i + 2]);
        }
    }
    // A full-frame quad is two triangles of 393216 pixels each, which gives 1.0.
    return area / (static_cast<double>(frame_width) * frame_height);
}

long long differing_pixels(const engine::Image& a, const engine::Image& b) {
    if (a.width != b.width || a.height != b.height || a.rgba.size() != b.rgba.size()) return -1;
    long long n = 0;
    for (std::size_t i = 0; i + 3 < a.rgba.size(); i += 4)
        n += a.rgba[i] != b.rgba[i] || a.rgba[i + 1] != b.rgba[i + 1] || a.rgba[i + 2] != b.rgba[i + 2];
    return n;
}

}  // namespace bench_render
