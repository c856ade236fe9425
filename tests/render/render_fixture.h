#pragma once
// Frames drawn by the GL ES renderer on an offscreen context and read back.
// The pictures are small solid fixtures written into a temporary content folder.

#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/director.h"
#include "engine/gl/offscreen.h"
#include "engine/gl/renderer.h"
#include "engine/headless/harness.h"
#include "engine/layer.h"
#include "engine/services.h"
#include "engine/sprite.h"

namespace render_test {

struct Rgb {
    int r, g, b;
};

inline void write_solid(const std::filesystem::path& file, int w, int h, Rgb c) {
    std::vector<unsigned char> px(static_cast<std::size_t>(w) * h * 4);
    for (std::size_t i = 0; i < px.size(); i += 4) {
        px[i] = static_cast<unsigned char>(c.r);
        px[i + 1] = static_cast<unsigned char>(c.g);
        px[i + 2] = static_cast<unsigned char>(c.b);
        px[i + 3] = 255;
    }
    stbi_write_png(file.c_str(), w, h, 4, px.data(), w * 4);
}

// Vertical bands of black and white, 10 pixels wide: a wave that sways them shows.
inline void write_stripes(const std::filesystem::path& file, int w, int h) {
    std::vector<unsigned char> px(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned char* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
            p[0] = p[1] = p[2] = (x / 10) % 2 ? 255 : 0;
            p[3] = 255;
        }
    stbi_write_png(file.c_str(), w, h, 4, px.data(), w * 4);
}

// Every pixel a different colour, so a texel sampled from a neighbour shows.
inline void write_pattern(const std::filesystem::path& file, int w, int h) {
    std::vector<unsigned char> px(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned char* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
            p[0] = static_cast<unsigned char>(x * 37 + y * 11);
            p[1] = static_cast<unsigned char>(x * 5 + y * 71);
            p[2] = static_cast<unsigned char>((x ^ y) * 13);
            p[3] = 255;
        }
    stbi_write_png(file.c_str(), w, h, 4, px.data(), w * 4);
}

// A frame: an opaque border `border` pixels wide around a see-through middle (alpha 40).
inline void write_frame(const std::filesystem::path& file, int w, int h, int border, Rgb c) {
    std::vector<unsigned char> px(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned char* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
            p[0] = static_cast<unsigned char>(c.r);
            p[1] = static_cast<unsigned char>(c.g);
            p[2] = static_cast<unsigned char>(c.b);
            p[3] = x < border || y < border || x >= w - border || y >= h - border ? 255 : 40;
        }
    stbi_write_png(file.c_str(), w, h, 4, px.data(), w * 4);
}

// A cut-out: a patterned body, opaque from row 30 to h - 6 and column 10 to w - 11,
// fading to see-through around it over a few pixels (more above than below).
inline void write_cutout(const std::filesystem::path& file, int w, int h) {
    std::vector<unsigned char> px(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned char* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
            p[0] = static_cast<unsigned char>(x * 7 + y * 3);
            p[1] = static_cast<unsigned char>(x * 2 + y * 9);
            p[2] = static_cast<unsigned char>((x ^ y) * 5);
            const int out = std::max({30 - y, y - (h - 6), 10 - x, x - (w - 11), 0});
            p[3] = static_cast<unsigned char>(std::max(0, 255 - out * 40));
        }
    stbi_write_png(file.c_str(), w, h, 4, px.data(), w * 4);
}

// A folder that is removed with everything in it when the process ends.
struct TempFolder {
    std::string path;
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

// The content folder of every render test, made once per process.
inline const std::string& content_root() {
    static const TempFolder folder{[] {
        namespace fs = std::filesystem;
        const fs::path dir = fs::temp_directory_path() / ("render_tests_" + std::to_string(::getpid()));
        fs::create_directories(dir / "pictures");
        fs::create_directories(dir / "fonts");
        write_solid(dir / "pictures/red.png", 40, 40, {255, 0, 0});
        write_solid(dir / "pictures/green.png", 40, 40, {0, 255, 0});
        write_solid(dir / "pictures/blue.png", 60, 60, {0, 0, 255});
        write_solid(dir / "pictures/white.png", 40, 40, {255, 255, 255});
        write_solid(dir / "pictures/back.png", 1024, 768, {40, 40, 40});
        write_solid(dir / "pictures/big.png", 200, 200, {200, 200, 0});
        write_solid(dir / "pictures/mid.png", 100, 100, {0, 200, 200});
        write_stripes(dir / "pictures/stripes.png", 200, 100);
        write_pattern(dir / "pictures/pattern.png", 310, 230);
        write_frame(dir / "pictures/frame.png", 200, 160, 20, {90, 60, 30});
        for (int i = 0; i < 3; ++i)
            write_cutout(dir / "pictures" / ("cutout" + std::to_string(i) + ".png"), 120 + 10 * i, 90 + 7 * i);
        // A PNG whose header reads but whose pixel data is cut off.
        {
            std::ifstream in(dir / "pictures/red.png", std::ios::binary);
            std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            std::ofstream(dir / "pictures/broken.png", std::ios::binary) << bytes.substr(0, 40);
        }
        fs::copy_file(fs::path(DETECTIVE_ASSETS_DIR) / "pictures/BG_Water.png", dir / "pictures/BG_Water.png",
                      fs::copy_options::overwrite_existing);
        fs::copy_file(fs::path(DETECTIVE_ASSETS_DIR) / "fonts/Verdana.ttf", dir / "fonts/Verdana.ttf",
                      fs::copy_options::overwrite_existing);
        return dir.string();
    }()};
    return folder.path;
}

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        context_ = engine::OffscreenContext::create(1024, 768, &error);
        if (!context_) GTEST_SKIP() << "no offscreen GL ES context here: " << error;
        harness_ = std::make_unique<engine::headless::Harness>();
        engine::set_content_root(content_root());
        renderer_ = std::make_unique<engine::GLRenderer>();
        engine::director().set_render_backend(renderer_.get());
    }
    void TearDown() override {
        harness_.reset();
        renderer_.reset();
        context_.reset();
    }

    // A scene with an empty layer to put nodes on.
    engine::Layer* boot() {
        auto scene = engine::Scene::create();
        engine::Layer* layer = scene->add_child(std::make_unique<engine::Layer>());
        harness_->boot(std::move(scene));
        return layer;
    }
    engine::Sprite* sprite(engine::Layer* layer, const char* picture, float x, float y, int z = 0) {
        auto s = engine::Sprite::create(picture);
        s->set_position(x, y);
        return layer->add_child(std::move(s), z);
    }
    engine::Image frame() {
        harness_->frame();
        return context_->read_pixels();
    }
    // The pixel under a design-frame point on a target of the image's size.
    static Rgb at(const engine::Image& img, float x, float y, float design_w = 1024, float design_h = 768) {
        const int px = std::clamp(static_cast<int>(x * img.width / design_w), 0, img.width - 1);
        const int py = std::clamp(static_cast<int>((design_h - y) * img.height / design_h), 0, img.height - 1);
        const std::uint8_t* p = &img.rgba[(static_cast<std::size_t>(py) * img.width + px) * 4];
        return {p[0], p[1], p[2]};
    }

    std::unique_ptr<engine::OffscreenContext> context_;
    std::unique_ptr<engine::headless::Harness> harness_;
    std::unique_ptr<engine::GLRenderer> renderer_;
};

inline bool near(Rgb a, Rgb b, int tolerance = 3) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

inline std::ostream& operator<<(std::ostream& o, Rgb c) { return o << "(" << c.r << "," << c.g << "," << c.b << ")"; }

}  // namespace render_test
