// The game's particle depositary "magic1" and the battle's particle effects built on it: trails
// of mana flights, the medal spiral, spell bursts, block bursts and the explosion. Each effect
// requests its sound and makes short-lived systems that dispose themselves when they run out.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "framework/depositary/HalcyardGameFrameworkAbstractParticleDepositary.h"
#include "gyrfal/Geometry.h"

namespace gyrfal {
class DisplayObject;
}

class ParticleMagic : public HalcyardGameFrameworkAbstractParticleDepositary {
public:
    static constexpr const char* NAME = "magic1";
    // The built-in configuration the systems are made from.
    static constexpr const char* CONFIG = "particles/magic1.pex";
    using Completion = std::function<void()>;

    ParticleMagic();

    // A trail of one-particle puffs from `from` to `to` over distance × 0.04 frames, one puff a
    // frame; `complete` runs when the flight ends.
    static void movedMagic(gyrfal::Point from, gyrfal::Point to, std::uint32_t color, Completion complete = nullptr);
    // A spiral of puffs 40° apart closing from radius 90 to 0 on `point` over 15 frames.
    static void medal(gyrfal::Point point, std::uint32_t color, Completion complete = nullptr);
    static void magicEffect(gyrfal::Point point, std::uint32_t color);
    static void removeBlockEffect(gyrfal::Point point, std::uint32_t color);
    // An explosion at `centre`, then a block burst at every point, in order.
    static void boom(gyrfal::Point centre, const std::vector<gyrfal::Point>& points, std::uint32_t color);
    static void magic(gyrfal::Point point, std::uint32_t color);
    static void color(const std::shared_ptr<gyrfal::DisplayObject>& target, std::uint32_t color, double time = 0.5,
                      Completion complete = nullptr);

    // The colour as the sound ids carry it: lower-case hexadecimal without leading zeros.
    static std::string hexColor(std::uint32_t color);
    // Frames of a flight of that length.
    static double flightFrames(gyrfal::Point from, gyrfal::Point to);
};
