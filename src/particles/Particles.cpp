// Block particle bursts with flights, from the embedded particle pairs.
#include "particles/Particles.h"

#include <algorithm>

#include "gyrfal/Gyrfal.h"
#include "gyrfal/ParticleConfig.h"
#include "gyrfal/ParticleSystem.h"
#include "gyrfal/Stage.h"
#include "gyrfal/Tween.h"
#include "runtime/DebugLog.h"
#include "screens/ScreensManager.h"
#include "settings/Assets.h"
#include "settings/GV.h"
#include "tween/Tweenable.h"
#include "util/NumberUtilities.h"
#include "vo/PlayerVO.h"

namespace {
// A block and the magic of the same element share a tint. Ids not listed, such as defence, uni and
// evil, get white; the alpha is the same for all.
gyrfal::ParticleColor tintOf(const std::string& blockId) {
    if (blockId == PlayerVO::BLOCK_FIRE || blockId == PlayerVO::MAGIC_FIRE) return {1, 0, 0, Particles::TINT_ALPHA};
    if (blockId == PlayerVO::BLOCK_EARTH || blockId == PlayerVO::MAGIC_EARTH) return {0, 1, 0, Particles::TINT_ALPHA};
    if (blockId == PlayerVO::BLOCK_WATER || blockId == PlayerVO::MAGIC_WATER) return {0, 0, 1, Particles::TINT_ALPHA};
    if (blockId == PlayerVO::BLOCK_ATTACK) return {1, 0.7f, 0, Particles::TINT_ALPHA};
    return {1, 1, 1, Particles::TINT_ALPHA};
}
}  // namespace

// Listeners and flights registered by this object capture its address, so they must be gone before
// it is.
Particles::~Particles() { removeAll(); }

std::string Particles::pairOf(const std::string& blockId) {
    if (blockId == PlayerVO::BLOCK_ATTACK) return "Attack";
    if (blockId == PlayerVO::BLOCK_DEFENCE) return "Defense";
    if (blockId == PlayerVO::BLOCK_UNI) return "Live";
    if (blockId == PlayerVO::BLOCK_EVIL) return "Evil";
    return "MagicMana";
}

void Particles::removeAll() {
    // The list is moved to a local first, so a forget call during the clean-up finds nothing and
    // can't disturb the loop. The clear below is needed because a moved-from vector has no
    // guaranteed content.
    auto systems = std::move(_systems);
    _systems.clear();
    _last.reset();
    auto* g = gyrfal::Gyrfal::current();
    // Everything added under this owner leaves the juggler first, so no flight can finish and call
    // forget on a system being disposed.
    if (g) g->juggler()->removeByOwner(this);
    for (auto& s : systems) {
        s->stop(true);
        if (g) g->juggler()->remove(s.get());
        s->removeFromParent();
        s->dispose();
    }
}

void Particles::forget(const gyrfal::ParticleSystem* system) {
    // The pointer is only compared, not dereferenced, so an address that is no longer tracked
    // simply finds no match.
    auto it = std::find_if(_systems.begin(), _systems.end(), [&](const auto& s) { return s.get() == system; });
    if (it == _systems.end()) return;
    // This copy keeps the system alive after it leaves the list, until it has been taken off the
    // juggler and its parent and disposed.
    auto s = *it;
    _systems.erase(it);
    if (_last == s) _last.reset();
    if (auto* g = gyrfal::Gyrfal::current()) g->juggler()->remove(s.get());
    s->removeFromParent();
    s->dispose();
}

void Particles::createParticleBox(const std::string& blockId, std::optional<gyrfal::Point> start,
                                  std::optional<gyrfal::Point> target) {
    // Every request counts, also one that ends early without a burst.
    ++_counter;
    if (!start) {
        runtime::debugLog("Particles.createParticleBox() no start point for " + blockId);
        return;
    }
    auto* g = gyrfal::Gyrfal::current();
    const std::string name = pairOf(blockId);
    auto pair = Assets::getConfigParticleByName(name);
    if (!g || !pair) return;
    std::string error;
    auto config = gyrfal::ParticleConfig::parse(pair->config(), error);
    if (!config) {
        runtime::debugLog("Particles.createParticleBox() the " + name + " configuration does not parse: " + error);
        return;
    }
    const auto tint = tintOf(blockId);
    config->startColor = tint;
    // The tint's alpha scales the configured end alpha: 0.7 × 0.5 gives 0.35, and a configured 0
    // stays 0, so a burst that fades out still does.
    config->endColor = {tint.r, tint.g, tint.b, tint.a * config->endColor.a};
    // The system draws its random numbers from the cosmetic stream through this function.
    auto system = gyrfal::ParticleSystem::create(std::move(*config), pair->texture(), [] {
        return NumberUtilities::uniform(NumberUtilities::Stream::Cosmetic);
    });
    if (!system) return;
    _last = system;
    _lastConfig = *pair;
    gyrfal::Point at = *start;
    // Only the start is shifted; a flight's target is used exactly as given.
    if (name == "MagicMana") at = {at.x + 36, at.y + 36};
    system->setEmitterX(at.x);
    system->setEmitterY(at.y);
    // Without a screen manager, or when it has no container, the burst goes straight onto the
    // stage.
    std::shared_ptr<gyrfal::DisplayObjectContainer> layer;
    if (GV::screenManager) layer = GV::screenManager->container();
    if (!layer) layer = g->stage();
    layer->addChild(system);
    // The owner tag is what lets removeAll find this system through removeByOwner.
    g->juggler()->add(system, this);
    _systems.push_back(system);

    // The callbacks carry this raw address just to identify the system. A shared_ptr in the
    // system's own listener would keep it alive through itself.
    const gyrfal::ParticleSystem* raw = system.get();
    if (!target) {
        // A burst in place emits for its configured time and goes once it has run out.
        system->addEventListener(
            gyrfal::events::Complete, [this, raw](runtime::Event&) { forget(raw); }, this);
        system->start();
        return;
    }
    // A flight trails particles all the way.
    const double seconds = FLIGHT_TIME + NumberUtilities::uniform(NumberUtilities::Stream::Cosmetic);
    // Emission and flight get the same length, between one and two seconds, so particles are
    // produced until the target is reached.
    system->start(seconds);
    auto point = std::make_shared<tween::TweenPoint>(at.x, at.y);
    auto flight = g->juggler()->tween(point, seconds, "easeIn", this);
    flight->animate("x", target->x).animate("y", target->y);
    // The update callback owns neither object and skips its work once either is gone.
    std::weak_ptr<gyrfal::ParticleSystem> weak = system;
    std::weak_ptr<tween::TweenPoint> weakPoint = point;
    flight->onUpdate([weak, weakPoint] {
        auto s = weak.lock();
        auto p = weakPoint.lock();
        if (!s || !p) return;
        s->setEmitterX(static_cast<float>(p->x));
        s->setEmitterY(static_cast<float>(p->y));
    });
    // Arrival ends the burst at once: forget disposes the system together with particles still
    // alive. That is why the Complete listener is added only for bursts without a target.
    flight->onComplete([this, raw] { forget(raw); });
}

void Particles::createItemEffect(const std::shared_ptr<gyrfal::Image>&, double) {}
