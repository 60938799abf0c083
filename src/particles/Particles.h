// Block particle bursts with flights, tracked so the battle can clear them. This build starts
// none of them, so removeAll() finds nothing in play.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gyrfal/Geometry.h"
#include "particles/ParticleConfig.h"
#include "util/GameState.h"

namespace gyrfal {
class Image;
class ParticleSystem;
}

class Particles : public GameSingleton<Particles> {
public:
    explicit Particles(Token) {}

    // Stops, removes and forgets every tracked system.
    void removeAll();
    // A burst for a block id at `start` (+36, 36 for mana kinds), flying to `target` when given.
    void createParticleBox(const std::string& blockId, std::optional<gyrfal::Point> start,
                           std::optional<gyrfal::Point> target = std::nullopt);
    void createItemEffect(const std::shared_ptr<gyrfal::Image>& image, double duration = 1);
    std::size_t tracked() const { return _systems.size(); }

private:
    std::vector<std::shared_ptr<gyrfal::ParticleSystem>> _systems;
    std::shared_ptr<gyrfal::ParticleSystem> _last;
    ParticleConfig _lastConfig;
    int _counter = 0;
};
