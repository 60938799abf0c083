// The particle simulation behind the display framework's particle system: emission, motion of
// gravity and radial emitters, colour, size and rotation over life, and the end of a run.
#pragma once

#include <functional>
#include <limits>
#include <vector>

#include "gyrfal/Geometry.h"
#include "gyrfal/ParticleConfig.h"
#include "gyrfal/Renderer.h"

namespace gyrfal {

class ParticleEmitter {
public:
    // Uniform numbers in [0, 1): the caller's seeded stream, so runs can be replayed.
    using Random = std::function<double()>;

    ParticleEmitter(ParticleConfig config, Random random);

    // The settings, changeable at any time (the game sets counts, variances, colours directly).
    ParticleConfig& config() { return _config; }
    const ParticleConfig& config() const { return _config; }
    // Where new particles are born, in the system's own coordinates.
    float emitterX = 0, emitterY = 0;

    // Emits for `seconds` (for ever when infinite; the configuration's duration when negative).
    void start(double seconds = -1);
    // Stops emitting; the living particles fade out unless `clearParticles`.
    void stop(bool clearParticles = false);
    void clear();
    // Moves the simulation on. Calls the completion once when emission has ended and the last
    // particle has died; a system never started never completes.
    void advance(double seconds);
    void setOnComplete(std::function<void()> onComplete) { _onComplete = std::move(onComplete); }

    int capacity() const { return _config.maxParticles; }
    void setCapacity(int n);
    int numParticles() const { return static_cast<int>(_particles.size()); }
    bool emitting() const { return _emissionTime > 0; }
    bool running() const { return _running; }

    // Appends one quad per living particle (four corners each, texture sub-rectangle uv0..uv1,
    // of textureWidth x textureHeight design units at size 1) transformed by `m`.
    void appendQuads(std::vector<Vertex>& out, const Matrix& m, float alpha, float textureWidth, float textureHeight,
                     float u0 = 0, float v0 = 0, float u1 = 1, float v1 = 1) const;

private:
    struct Particle {
        float x, y, startX, startY;
        float vx, vy;
        float radialAccel, tangentialAccel;
        float radius, radiusDelta, angle, angleDelta;  // radial emitter
        ParticleColor color, colorDelta;
        float size, sizeDelta;
        float rotation, rotationDelta;
        float age, life;
    };
    float vary(float base, float variance);
    void spawn();
    void step(Particle& p, float dt) const;

    ParticleConfig _config;
    Random _random;
    std::vector<Particle> _particles;
    double _emissionTime = 0;
    double _spawnClock = 0;
    bool _running = false;
    std::function<void()> _onComplete;
};

}  // namespace gyrfal
