// The particle configuration as outside input: the parse, every override by element name with
// the values the file holds, the embedded texture, and a second of emission.
#include <vector>

#include "FuzzSupport.h"
#include "gyrfal/ParticleConfig.h"
#include "gyrfal/ParticleSystem.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const auto texture = gyrfal::Texture::fromPixels(4, 4, std::vector<std::uint8_t>(64, 255));
    std::string error;
    std::vector<std::string> warnings;
    auto config = gyrfal::ParticleConfig::parse(fuzzing::text(data, size), error, &warnings);
    if (!config) return 0;
    // An override record sets an element's first attribute: try each element with a value taken
    // from the input, as a hostile record would.
    gyrfal::ParticleConfig overridden = *config;
    for (const char* element : {"maxParticles", "duration", "blendFuncSource", "blendFuncDestination", "emitterType",
                                "speed", "angle", "particleLifeSpan", "startParticleSize", "rotatePerSecond"}) {
        double v = 0;
        for (std::size_t i = 0; i < size && i < sizeof v; ++i) reinterpret_cast<std::uint8_t*>(&v)[i] = data[size - 1 - i];
        if (auto n = gyrfal::ParticleConfig::attributeNumber(std::to_string(v).c_str())) overridden.setByElement(element, *n);
    }
    (void)config->blendMode();
    (void)overridden.blendMode();
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    (void)gyrfal::ParticleConfig::decodeTexture(config->textureData, rgba, w, h, error);
    // Emission bounded as the game bounds it: the capacity cap holds whatever the file says.
    for (auto* c : {&*config, &overridden}) {
        auto system = gyrfal::ParticleSystem::create(*c, texture, [] { return 0.5; });
        if (!system) continue;
        system->start(0.5);
        for (int frame = 0; frame < 20; ++frame) system->advanceTime(1.0 / 20);
        if (system->numParticles() > gyrfal::ParticleConfig::kMaxParticles) __builtin_trap();
    }
    return 0;
}
