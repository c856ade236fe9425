// The particle-file reader, then a few frames of the system it describes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/director.h"
#include "engine/draw_list.h"
#include "engine/particles.h"
#include "engine/services.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Texture names from the file must not find real pictures.
    engine::set_content_root("/nonexistent");
    engine::Services quiet;
    static struct : engine::LogSink {
        void write(std::string_view) override {}
    } no_log;
    quiet.log = &no_log;
    engine::install_services(quiet);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::EmitterConfig config;
    std::string error;
    if (!engine::parse_emitter(std::string(reinterpret_cast<const char*>(data), size), config, error)) return 0;
    if (config.max_particles <= 0 || config.max_particles > 10000) __builtin_trap();  // the cap
    auto system = engine::ParticleSystem::create(config);
    system->set_position(512, 384);
    for (float dt : {0.0f, 1.0f / 60, 0.5f, 3.0f}) system->update(dt);
    engine::DrawList list;
    system->visit(list, engine::Affine{});
    return 0;
}
