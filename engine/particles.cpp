/*
 * Turns a property-list emitter into an EmitterConfig and runs particles from it, from birth to
 * drawing as textured quads. Creating a system from a path reads and parses the file, then the
 * constructor schedules update. Each update first emits from a fractional counter, then ages and
 * moves what the vector holds; draw only reads the result. Size and colour changes per second are
 * worked out at birth, so update just adds them up. An effect whose file could not be used is a
 * config with max_particles 0, which emits nothing.
 */
#include "engine/particles.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <unordered_map>

#include "engine/director.h"
#include "engine/draw_list.h"
#include "engine/log.h"
#include "engine/services.h"
#include "engine/texture_cache.h"
#include "engine/whole_number.h"

namespace engine {
namespace {

constexpr int particle_limit = 10000;  // whatever a file says

// Leaves `out` alone when the key is absent, the text does not start with a number, or the number
// is infinite or NaN, so callers keep their defaults. Trailing text is ignored: "12px" reads as
// 12.
bool number(const std::unordered_map<std::string, std::string>& values, const char* key, float& out) {
    auto it = values.find(key);
    if (it == values.end()) return false;
    char* end = nullptr;
    const float v = std::strtof(it->second.c_str(), &end);
    if (end == it->second.c_str() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

void colour(const std::unordered_map<std::string, std::string>& v, const std::string& prefix, Color4F& c) {
    number(v, (prefix + "Red").c_str(), c.r);
    number(v, (prefix + "Green").c_str(), c.g);
    number(v, (prefix + "Blue").c_str(), c.b);
    number(v, (prefix + "Alpha").c_str(), c.a);
}

// A soft white dot for emitters that name no picture. Looked up by name each
// time, so it is made again after the texture cache was emptied.
const Texture* default_texture() {
    constexpr const char* name = "particle:dot";
    if (const Texture* tex = texture_cache().find(name)) return tex;
    constexpr int side = 16;
    Image img;
    img.width = img.height = side;
    img.rgba.resize(side * side * 4);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            // Pixel centres are mapped to -1..1 and alpha falls with the distance from the middle.
            // Pixel 7,7 lies at -0.0625 each way, distance 0.088, alpha 232; corner 0,0 lies at
            // -0.9375, distance 1.33, which the clamp turns into 0.
            const float dx = (x + 0.5f) / side * 2 - 1, dy = (y + 0.5f) / side * 2 - 1;
            const float a = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            unsigned char* p = &img.rgba[(y * side + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<unsigned char>(a * 255);
        }
    }
    return texture_cache().put(name, std::move(img));
}

}  // namespace

// Fills a local config and copies it to `out` only at the end, so a failed parse leaves `out` as
// it was.
bool parse_emitter(const std::string& xml, EmitterConfig& out, std::string& error) {
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
    if (!parsed) {
        error = parsed.description();
        return false;
    }
    const pugi::xml_node dict = doc.child("plist").child("dict");
    if (!dict) {
        error = "no <plist><dict>";
        return false;
    }
    std::unordered_map<std::string, std::string> values;
    // Keys and values are siblings in turn, so a key's value is the node right after it. When a
    // key is repeated the last one wins.
    for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key")) {
        const pugi::xml_node value = key.next_sibling();
        if (!value) break;
        const std::string kind = value.name();
        // A boolean is carried by the element's name and has no text, so it is stored as a number
        // in text form.
        if (kind == "true" || kind == "false") values[key.text().get()] = kind == "true" ? "1" : "0";
        else values[key.text().get()] = value.text().get();
    }
    EmitterConfig c;
    float f = 0;
    // Clamped while still a float, because converting a float too big for an int is undefined. A
    // fraction below 1 becomes 0 and is refused further down.
    if (number(values, "maxParticles", f)) c.max_particles = static_cast<int>(std::clamp(f, 0.0f, float(particle_limit)));
    number(values, "duration", c.duration);
    number(values, "angle", c.angle);
    number(values, "angleVariance", c.angle_variance);
    number(values, "speed", c.speed);
    number(values, "speedVariance", c.speed_variance);
    number(values, "gravityx", c.gravity_x);
    number(values, "gravityy", c.gravity_y);
    number(values, "particleLifespan", c.life);
    number(values, "particleLifespanVariance", c.life_variance);
    number(values, "startParticleSize", c.start_size);
    number(values, "startParticleSizeVariance", c.start_size_variance);
    number(values, "finishParticleSize", c.end_size);
    number(values, "finishParticleSizeVariance", c.end_size_variance);
    number(values, "sourcePositionVariancex", c.source_variance.x);
    number(values, "sourcePositionVariancey", c.source_variance.y);
    number(values, "radialAcceleration", c.radial_acceleration);
    number(values, "radialAccelVariance", c.radial_acceleration_variance);
    number(values, "tangentialAcceleration", c.tangential_acceleration);
    number(values, "tangentialAccelVariance", c.tangential_acceleration_variance);
    colour(values, "startColor", c.start_color);
    colour(values, "startColorVariance", c.start_color_variance);
    colour(values, "finishColor", c.end_color);
    colour(values, "finishColorVariance", c.end_color_variance);
    if (auto it = values.find("textureFileName"); it != values.end()) c.texture = it->second;
    if (number(values, "blendFuncDestination", f)) {
        // A GL blend factor (they lie from 0 to 0x8004); "one" is additive, the rest blend by alpha.
        const auto factor = whole_number(f, 0, 0x8004);
        if (!factor) {
            error = format("blendFuncDestination %g is not a blend factor", f);
            return false;
        }
        c.additive = *factor == 1;
    }
    if (c.max_particles == 0) {
        error = "maxParticles is missing or 0";
        return false;
    }
    out = c;
    return true;
}

// Seeding from the texture name makes emitters with the same picture draw the same random sequence
// within a run. max_particles must not be negative here, since it is cast to an unsigned size for
// reserve; parse_emitter keeps it within 0 to particle_limit.
ParticleSystem::ParticleSystem(const EmitterConfig& config)
    : config_(config), random_(static_cast<std::mt19937::result_type>(std::hash<std::string>{}(config.texture))) {
    texture_ = config_.texture.empty() ? default_texture() : texture_cache().get(config_.texture);
    particles_.reserve(static_cast<std::size_t>(config_.max_particles));
    director().scheduler().schedule(this, &ParticleSystem::update, 0.0f);
}

ParticleSystem::~ParticleSystem() = default;

std::unique_ptr<ParticleSystem> ParticleSystem::create(const EmitterConfig& config) {
    // The constructor is protected, so std::make_unique could not call it.
    return std::unique_ptr<ParticleSystem>(new ParticleSystem(config));
}

std::unique_ptr<ParticleSystem> ParticleSystem::create(const std::string& plist) {
    EmitterConfig config;
    const auto bytes = content_reader().read(content_file(plist));
    if (!bytes) {
        log("particle file \"%s\" is missing; the effect stays empty", plist.c_str());
    } else {
        const std::string text(bytes->begin(), bytes->end());
        std::string error;
        if (!parse_emitter(text, config, error)) {
            log("particle file \"%s\" is malformed (%s); the effect stays empty", plist.c_str(), error.c_str());
            config = {};
        }
    }
    return create(config);
}

void ParticleSystem::emit_one() {
    // A fresh value from -1 to 1 on each call, which scales a variance both ways. Adding or
    // reordering calls changes what every later particle gets.
    auto r = [this] { return static_cast<float>(random_()) / static_cast<float>(std::mt19937::max()) * 2.0f - 1.0f; };
    const EmitterConfig& c = config_;
    Particle p{};
    p.pos = {c.source_variance.x * r(), c.source_variance.y * r()};
    p.start_pos = p.pos;
    // The floor keeps life above zero, as the size and colour rates below divide by it.
    p.life = std::max(0.001f, c.life + c.life_variance * r());
    const float angle = (c.angle + c.angle_variance * r()) * 3.14159265f / 180.0f;
    const float speed = c.speed + c.speed_variance * r();
    p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
    p.radial = c.radial_acceleration + c.radial_acceleration_variance * r();
    p.tangential = c.tangential_acceleration + c.tangential_acceleration_variance * r();
    p.size = std::max(0.0f, c.start_size + c.start_size_variance * r());
    // A negative end size keeps the particle's own start size, variance included, and so gives a
    // rate of 0. Otherwise, 32 shrinking to 8 over 2 seconds gives -12 per second.
    const float end = c.end_size < 0 ? p.size : std::max(0.0f, c.end_size + c.end_size_variance * r());
    p.size_delta = (end - p.size) / p.life;
    auto mix = [&](const Color4F& base, const Color4F& var) {
        return Color4F{std::clamp(base.r + var.r * r(), 0.0f, 1.0f), std::clamp(base.g + var.g * r(), 0.0f, 1.0f),
                       std::clamp(base.b + var.b * r(), 0.0f, 1.0f), std::clamp(base.a + var.a * r(), 0.0f, 1.0f)};
    };
    p.color = mix(c.start_color, c.start_color_variance);
    const Color4F e = mix(c.end_color, c.end_color_variance);
    p.color_delta = {(e.r - p.color.r) / p.life, (e.g - p.color.g) / p.life, (e.b - p.color.b) / p.life,
                     (e.a - p.color.a) / p.life};
    particles_.push_back(p);
}

void ParticleSystem::update(float dt) {
    if (active_ && config_.max_particles > 0) {
        elapsed_ += dt;
        // The fraction left over carries to the next frame. With 100 particles and a life of 2 the
        // rate is 50 per second: a 1/60 second frame adds 0.83 and emits nothing, the next reaches
        // 1.67, emits one and keeps 0.67.
        emit_counter_ += dt * config_.emission_rate();
        while (emit_counter_ >= 1.0f && static_cast<int>(particles_.size()) < config_.max_particles) {
            emit_one();
            emit_counter_ -= 1.0f;
        }
        // While the system is full the births owed are cut to one, so places that come free are
        // not filled by a burst saved up over the wait.
        if (static_cast<int>(particles_.size()) >= config_.max_particles) emit_counter_ = std::min(emit_counter_, 1.0f);
        // Only emission stops here; particles already born live out their time in the loop below.
        // A negative duration never ends.
        if (config_.duration >= 0.0f && elapsed_ > config_.duration) active_ = false;
    }
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.life -= dt;
        if (p.life <= 0.0f) {
            // The last particle fills the gap and `i` stays put, so the moved one is still updated
            // this frame. This removes in constant time but does not keep the order.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        Point radial{};
        const float len = std::sqrt(p.pos.x * p.pos.x + p.pos.y * p.pos.y);
        // A particle exactly on the emitter has no outward direction, and dividing by its zero
        // length would spread NaN into its position.
        if (len > 0.0f) radial = {p.pos.x / len, p.pos.y / len};
        // The outward direction turned a quarter: 1,0 becomes 0,1 times the tangential
        // acceleration.
        const Point tangential{-radial.y * p.tangential, radial.x * p.tangential};
        p.velocity.x += (radial.x * p.radial + tangential.x + config_.gravity_x) * dt;
        p.velocity.y += (radial.y * p.radial + tangential.y + config_.gravity_y) * dt;
        // Uses the velocity just changed above, so the order of these two steps affects the path.
        p.pos.x += p.velocity.x * dt;
        p.pos.y += p.velocity.y * dt;
        p.size = std::max(0.0f, p.size + p.size_delta * dt);
        p.color.r = std::clamp(p.color.r + p.color_delta.r * dt, 0.0f, 1.0f);
        p.color.g = std::clamp(p.color.g + p.color_delta.g * dt, 0.0f, 1.0f);
        p.color.b = std::clamp(p.color.b + p.color_delta.b * dt, 0.0f, 1.0f);
        p.color.a = std::clamp(p.color.a + p.color_delta.a * dt, 0.0f, 1.0f);
        ++i;
    }
}

void ParticleSystem::draw(DrawList& list, const Affine& world) const {
    if (particles_.empty()) return;
    const Blend blend = config_.additive ? Blend::additive : Blend::alpha;
    const float node_alpha = opacity() / 255.0f;
    for (const Particle& p : particles_) {
        const float h = p.size * 0.5f;
        // The corners go round from low x, low y, and are transformed one by one, so particles
        // turn and scale with the node. The vertices below pair low y with v 1 and high y with v
        // 0.
        const Point c[4] = {world.apply({p.pos.x - h, p.pos.y - h}), world.apply({p.pos.x + h, p.pos.y - h}),
                            world.apply({p.pos.x + h, p.pos.y + h}), world.apply({p.pos.x - h, p.pos.y + h})};
        // update and emit_one keep the colour parts within 0 to 1, so they fit a byte; the
        // fraction is dropped, 0.5 giving 127. The node's opacity scales alpha alone.
        const auto r = static_cast<std::uint8_t>(p.color.r * 255), g = static_cast<std::uint8_t>(p.color.g * 255),
                   b = static_cast<std::uint8_t>(p.color.b * 255),
                   a = static_cast<std::uint8_t>(p.color.a * node_alpha * 255);
        const Vertex v[4] = {{c[0].x, c[0].y, 0, 1, r, g, b, a},
                             {c[1].x, c[1].y, 1, 1, r, g, b, a},
                             {c[2].x, c[2].y, 1, 0, r, g, b, a},
                             {c[3].x, c[3].y, 0, 0, r, g, b, a}};
        list.add_quad(texture_, blend, v);
    }
}

}  // namespace engine
