// Block particle bursts with flights; nothing in this build starts one, so the list stays empty.
#include "particles/Particles.h"

#include "gyrfal/Gyrfal.h"
#include "gyrfal/ParticleSystem.h"
#include "runtime/DebugLog.h"

void Particles::removeAll() {
    auto systems = std::move(_systems);
    _systems.clear();
    auto* g = gyrfal::Gyrfal::current();
    for (auto& s : systems) {
        s->stop(true);
        if (g) g->juggler()->remove(s.get());
        s->removeFromParent();
        s->dispose();
    }
}

void Particles::createParticleBox(const std::string& blockId, std::optional<gyrfal::Point> start,
                                  std::optional<gyrfal::Point> target) {
    ++_counter;
    if (!start) {
        runtime::debugLog("Particles.createParticleBox() no start point for " + blockId);
        return;
    }
    // The burst configurations are not shipped in this build.
    (void)target;
    runtime::debugLog("Particles.createParticleBox() no configuration for " + blockId);
}

void Particles::createItemEffect(const std::shared_ptr<gyrfal::Image>&, double) {}
