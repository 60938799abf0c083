// A particle system on the display tree: the emitter's particles drawn with one shared texture,
// advanced by the frame clock, and "complete" once emission has ended and the last particle died.
#pragma once

#include <memory>

#include "gyrfal/Animatable.h"
#include "gyrfal/DisplayObject.h"
#include "gyrfal/ParticleEmitter.h"
#include "gyrfal/Texture.h"

namespace gyrfal {

class ParticleSystem : public DisplayObject, public Animatable {
public:
    // Null without a texture. `random` gives uniform numbers in [0, 1) (a seeded stream).
    static std::shared_ptr<ParticleSystem> create(ParticleConfig config, std::shared_ptr<Texture> texture,
                                                  ParticleEmitter::Random random);

    // The picture embedded in a configuration as a texture; none, with the reason, when it has
    // none or it is refused (see ParticleConfig::decodeTexture).
    static std::shared_ptr<Texture> embeddedTexture(const ParticleConfig& config, std::string& error);

    ParticleEmitter& emitter() { return _emitter; }
    ParticleConfig& config() { return _emitter.config(); }
    const std::shared_ptr<Texture>& texture() const { return _texture; }

    // Emitter position in the system's own space, and the settings the game sets directly.
    float emitterX() const { return _emitter.emitterX; }
    float emitterY() const { return _emitter.emitterY; }
    void setEmitterX(float v) { _emitter.emitterX = v; }
    void setEmitterY(float v) { _emitter.emitterY = v; }
    int capacity() const { return _emitter.capacity(); }
    void setCapacity(int n) { _emitter.setCapacity(n); }
    int numParticles() const { return _emitter.numParticles(); }
    bool isEmitting() const { return _emitter.emitting(); }

    // Seconds of emission; the configuration's duration when negative, for ever when infinite.
    void start(double seconds = -1);
    void stop(bool clearParticles = false) { _emitter.stop(clearParticles); }
    void clear() { _emitter.clear(); }

    void advanceTime(double seconds) override;
    // A disposed system leaves the clock.
    bool animationFinished() const override { return disposed(); }

    // Particles take no touches; bounds are the emitter's point.
    Rectangle getBounds(const DisplayObject* targetSpace) const override;
    std::shared_ptr<DisplayObject> hitTest(Point) override { return nullptr; }
    void render(Painter& painter) override;
    void dispose() override;

protected:
    ParticleSystem(ParticleConfig config, std::shared_ptr<Texture> texture, ParticleEmitter::Random random);

private:
    ParticleEmitter _emitter;
    std::shared_ptr<Texture> _texture;
    std::vector<Vertex> _scratch;
};

}  // namespace gyrfal
