// Block particle bursts with flights: a burst of one of the embedded particle pairs, by block
// id, at a point on the current screen layer, flying to a target when one is given. Every burst
// is tracked (with its flight, under this module's tag on the frame clock) until it has run
// out or removeAll clears them with the battle.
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
}  // namespace gyrfal

class Particles : public GameSingleton<Particles> {
public:
    explicit Particles(Token) {}
    ~Particles();

    // Seconds a flight takes at least (a random second more) and the tint's alpha.
    static constexpr double FLIGHT_TIME = 1;
    static constexpr float TINT_ALPHA = 0.7f;

    // Stops, removes and forgets every tracked system and its flight.
    void removeAll();
    // A burst for a block id at `start` (+36, 36 for the mana pair), flying to `target` when
    // given and then gone; without a start only a log line.
    void createParticleBox(const std::string& blockId, std::optional<gyrfal::Point> start,
                           std::optional<gyrfal::Point> target = std::nullopt);
    void createItemEffect(const std::shared_ptr<gyrfal::Image>& image, double duration = 1);

    // The pair a block id's burst uses: "Attack", "Defense", "Live" (uni, the life block),
    // "Evil", and "MagicMana" for any other id.
    static std::string pairOf(const std::string& blockId);
    std::size_t tracked() const { return _systems.size(); }
    const std::vector<std::shared_ptr<gyrfal::ParticleSystem>>& systems() const { return _systems; }
    int requested() const { return _counter; }

private:
    void forget(const gyrfal::ParticleSystem* system);

    std::vector<std::shared_ptr<gyrfal::ParticleSystem>> _systems;
    std::shared_ptr<gyrfal::ParticleSystem> _last;
    ParticleConfig _lastConfig;
    int _counter = 0;
};
