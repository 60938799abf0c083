// A cluster's poses, its arming for one attack and the counting of its four units.
#include "game/fabrics/Claster.h"

#include <map>

#include "game/fabrics/ArmyClock.h"
#include "game/fabrics/ClasterFabric.h"
#include "game/fabrics/UnitFabric.h"
#include "game/units/UnitAction.h"
#include "settings/GV.h"
#include "signals/GameSignals.h"
#include "singletons/SOUND_MANAGER.h"

namespace {

// Maps state names to a unit kind and an action and back, and poses a cluster by replacing its
// unit clips one at a time in setUnit. An attack runs over the shared GameSignals: a defender is
// armed with listeners, each activation signal poses a unit of its row's front cluster, and the
// finish handlers wait for four reports before they pass control to the factory or dispatch the
// next signal. Posing and counting stop once GV::isGameOver is set, but clearAll still works then.
const std::map<std::string, Claster::UnitState>& states() {
    static const std::map<std::string, Claster::UnitState> table = [] {
        std::map<std::string, Claster::UnitState> t;
        // Each call enters one action for all four kinds; the first one maps IDLE_TANK1 to the
        // kind TANK and the action IDLE.
        auto row = [&t](const std::string& action, const std::string& tank, const std::string& warrior,
                        const std::string& axe, const std::string& archer) {
            t[tank] = {Claster::TANK, action};
            t[warrior] = {Claster::WARRIOR, action};
            t[axe] = {Claster::AXE, action};
            t[archer] = {Claster::ARCHER, action};
        };
        row(Claster::IDLE, Claster::IDLE_TANK1, Claster::IDLE_WARRIOR1, Claster::IDLE_AXE1, Claster::IDLE_ARCHER1);
        row(Claster::IDLE2, Claster::IDLE2_TANK1, Claster::IDLE2_WARRIOR1, Claster::IDLE2_AXE1,
            Claster::IDLE2_ARCHER1);
        row(Claster::ATTACK, Claster::ATTACK_TANK1, Claster::ATTACK_WARRIOR1, Claster::ATTACK_AXE1,
            Claster::ATTACK_ARCHER1);
        row(Claster::BLOCK, Claster::BLOCK_TANK1, Claster::BLOCK_WARRIOR1, Claster::BLOCK_AXE1,
            Claster::BLOCK_ARCHER1);
        row(Claster::DEATH, Claster::DEATH_TANK1, Claster::DEATH_WARRIOR1, Claster::DEATH_AXE1,
            Claster::DEATH_ARCHER1);
        row(Claster::WALK, Claster::WALK_TANK1, Claster::WALK_WARRIOR1, Claster::WALK_AXE1, Claster::WALK_ARCHER1);
        return t;
    }();
    return table;
}

// Units change in this order in every whole-cluster pose.
constexpr int kPoseOrder[] = {Claster::WARRIROR_INDEX, Claster::ARCHER_INDEX, Claster::TANK_INDEX,
                              Claster::AXE_INDEX};

// Null while there is no signal object, so callers test it before use.
GameSignals* bus() { return GV::game_signals.get(); }

}  // namespace

std::optional<Claster::UnitState> Claster::unitState(const std::string& state) {
    auto it = states().find(state);
    if (it == states().end()) return std::nullopt;
    return it->second;
}

// The reverse of unitState, found by scanning the table; a pair that is not in it gives an empty
// string.
std::string Claster::stateOf(const std::string& kind, const std::string& action) {
    for (const auto& [state, s] : states())
        if (s.kind == kind && s.action == action) return state;
    return "";
}

// The index is both the slot in _units and the drawing order. An unknown kind gives -1, which has
// to be caught before the cast to an unsigned slot number.
int Claster::kindIndex(const std::string& kind) {
    if (kind == TANK) return TANK_INDEX;
    if (kind == WARRIOR) return WARRIROR_INDEX;
    if (kind == AXE) return AXE_INDEX;
    if (kind == ARCHER) return ARCHER_INDEX;
    return -1;
}

const std::string& Claster::kindAt(int index) {
    // Static, because the function returns a reference that must outlive the call.
    static const std::string none;
    switch (index) {
        case TANK_INDEX: return TANK;
        case WARRIROR_INDEX: return WARRIOR;
        case AXE_INDEX: return AXE;
        case ARCHER_INDEX: return ARCHER;
        default: return none;
    }
}

std::shared_ptr<Claster> Claster::create(const std::shared_ptr<ClasterFabric>& factory) {
    std::shared_ptr<Claster> c(new Claster());
    c->_factory = factory;
    c->_unitFabric = std::make_shared<UnitFabric>(factory ? factory->clock() : nullptr);
    return c;
}

Claster::~Claster() = default;

std::shared_ptr<ArmyClock> Claster::clock() const {
    // The factory is held weakly, so a cluster that outlives it simply has no clock.
    auto f = _factory.lock();
    return f ? f->clock() : nullptr;
}

std::shared_ptr<UnitAction> Claster::unit(const std::string& kind) const {
    const int i = kindIndex(kind);
    return i < 0 ? nullptr : _units[static_cast<std::size_t>(i)];
}

void Claster::setUnit(const std::string& kind, const std::string& action) {
    if (GV::isGameOver || !_unitFabric) return;
    const int i = kindIndex(kind);
    if (i < 0) return;
    auto& slot = _units[static_cast<std::size_t>(i)];
    if (slot) {
        // The old clip leaves the clock before it leaves the display, so it is not advanced after
        // its removal.
        if (auto c = clock()) c->remove(slot.get());
        removeChild(slot);  // the clip disposes itself
        slot.reset();
    }
    // Only IDLE has a second form: with _idPosClaster at 2 it becomes IDLE2, with 0 it stays IDLE,
    // and ATTACK is the same at any position.
    const std::string pose = action == IDLE && _idPosClaster != 0 ? IDLE2 : action;
    std::function<void()> end;
    // Attack and block fall back to idle when the clip ends; the other actions get no end callback
    // here.
    if (action == ATTACK || action == BLOCK) {
        // The callback holds the cluster weakly, so a waiting clip does not keep it alive.
        std::weak_ptr<Claster> self = std::static_pointer_cast<Claster>(shared_from_this());
        end = [self, kind] {
            if (auto c = self.lock()) c->setUnit(kind, IDLE);
        };
    }
    slot = _unitFabric->addUnit(stateOf(kind, pose), false, std::move(end), _race);
    if (!slot) return;
    // Back to front: tank, warrior, axe, archer, whichever of them are there.
    int at = 0;
    // Counting only the filled slots below this one keeps the order when units are missing: with a
    // tank and an axe but no warrior, the archer goes in at 2.
    for (int k = 0; k < i; ++k) at += _units[static_cast<std::size_t>(k)] != nullptr;
    addChildAt(slot, at);
}

void Claster::allUnits(const std::string& action) {
    for (int i : kPoseOrder) setUnit(kindAt(i), action);
}

void Claster::idle_all() {
    if (GV::isGameOver) return;
    // The race is worked out here and reused by the other poses and the sound ids, so a new
    // cluster needs idle_all before them.
    _race = ClasterFabric::raceOf(_sideName);
    allUnits(IDLE);
}

void Claster::walk_all() {
    if (GV::isGameOver) return;
    allUnits(WALK);
}

void Claster::attack_all() {
    if (GV::isGameOver) return;
    playLater(SOUND_MANAGER::ATTACK, soundAttackDelay);
    allUnits(ATTACK);
}

void Claster::death_all() {
    if (GV::isGameOver) return;
    playLater(SOUND_MANAGER::DEATH, soundDeathDelay);
    allUnits(DEATH);
}

void Claster::block_all() {
    if (GV::isGameOver) return;
    allUnits(BLOCK);
}

// The sounds keep their time from the start of the attack, whatever the clips' lengths.
void Claster::playLater(const std::string& soundPrefix, double seconds) {
    auto c = clock();
    if (!c) return;
    // The id is built now and captured by value, so the sound does not depend on the cluster still
    // existing when it is due.
    const std::string id = soundPrefix + _race;
    c->delayedCall(
        [id] {
            // Checked again because the battle may end during the delay.
            if (!GV::isGameOver) SOUND_MANAGER::instance().soundPlay(id);
        },
        seconds);
}

// The defender listens for its attacking counterparts (`answer`) and counts its own units
// (`count`); the sound keeps its time from the start of the attack.
void Claster::arm(const std::string& sound, double delay, UnitSignal answerOn, void (Claster::*answer)(std::string),
                  UnitSignal countOn, void (Claster::*count)(std::string)) {
    auto* b = bus();
    if (GV::isGameOver || !b) return;
    playLater(sound, delay);
    // shared_from_this needs a cluster owned by a shared_ptr, which create() provides.
    auto self = std::static_pointer_cast<Claster>(shared_from_this());
    (b->*answerOn).add(self, answer);
    (b->*countOn).add(self, count);
}

// Each activation adds two listeners, which finishDeath takes off again after the fourth death.
void Claster::deathActivate() {
    arm(SOUND_MANAGER::DEATH, soundDeathDelay, &GameSignals::deathActivateUnits, &Claster::death,
        &GameSignals::deathUnitsFinish, &Claster::finishDeath);
}

void Claster::blockActivate() {
    arm(SOUND_MANAGER::BLOCK, soundBlockDelay, &GameSignals::blockActivateUnits, &Claster::block,
        &GameSignals::blockUnitsFinish, &Claster::finishBlock);
}

void Claster::finishAttackActivate() {
    auto* b = bus();
    if (GV::isGameOver || !b) return;
    b->finishAttack.add(std::static_pointer_cast<Claster>(shared_from_this()), &Claster::finishAttack);
}

void Claster::death(std::string kind) { answer(kind, DEATH); }
void Claster::block(std::string kind) { answer(kind, BLOCK); }

// The defending unit answers its attacking counterpart of the same kind, in the row's front.
void Claster::answer(const std::string& kind, const std::string& action) {
    if (GV::isGameOver) return;
    auto f = _factory.lock();
    // The front cluster is looked up for each signal, so the one that changes pose need not be the
    // one that listens. A front without a unit of this kind is left alone.
    auto front = f ? f->frontOf(_sideName) : nullptr;
    if (front && front->unit(kind)) front->setUnit(kind, action);
}

void Claster::finishAttack(std::string) {
    auto* b = bus();
    // The first three reports only raise the counter and return; the fourth goes on. After game
    // over the test stops before the increment, so the counter stands still.
    if (GV::isGameOver || !b || ++_attacks < 4) return;
    // removeAll drops every listener of the signal, not just this cluster's. It and the counter
    // reset come before the dispatch, so a handler that arms the next attack at once keeps its new
    // listener and counts from 0.
    b->finishAttack.removeAll();
    _attacks = 0;
    b->finishAttackClaster.dispatch(_sideName);
}

void Claster::finishDeath(std::string) {
    auto* b = bus();
    if (GV::isGameOver || !b || ++_deaths < 4) return;
    b->deathActivateUnits.removeAll();
    b->deathUnitsFinish.removeAll();
    _deaths = 0;
    // Comes last, so the factory gets a cluster whose listeners and counter are already reset.
    if (auto f = _factory.lock()) f->removeDeadClaster(_sideName);
}

void Claster::finishBlock(std::string) {
    auto* b = bus();
    if (GV::isGameOver || !b || ++_blocks < 4) return;
    b->blockActivateUnits.removeAll();
    b->blockUnitsFinish.removeAll();
    _blocks = 0;
    // After a block no cluster is removed here; the factory goes straight on to completeWalk.
    if (auto f = _factory.lock()) f->completeWalk();
}

void Claster::clearAll() {
    auto c = clock();
    for (auto& u : _units) {
        if (!u) continue;
        if (c) c->remove(u.get());
        removeChild(u);
        u.reset();
    }
    // Without a unit fabric setUnit returns at once, so a late callback or signal cannot put units
    // back into a cleared cluster.
    _unitFabric.reset();
    if (auto* b = bus()) {
        // Only this cluster's own listeners are removed, so others armed on the same signals stay.
        b->finishAttack.remove(this, &Claster::finishAttack);
        b->deathActivateUnits.remove(this, &Claster::death);
        b->deathUnitsFinish.remove(this, &Claster::finishDeath);
        b->blockActivateUnits.remove(this, &Claster::block);
        b->blockUnitsFinish.remove(this, &Claster::finishBlock);
    }
    _attacks = _deaths = _blocks = 0;
}
