// Draws every particle as one quad of the shared texture, so systems of one texture and blend
// mode batch together however many there are.
#include "gyrfal/ParticleSystem.h"

#include "gyrfal/Painter.h"

namespace gyrfal {

// Turns a simulated emitter into quads on the display tree. Time passed to advanceTime moves the
// emitter on, and render has it append its living particles, already transformed, to a reused
// vertex list that goes to the renderer four corners at a time. The emitter's completion callback
// becomes the system's complete event. After disposal, start, advanceTime and render do nothing.
std::shared_ptr<ParticleSystem> ParticleSystem::create(ParticleConfig config, std::shared_ptr<Texture> texture,
                                                       ParticleEmitter::Random random) {
    if (!texture) return nullptr;
    return std::shared_ptr<ParticleSystem>(new ParticleSystem(std::move(config), std::move(texture), std::move(random)));
}

ParticleSystem::ParticleSystem(ParticleConfig config, std::shared_ptr<Texture> texture, ParticleEmitter::Random random)
    : _emitter(std::move(config), std::move(random)), _texture(std::move(texture)) {
    // Captures plain this, because shared_from_this has no owner to find during construction, and
    // a stored shared pointer would keep the system alive through its own emitter.
    _emitter.setOnComplete([this] {
        // Listeners may dispose or drop the system: keep it alive for the dispatch.
        auto self = shared_from_this();
        dispatchEventWith(events::Complete);
    });
}

std::shared_ptr<Texture> ParticleSystem::embeddedTexture(const ParticleConfig& config, std::string& error) {
    if (config.textureData.empty()) {
        error = "the particle configuration embeds no texture";
        return nullptr;
    }
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    if (!ParticleConfig::decodeTexture(config.textureData, rgba, w, h, error)) return nullptr;
    return Texture::fromPixels(w, h, std::move(rgba));
}

void ParticleSystem::start(double seconds) {
    if (disposed()) return;
    _emitter.start(seconds);
}

void ParticleSystem::advanceTime(double seconds) {
    if (disposed()) return;
    _emitter.advance(seconds);
}

Rectangle ParticleSystem::getBounds(const DisplayObject* targetSpace) const {
    // An empty rectangle, so the bounds do not grow with the particles.
    return getTransformationMatrix(targetSpace).transform({_emitter.emitterX, _emitter.emitterY, 0, 0});
}

void ParticleSystem::render(Painter& painter) {
    if (disposed() || !_texture || _texture->disposed() || _emitter.numParticles() == 0) return;
    const Painter::State& st = painter.state();
    // The configuration's blend unless the system itself was given one.
    const BlendMode blend = blendMode() ? st.blend : _emitter.config().blendMode();
    // appendQuads only appends, so last frame's corners must go first.
    _scratch.clear();
    _emitter.appendQuads(_scratch, st.matrix, st.alpha, _texture->width(), _texture->height(), _texture->u0(),
                         _texture->v0(), _texture->u1(), _texture->v1());
    const TextureId id = _texture->root()->idFor(painter);
    // Id 0 would draw untextured coloured quads, so nothing is drawn until the pixels arrive.
    if (!id && _texture->root()->awaitingPixels()) return;
    // Eight vertices give quads at 0 and 4; adding to i avoids the unsigned wrap that size() - 3
    // would have on an empty list.
    for (std::size_t i = 0; i + 3 < _scratch.size(); i += 4) {
        const Vertex quad[4] = {_scratch[i], _scratch[i + 1], _scratch[i + 2], _scratch[i + 3]};
        painter.renderer().drawQuad(quad, id, blend, st.filter);
    }
}

void ParticleSystem::dispose() {
    _emitter.stop(true);
    _emitter.setOnComplete(nullptr);
    DisplayObject::dispose();
}

}  // namespace gyrfal
