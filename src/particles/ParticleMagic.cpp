// The battle's particle effects on the "magic1" configuration: each puff or burst is a system of
// its own from the depositary manager, started, put on the frame clock and the stage, and gone
// once its last particle has died.
#include "particles/ParticleMagic.h"

#include <cmath>
#include <cstdio>
#include <numbers>

#include "framework/HalcyardGameFrameworkAddons.h"
#include "framework/depositary/HalcyardGameFrameworkDepositaryManager.h"
#include "framework/host/PictureOps.h"
#include "gyrfal/Gyrfal.h"
#include "gyrfal/ParticleSystem.h"
#include "runtime/Application.h"
#include "runtime/DebugLog.h"
#include "runtime/Embedded.h"
#include "runtime/Picture.h"
#include "singletons/SOUND_MANAGER.h"
#include "tween/Tweenable.h"

namespace {

constexpr const char* kConfig = ParticleMagic::CONFIG;
constexpr const char* kTexture = "particles/magic1.png";
constexpr double kPi = std::numbers::pi;

// The settings an effect writes; everything left unset comes from the configuration.
struct Settings {
    // An empty optional leaves the configuration's value in place. The particle count, end alpha
    // and emission time have no such state and are written for every effect.
    int maxParticles = 1;
    std::optional<float> varianceX, varianceY;
    std::optional<float> lifespan, lifespanVariance;
    std::optional<float> speed, speedVariance;
    std::optional<float> angle, angleVariance;
    bool gravity = false;
    float endAlpha = 0.5f;
    double emissionTime = 0.01;
};

// The values follow the field order of Settings, so a new field in the middle would shift them
// all. Here one particle appears within 2 units of the point, lives 0.25 ± 0.2 seconds and has no
// speed, while its angle stays as configured.
const Settings kFlight{1, 2, 2, 0.25f, 0.2f, 0, 0, {}, {}, false, 0.5f, 0.01};
const Settings kMedal{1, 0, 0, 0.3f, 0, 1, {}, {}, {}, false, 0.5f, 0.01};
// Up to 25 particles spread over ±80 by ±100 units. The angle of π/2 has no variance, so they all
// leave in the same direction at 50 ± 30.
const Settings kSpell{25, 80, 100, {}, {}, 50, 30, static_cast<float>(kPi / 2), 0, true, 0.5f, 0.15};
// A variance of 2π around angle 0 covers the full circle, so the particles scatter in every
// direction.
const Settings kBlock{5, 15, 15, {}, {}, 25, 10, 0, static_cast<float>(2 * kPi), true, 0.5f, 0.15};
const Settings kBoom{3, {}, {}, {}, {}, 280, {}, {}, {}, false, 1.0f, 0.08};

// Each 8-bit channel is scaled to 0..1: 0xFF8000 gives red 1, green 128/255 (about 0.5) and blue
// 0.
gyrfal::ParticleColor colorOf(std::uint32_t rgb, float alpha) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
}

// Builds and launches one system per call. Without a depositary manager, a system or a current
// Gyrfal it does nothing, so an effect may lose its particles but keep its sound.
void emit(gyrfal::Point at, std::uint32_t color, const Settings& s) {
    if (!HalcyardGameFrameworkDepositaryManager::exists()) return;
    auto system = HalcyardGameFrameworkDepositaryManager::instance().getParticle(ParticleMagic::NAME, nullptr, true);
    auto* g = gyrfal::Gyrfal::current();
    if (!system || !g) return;
    // This must stay a reference: the settings are written into the system's own configuration
    // before it starts.
    auto& c = system->config();
    c.maxParticles = s.maxParticles;
    system->setCapacity(s.maxParticles);
    if (s.varianceX) c.sourceVarianceX = *s.varianceX;
    if (s.varianceY) c.sourceVarianceY = *s.varianceY;
    if (s.lifespan) c.lifespan = *s.lifespan;
    if (s.lifespanVariance) c.lifespanVariance = *s.lifespanVariance;
    if (s.speed) c.speed = *s.speed;
    if (s.speedVariance) c.speedVariance = *s.speedVariance;
    if (s.angle) c.angle = *s.angle;
    if (s.angleVariance) c.angleVariance = *s.angleVariance;
    // False does not select another emitter type; it keeps the one from the configuration.
    if (s.gravity) c.emitterType = gyrfal::ParticleConfig::EmitterType::Gravity;
    c.startColor = colorOf(color, 1);
    c.endColor = colorOf(color, s.endAlpha);
    system->setEmitterX(at.x);
    system->setEmitterY(at.y);
    system->start(s.emissionTime);
    // The juggler advances the system and the stage draws it, so it has to be added to both.
    g->juggler()->add(system);
    g->stage()->addChild(system);
}

// The constructor passes this function itself to the base class, not its result. A picture that
// fails to decode gives null, with a log line if there is an error text.
framework::PicturePtr texturePicture() {
    std::string error;
    auto picture = framework::decodeEmbeddedPicture(kTexture, error);
    if (!picture && !error.empty()) runtime::debugLog("ParticleMagic() the particle texture does not decode: " + error);
    return picture;
}

std::string configText() {
    auto text = runtime::embeddedFile(kConfig);
    return text ? std::string(*text) : std::string();
}

// Durations here count frames, not seconds, and linear easing makes the value change by equal
// amounts. Without an application it returns null, and the callers return before they set any
// callback.
std::shared_ptr<tween::Tween> frameTween(std::shared_ptr<tween::Tweenable> point, double frames) {
    auto* app = runtime::Application::current();
    if (!app) return nullptr;
    auto t = app->tweens().to(point, frames, tween::Tween::Clock::Frames);
    t->setEase("linear");
    return t;
}

}  // namespace

ParticleMagic::ParticleMagic() : HalcyardGameFrameworkAbstractParticleDepositary(NAME, configText(), texturePicture) {}

std::string ParticleMagic::hexColor(std::uint32_t color) {
    // A 32-bit value needs at most eight hex digits and the terminator, so 16 characters suffice.
    // 0x00FF00 becomes "ff00".
    char buf[16];
    std::snprintf(buf, sizeof buf, "%x", color);
    return buf;
}

double ParticleMagic::flightFrames(gyrfal::Point from, gyrfal::Point to) {
    const double d = std::hypot(static_cast<double>(to.x) - from.x, static_cast<double>(to.y) - from.y);
    // 600 units take 0.8 seconds at 30 frames a second, which is 24 frames; 300 units take 12.
    return d * 0.8 / 600 * 30;
}

void ParticleMagic::movedMagic(gyrfal::Point from, gyrfal::Point to, std::uint32_t color, Completion complete) {
    SOUND_MANAGER::instance().soundPlay("movedMagic_" + hexColor(color));
    auto point = std::make_shared<tween::TweenPoint>(from.x, from.y);
    auto t = frameTween(point, flightFrames(from, to));
    if (!t) return;
    t->animate("x", to.x).animate("y", to.y);
    // The callback does not own the point; once the point is gone, an update emits nothing.
    std::weak_ptr<tween::TweenPoint> weak = point;
    t->onUpdate([weak, color] {
        if (auto p = weak.lock()) emit({static_cast<float>(p->x), static_cast<float>(p->y)}, color, kFlight);
    });
    if (complete) t->onComplete(complete);
}

void ParticleMagic::medal(gyrfal::Point point, std::uint32_t color, Completion complete) {
    SOUND_MANAGER::instance().soundPlay("medal");
    auto r = std::make_shared<tween::PropertyRecord>();
    r->setProperty("radius", 90);
    auto* app = runtime::Application::current();
    // The random step turns the start of the spiral by multiples of 40°. A random value of 0.5
    // gives step 90, and 90 × 40° = 3600° is ten whole turns, so that spiral starts at 0°.
    int step = app ? static_cast<int>(std::lround(app->random().random(runtime::RandomStream::Cosmetic) * 180)) : 0;
    auto t = frameTween(r, 15);
    if (!t) return;
    t->animate("radius", 0);
    // The counter sits behind a shared_ptr so that copies of the callback advance the same number.
    auto i = std::make_shared<int>(step);
    std::weak_ptr<tween::PropertyRecord> weak = r;
    t->onUpdate([weak, i, point, color] {
        auto p = weak.lock();
        if (!p) return;
        const double a = *i * 40 * kPi / 180, radius = p->get("radius");
        // Sine goes to x and cosine to y, so angle 0 lies on the y axis. One frame in, the radius
        // is 90 − 90/15 = 84, and at 40° the puff is about 54 across and 64 along y from the
        // point.
        emit({static_cast<float>(point.x + radius * std::sin(a)), static_cast<float>(point.y + radius * std::cos(a))},
             color, kMedal);
        ++*i;
    });
    if (complete) t->onComplete(complete);
}

void ParticleMagic::magicEffect(gyrfal::Point point, std::uint32_t color) {
    SOUND_MANAGER::instance().soundPlay("magicEffect_" + hexColor(color));
    emit(point, color, kSpell);
}

void ParticleMagic::removeBlockEffect(gyrfal::Point point, std::uint32_t color) {
    // Two sounds are requested, one common to all blocks and one chosen by colour.
    SOUND_MANAGER::instance().soundPlay("removeBlock");
    SOUND_MANAGER::instance().soundPlay("magic_" + hexColor(color));
    emit(point, color, kBlock);
}

void ParticleMagic::boom(gyrfal::Point centre, const std::vector<gyrfal::Point>& points, std::uint32_t color) {
    SOUND_MANAGER::instance().soundPlay("spell_boom");
    emit(centre, color, kBoom);
    // Each point gets a full block effect with its own two sounds. Three points therefore make
    // four systems and seven sound requests; an empty list leaves only the centre.
    for (const auto& p : points) removeBlockEffect(p, color);
}

void ParticleMagic::magic(gyrfal::Point, std::uint32_t) {}

void ParticleMagic::color(const std::shared_ptr<gyrfal::DisplayObject>&, std::uint32_t, double, Completion) {}
