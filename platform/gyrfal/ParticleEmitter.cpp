// Particle motion in screen coordinates (y down) from settings given with y up.
#include "gyrfal/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

namespace gyrfal {

namespace {
constexpr float kMinLife = 0.001f;  // a lifespan of 0 would ask for an endless stream
}

// Without a random source 0.5 is used, which makes vary() return the base value exactly.
// setCapacity() then clamps the configured count and reserves the storage.
ParticleEmitter::ParticleEmitter(ParticleConfig config, Random random)
    : _config(std::move(config)), _random(std::move(random)) {
    if (!_random) _random = [] { return 0.5; };
    setCapacity(_config.maxParticles);
}

// Lowering the count drops particles from the end of the list at once. The reserve lets spawning
// up to the limit go without reallocation.
void ParticleEmitter::setCapacity(int n) {
    _config.maxParticles = std::clamp(n, 0, ParticleConfig::kMaxParticles);
    if (static_cast<int>(_particles.size()) > _config.maxParticles) _particles.resize(_config.maxParticles);
    _particles.reserve(static_cast<std::size_t>(_config.maxParticles));
}

// Maps a random number from 0 to 1 onto base minus variance to base plus variance: base 10,
// variance 4 and random 0.75 give 12. A variance of zero draws no random number, so the settings
// affect how many are used up.
float ParticleEmitter::vary(float base, float variance) {
    if (variance == 0) return base;
    return base + variance * static_cast<float>(_random() * 2.0 - 1.0);
}

// Negative seconds mean the configured duration, and a negative duration means endless. Starting
// with 0 still counts as running while particles live, so completion is reported once they are
// gone.
void ParticleEmitter::start(double seconds) {
    if (seconds < 0) seconds = _config.duration < 0 ? std::numeric_limits<double>::infinity() : _config.duration;
    _emissionTime = seconds;
    _running = _emissionTime > 0 || !_particles.empty();
}

// Ends emission but leaves _running set: the next advance() that finds no particles left reports
// completion, also after a clear.
void ParticleEmitter::stop(bool clearParticles) {
    _emissionTime = 0;
    if (clearParticles) clear();
}

void ParticleEmitter::clear() { _particles.clear(); }

// Each varied setting takes its own random number, so changing the order of the vary() calls
// changes what a repeatable random source produces.
void ParticleEmitter::spawn() {
    Particle p{};
    p.life = vary(_config.lifespan, _config.lifespanVariance);
    // The rates below also divide by the life, so it must be above zero from here on.
    if (p.life <= 0) return;  // born dead: nothing to draw
    p.age = 0;
    p.x = vary(emitterX, _config.sourceVarianceX);
    p.y = vary(emitterY, _config.sourceVarianceY);
    // The emitter's own position without the variance: the centre that radial motion and radial
    // acceleration refer to.
    p.startX = emitterX;
    p.startY = emitterY;
    const float angle = vary(_config.angle, _config.angleVariance);
    const float speed = vary(_config.speed, _config.speedVariance);
    p.vx = std::cos(angle) * speed;
    // Negated because the angle has y up and the screen y down: pi/2 at speed 100 gives vy = -100,
    // upwards.
    p.vy = -std::sin(angle) * speed;
    p.radius = vary(_config.maxRadius, _config.maxRadiusVariance);
    // The radius runs from the maximum to the minimum over the life: 100 to 20 in 2 seconds is -40
    // per second.
    p.radiusDelta = (vary(_config.minRadius, _config.minRadiusVariance) - p.radius) / p.life;
    p.angle = angle;
    p.angleDelta = vary(_config.rotatePerSecond, _config.rotatePerSecondVariance);
    p.radialAccel = vary(_config.radialAcceleration, _config.radialAccelerationVariance);
    p.tangentialAccel = vary(_config.tangentialAcceleration, _config.tangentialAccelerationVariance);

    auto colour = [this](const ParticleColor& base, const ParticleColor& var) {
        return ParticleColor{std::clamp(vary(base.r, var.r), 0.0f, 1.0f), std::clamp(vary(base.g, var.g), 0.0f, 1.0f),
                             std::clamp(vary(base.b, var.b), 0.0f, 1.0f), std::clamp(vary(base.a, var.a), 0.0f, 1.0f)};
    };
    p.color = colour(_config.startColor, _config.startColorVariance);
    const ParticleColor end = colour(_config.endColor, _config.endColorVariance);
    // Change per second that brings the colour to its end value just as the life runs out; both
    // ends are already clamped to 0..1.
    p.colorDelta = {(end.r - p.color.r) / p.life, (end.g - p.color.g) / p.life, (end.b - p.color.b) / p.life,
                    (end.a - p.color.a) / p.life};
    p.size = std::max(0.0f, vary(_config.startSize, _config.startSizeVariance));
    const float endSize = std::max(0.0f, vary(_config.endSize, _config.endSizeVariance));
    p.sizeDelta = (endSize - p.size) / p.life;
    p.rotation = vary(_config.rotationStart, _config.rotationStartVariance);
    p.rotationDelta = (vary(_config.rotationEnd, _config.rotationEndVariance) - p.rotation) / p.life;
    if (_config.emitterType == ParticleConfig::EmitterType::Radial) {
        // Replaces the position set above, so the source variance has no effect on a radial
        // emitter.
        p.x = p.startX + std::cos(p.angle) * p.radius;
        p.y = p.startY - std::sin(p.angle) * p.radius;
    }
    _particles.push_back(p);
}

void ParticleEmitter::step(Particle& p, float dt) const {
    if (_config.emitterType == ParticleConfig::EmitterType::Radial) {
        p.angle += p.angleDelta * dt;
        // Held at zero; a negative radius would bring the particle out on the opposite side of the
        // centre.
        p.radius = std::max(0.0f, p.radius + p.radiusDelta * dt);
        p.x = p.startX + std::cos(p.angle) * p.radius;
        p.y = p.startY - std::sin(p.angle) * p.radius;
    } else {
        float rx = p.x - p.startX, ry = p.y - p.startY;
        const float len = std::sqrt(rx * rx + ry * ry);
        if (len > 0.01f) {
            rx /= len;
            ry /= len;
        } else {
            // This close to the centre there is no usable direction, and dividing by the length
            // could blow up; only gravity acts then.
            rx = ry = 0;
        }
        // Counter-clockwise with y up is (ry, -rx) on screen.
        const float ax = rx * p.radialAccel + ry * p.tangentialAccel + _config.gravityX;
        // Gravity y is subtracted because a positive value pulls up, towards smaller screen y.
        const float ay = ry * p.radialAccel - rx * p.tangentialAccel - _config.gravityY;
        // Velocity changes first, and the new velocity moves the particle.
        p.vx += ax * dt;
        p.vy += ay * dt;
        p.x += p.vx * dt;
        p.y += p.vy * dt;
    }
    p.color.r += p.colorDelta.r * dt;
    p.color.g += p.colorDelta.g * dt;
    p.color.b += p.colorDelta.b * dt;
    p.color.a += p.colorDelta.a * dt;
    p.size = std::max(0.0f, p.size + p.sizeDelta * dt);
    p.rotation += p.rotationDelta * dt;
}

void ParticleEmitter::advance(double seconds) {
    // Written this way round so that NaN returns as well as zero and negative times.
    if (!(seconds > 0)) return;
    const float dt = static_cast<float>(seconds);
    // Age and move the living, dropping the dead without keeping their order.
    for (std::size_t i = 0; i < _particles.size();) {
        Particle& p = _particles[i];
        p.age += dt;
        if (p.age >= p.life) {
            // The last particle fills the gap and i stays put, so that one is aged and moved in
            // its turn.
            p = _particles.back();
            _particles.pop_back();
            continue;
        }
        step(p, dt);
        ++i;
    }
    // The game may write the count straight into the settings: hold it to the hard cap here.
    const int capacity = std::clamp(_config.maxParticles, 0, ParticleConfig::kMaxParticles);
    if (static_cast<int>(_particles.size()) > capacity) _particles.resize(static_cast<std::size_t>(capacity));
    if (_emissionTime > 0) {
        // Spreads a full set over one lifespan: 100 particles living 2 seconds are 0.02 seconds
        // apart, about 5 in a frame of 0.1. The lower bounds keep both divisions away from zero.
        const double between = 1.0 / (std::max(1, capacity) / std::max(_config.lifespan, kMinLife));
        _spawnClock += seconds;
        int spawned = 0;
        // A turn pays for its time even when the system is full and nothing is spawned. The count
        // limits a very long frame to one full set.
        while (_spawnClock > 0 && spawned < capacity) {
            if (static_cast<int>(_particles.size()) < capacity) spawn();
            ++spawned;
            _spawnClock -= between;
        }
        if (_spawnClock > 0) _spawnClock = 0;  // a full system does not save up a burst
        // An endless emission stays endless: infinity less the frame time is still infinity.
        _emissionTime -= seconds;
        if (_emissionTime <= 0) {
            _emissionTime = 0;
            _spawnClock = 0;
        }
    }
    if (_running && _emissionTime <= 0 && _particles.empty()) {
        // Cleared before the callback, so a callback that calls start() again keeps its new run.
        _running = false;
        if (_onComplete) _onComplete();
    }
}

// Appends four vertices per visible particle and leaves what is already in out. Each corner is
// turned about the particle's centre, moved to its position and then taken through m.
void ParticleEmitter::appendQuads(std::vector<Vertex>& out, const Matrix& m, float alpha, float textureWidth,
                                  float textureHeight, float u0, float v0, float u1, float v1) const {
    // The particle's size is its width, and the height follows the texture: size 20 with a 64 x 32
    // texture gives 20 x 10.
    const float aspect = textureWidth > 0 ? textureHeight / textureWidth : 1;
    for (const Particle& p : _particles) {
        const float a = std::clamp(p.color.a, 0.0f, 1.0f) * alpha;
        if (a <= 0 || p.size <= 0) continue;
        const float hw = p.size / 2, hh = p.size * aspect / 2;
        const float cs = std::cos(p.rotation), sn = std::sin(p.rotation);
        const float cx[4] = {-hw, hw, -hw, hw}, cy[4] = {-hh, -hh, hh, hh};
        const float us[4] = {u0, u1, u0, u1}, vs[4] = {v0, v0, v1, v1};
        for (int k = 0; k < 4; ++k) {
            // Rotation counts clockwise on screen, like a display object's.
            const float lx = p.x + cx[k] * cs - cy[k] * sn, ly = p.y + cx[k] * sn + cy[k] * cs;
            Vertex v;
            v.x = m.a * lx + m.c * ly + m.tx;
            v.y = m.b * lx + m.d * ly + m.ty;
            v.u = us[k];
            v.v = vs[k];
            // step() adds to the colours without limiting them, so rounding could carry them
            // slightly past 0 or 1.
            v.r = std::clamp(p.color.r, 0.0f, 1.0f);
            v.g = std::clamp(p.color.g, 0.0f, 1.0f);
            v.b = std::clamp(p.color.b, 0.0f, 1.0f);
            v.a = a;
            out.push_back(v);
        }
    }
}

}  // namespace gyrfal
