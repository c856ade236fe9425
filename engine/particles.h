#pragma once
// A particle system read from an XML property-list emitter file (".plist"),
// placed and scaled like a sprite. Gravity mode: particles are born at the
// emitter's rate with a life, speed and angle (each with its variance), fall
// under gravity, and change size and colour from start to end over their life.

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/node.h"
#include "engine/texture_cache.h"

namespace engine {

struct Texture;

struct EmitterConfig {
    int max_particles = 0;
    float duration = -1.0f;  // seconds of emission; -1 forever
    float angle = 0.0f, angle_variance = 0.0f;  // degrees
    float speed = 0.0f, speed_variance = 0.0f;
    float gravity_x = 0.0f, gravity_y = 0.0f;
    float life = 1.0f, life_variance = 0.0f;
    float start_size = 1.0f, start_size_variance = 0.0f;
    float end_size = -1.0f, end_size_variance = 0.0f;  // -1: same as start
    Color4F start_color, start_color_variance{0, 0, 0, 0};
    Color4F end_color, end_color_variance{0, 0, 0, 0};
    Point source_variance;
    float radial_acceleration = 0.0f, radial_acceleration_variance = 0.0f;
    float tangential_acceleration = 0.0f, tangential_acceleration_variance = 0.0f;
    std::string texture;
    bool additive = false;
    float emission_rate() const { return life > 0 ? max_particles / life : 0.0f; }
};

// Parses an emitter file's text; nothing (with `error` set) if it is malformed.
bool parse_emitter(const std::string& xml, EmitterConfig& out, std::string& error);

class ParticleSystem : public Node {
public:
    // Never null: a missing or malformed file is logged and gives an empty system.
    static std::unique_ptr<ParticleSystem> create(const std::string& plist);
    static std::unique_ptr<ParticleSystem> create(const EmitterConfig& config);
    ~ParticleSystem() override;

    struct Particle {
        Point pos;         // relative to the emitter, in its node space
        Point start_pos;
        Point velocity;
        float radial, tangential;
        float size, size_delta;
        Color4F color, color_delta;
        float life;
    };

    const EmitterConfig& config() const { return config_; }
    const std::vector<Particle>& particles() const { return particles_; }
    bool active() const { return active_; }
    void update(float dt);

protected:
    explicit ParticleSystem(const EmitterConfig& config);
    void draw(DrawList& list, const Affine& world) const override;

private:
    void emit_one();
    EmitterConfig config_;
    TextureRef texture_;
    std::vector<Particle> particles_;
    std::mt19937 random_;
    float emit_counter_ = 0.0f;
    float elapsed_ = 0.0f;
    bool active_ = true;
};

}  // namespace engine
