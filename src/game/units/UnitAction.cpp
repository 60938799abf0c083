// Unit clips: frames by name, the once-played actions and their end calls on the frame clock.
#include "game/units/UnitAction.h"

#include "game/fabrics/ArmyClock.h"
#include "game/fabrics/Claster.h"
#include "runtime/DebugLog.h"
#include "settings/GV.h"
#include "dep/GameAtlasDepositary.h"
#include "signals/GameSignals.h"

namespace {

// Builds the clip for one unit state and race, starts it on the army clock and reports the end of
// its action. The one-shot actions share a path: playOnce rewinds the clip and puts it on the
// clock, then calls delayed by totalTime() run the cluster's replacement action and dispatch the
// unit's kind on the shared signal bus. Those calls hold the clip weakly and carry their own copy
// of the kind, so the signals go out even when the clip has been replaced by then. Without a clock
// no end call is queued.
std::vector<std::shared_ptr<gyrfal::Texture>> framesOf(const std::string& name) {
    std::vector<std::shared_ptr<gyrfal::Texture>> frames;
    if (GV::depositary) frames = GV::depositary->getTextures(name);
    // Covers a missing depositary as well as a name without frames. The list is never returned
    // empty, so the last frame index taken in death() is at least 0.
    if (frames.empty()) {
        runtime::debugLog("UnitAction.create() no frames " + name);
        frames.push_back(gyrfal::Texture::fromPixels(1, 1, {0xFF, 0xFF, 0xFF, 0x00}));
    }
    return frames;
}

GameSignals* bus() { return GV::game_signals.get(); }

}  // namespace

std::shared_ptr<UnitAction> UnitAction::create(const std::string& state, const std::string& race,
                                               std::shared_ptr<ArmyClock> clock) {
    auto s = Claster::unitState(state);
    // An unknown state gives an empty kind and an empty name; a clip is still made, and its
    // signals would carry the empty kind.
    const std::string kind = s ? s->kind : "";
    const std::string name = s ? "Unit" + race + kind + "_" + s->action : "";
    // Plain new, because the constructor is private and std::make_shared could not reach it.
    std::shared_ptr<UnitAction> u(new UnitAction(framesOf(name), kind, state, race, name, std::move(clock)));
    u->listenRemoval();
    return u;
}

UnitAction::UnitAction(std::vector<std::shared_ptr<gyrfal::Texture>> frames, std::string kind, std::string state,
                       std::string race, std::string nameTexture, std::shared_ptr<ArmyClock> clock)
    : CustomClip(std::move(frames), 12),
      _kind(std::move(kind)),
      _type(std::move(state)),
      _playerRaca(std::move(race)),
      _nameTexture(std::move(nameTexture)),
      _clock(std::move(clock)) {}

std::string UnitAction::getTextureByAction(const std::string& action, const std::string& kind) const {
    return "Unit" + _playerRaca + kind + "_" + action;
}

// The rewind to frame 0 makes the clip's run match the totalTime() delay its callers queue. The
// clip must already be owned by a shared_ptr, or shared_from_this() throws.
void UnitAction::playOnce() {
    setLoop(false);
    setCurrentFrame(0);
    play();
    if (_clock) _clock->add(std::static_pointer_cast<UnitAction>(shared_from_this()));
}

void UnitAction::walk() {
    setLoop(true);
    play();
    if (_clock) _clock->add(std::static_pointer_cast<UnitAction>(shared_from_this()));
}

// The calls belong to the clock, not to the clip: the first one replaces this clip, and the
// three signals still follow it, in this order.
void UnitAction::attack1() {
    playOnce();
    if (!_clock) return;
    // Weak, so that a queued call does not keep a replaced clip alive.
    std::weak_ptr<UnitAction> self = std::static_pointer_cast<UnitAction>(shared_from_this());
    // One delay serves all four calls, so their order rests on the order in which they are queued
    // here.
    const double t = totalTime();
    const std::string kind = _kind;
    _clock->delayedCall(
        [self] {
            auto u = self.lock();
            if (!u || !u->funcChangeState) return;
            // Runs a copy: the action replaces this clip, and the member could be changed while it
            // is still executing.
            auto end = u->funcChangeState;
            end();
        },
        t);
    _clock->delayedCall([kind] { if (auto* b = bus()) b->finishAttack.dispatch(kind); }, t);
    _clock->delayedCall([kind] { if (auto* b = bus()) b->deathActivateUnits.dispatch(kind); }, t);
    _clock->delayedCall([kind] { if (auto* b = bus()) b->blockActivateUnits.dispatch(kind); }, t);
}

void UnitAction::block() {
    playOnce();
    if (!_clock) return;
    std::weak_ptr<UnitAction> self = std::static_pointer_cast<UnitAction>(shared_from_this());
    const std::string kind = _kind;
    // A single call holds both steps, so the replacement comes before blockUnitsFinish by
    // statement order.
    _clock->delayedCall(
        [self, kind] {
            if (auto u = self.lock(); u && u->funcChangeState) {
                auto end = u->funcChangeState;
                end();
            }
            if (auto* b = bus()) b->blockUnitsFinish.dispatch(kind);
        },
        totalTime());
}

// A fallen unit stays on its last frame until its cluster goes.
void UnitAction::death() {
    playOnce();
    if (!_clock) return;
    std::weak_ptr<UnitAction> self = std::static_pointer_cast<UnitAction>(shared_from_this());
    // The clock stores this call, so a strong pointer back to it would form a cycle for as long as
    // the call is pending.
    std::weak_ptr<ArmyClock> clock = _clock;
    const std::string kind = _kind;
    _clock->delayedCall(
        [self, clock, kind] {
            if (auto u = self.lock()) {
                // With 10 frames this shows index 9; taking the clip off the clock afterwards
                // keeps it there.
                u->setCurrentFrame(u->numFrames() - 1);
                if (auto c = clock.lock()) c->remove(u.get());
            }
            if (auto* b = bus()) b->deathUnitsFinish.dispatch(kind);
        },
        totalTime());
}

void UnitAction::attackCheck() {
    if (GV::isGameOver) return;
    if (auto* b = bus()) b->finishAttack.dispatch("");
}

void UnitAction::removeJugler() {
    // Cleared first, so an end call that still runs finds no action and skips the replacement.
    funcChangeState = nullptr;
    if (auto* b = bus()) {
        b->deathActivateUnits.removeAll();
        b->deathUnitsFinish.removeAll();
        b->finishAttack.removeAll();
        b->blockActivateUnits.removeAll();
    }
    stop();
    if (_clock) {
        _clock->remove(this);
        _clock->removeTweens(this);
    }
}
