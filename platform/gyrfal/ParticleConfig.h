// A particle-designer configuration (the XML the designer tool saves): every setting of its
// gravity and radial emitters, overrides by element name, and the embedded texture.
//
// Units as stored on the object: seconds, design pixels, radians (the file stores degrees),
// colours 0..1. Angles count counter-clockwise with y up, as the designer shows them: an angle
// of pi/2 sends particles up the screen; a positive gravity y pulls them up too.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gyrfal/Renderer.h"

namespace gyrfal {

struct ParticleColor {
    float r = 1, g = 1, b = 1, a = 1;
};

struct ParticleConfig {
    enum class EmitterType { Gravity = 0, Radial = 1 };
    // The most particles one emitter holds, whatever a file or the game asks for.
    static constexpr int kMaxParticles = 10000;

    EmitterType emitterType = EmitterType::Gravity;
    int maxParticles = 100;
    float sourceX = 0, sourceY = 0;  // where the designer placed the emitter (not used for drawing)
    float sourceVarianceX = 0, sourceVarianceY = 0;
    float lifespan = 1, lifespanVariance = 0;
    float duration = -1;  // seconds of emission when started without one; negative: for ever
    float angle = 0, angleVariance = 0;
    float speed = 0, speedVariance = 0;
    float gravityX = 0, gravityY = 0;
    float radialAcceleration = 0, radialAccelerationVariance = 0;
    float tangentialAcceleration = 0, tangentialAccelerationVariance = 0;
    ParticleColor startColor{1, 1, 1, 1}, startColorVariance{0, 0, 0, 0};
    ParticleColor endColor{1, 1, 1, 1}, endColorVariance{0, 0, 0, 0};
    float startSize = 10, startSizeVariance = 0, endSize = 10, endSizeVariance = 0;
    float rotationStart = 0, rotationStartVariance = 0, rotationEnd = 0, rotationEndVariance = 0;
    float maxRadius = 0, maxRadiusVariance = 0, minRadius = 0, minRadiusVariance = 0;
    float rotatePerSecond = 0, rotatePerSecondVariance = 0;
    int blendSource = 1, blendDestination = 771;  // GL blend factors as the file gives them
    std::string textureName;
    std::string textureData;  // base64 (usually of gzip) of the picture, when embedded

    // None, with the reason, when the text is not XML or has no root element. Unknown elements
    // are ignored; a value that is not a number keeps its default and is named in `warnings`.
    static std::optional<ParticleConfig> parse(std::string_view xml, std::string& error,
                                               std::vector<std::string>* warnings = nullptr);

    // Sets the first attribute of the element of that name, in the file's units (degrees for
    // angles), as an override record does. False for a name the format does not have.
    bool setByElement(std::string_view element, double value);
    // An attribute's number as the file writes it: finite, trailing blanks allowed.
    static std::optional<double> attributeNumber(const char* text);

    // Normal or add, from the blend factors (one / one and source-alpha / one are additive).
    BlendMode blendMode() const;

    // Decodes an embedded texture (base64; gzip, zlib or plain; PNG) to RGBA. Refuses,
    // with the reason, oversized data, pictures over 2048 pixels a side and broken bytes.
    static bool decodeTexture(std::string_view base64, std::vector<std::uint8_t>& rgba, int& width, int& height,
                              std::string& error);
};

}  // namespace gyrfal
