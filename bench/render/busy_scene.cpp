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
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

}  // namespace

const std::string& busy_content() {
    static const TempFolder folder{[] {
        const fs::path dir = fs::temp_directory_path() / ("busy_scene_" + std::to_string(::getpid()));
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
        fs::copy_file(fs::path(DETECTIVE_ASSETS_DIR) / "fonts/Verdana.ttf", dir / "fonts/Verdana.ttf",
                      fs::copy_options::overwrite_existing);
        return dir.string();
    }()};
    return folder.path;
}

std::unique_ptr<engine::Scene> busy_scene() {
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
        c.additive = i != 1;
        auto ps = engine::ParticleSystem::create(c);
        ps->set_position(250.0f + 260 * i, 450.0f);
        layer->add_child(std::move(ps), 5);
    }
    return scene;
}

void warm_up() {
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

}  // namespace bench_render
