// Spell dispatch, the attack and the thaw.
#include "managers/ManagerMagicEffects.h"

#include <algorithm>

#include "game/BattleJournal.h"
#include "game/fabrics/MagicFabric.h"
#include "game/magic/Attack.h"
#include "managers/ManagerPuzzle.h"
#include "proxy/SpellProxy.h"
#include "runtime/DebugLog.h"
#include "settings/GV.h"
#include "settings/GameSettings.h"
#include "signals/GameSignals.h"
#include "singletons/GAME_ENGINE.h"
#include "vo/PlayerVO.h"
#include "vo/SpellVO.h"

namespace {
// Answers three battle signals by building a spell, an attack or a thaw through a magic factory. A
// spell is the head of the stack of the side on turn; once built it leaves the stack and is
// tallied, and one that cannot be built frees its slot and sends the board on through the clock.
// The factory can be replaced by a thaw in the middle of a build. After teardown the handlers
// return at once.
constexpr const char* kMagicWave = "Magic Wave";

std::shared_ptr<gyrfal::Juggler> jugglerOf(const std::weak_ptr<ManagerPuzzle>& board) {
    auto b = board.lock();
    return b ? b->juggler() : nullptr;
}

std::string describe(const SpellVO& r) { return "\"" + r.id + "\" of block \"" + r.block + "\""; }
}  // namespace

std::shared_ptr<ManagerMagicEffects> ManagerMagicEffects::create(Links links) {
    std::shared_ptr<ManagerMagicEffects> m(new ManagerMagicEffects(std::move(links)));
    // Listening needs weak_from_this, which works only once a shared pointer owns the object, so
    // it cannot be done in the constructor.
    m->listen();
    return m;
}

ManagerMagicEffects::ManagerMagicEffects(Links links)
    : _board(links.board),
      _journal(links.journal),
      _clock(jugglerOf(links.board), links.owner ? links.owner : this),
      _magicFabric(std::make_shared<MagicFabric>()) {}

ManagerMagicEffects::~ManagerMagicEffects() {
    // Only its own listeners: a later battle's manager may be listening already.
    if (auto* bus = GV::game_signals.get()) bus->removeOwner(this);
}

void ManagerMagicEffects::listen() {
    auto* bus = GV::game_signals.get();
    if (!bus) return;
    std::weak_ptr<ManagerMagicEffects> weak = weak_from_this();
    auto call = [weak](void (ManagerMagicEffects::*method)()) {
        return [weak, method] {
            if (auto m = weak.lock()) ((*m).*method)();
        };
    };
    // The second argument is the owner tag by which removeOwner later finds these listeners.
    bus->magicOn.add(call(&ManagerMagicEffects::signalMagicEffects), this);
    bus->attackOn.add(call(&ManagerMagicEffects::signalAttackEffects), this);
    bus->antiFreez.add(call(&ManagerMagicEffects::signalAntiFreez), this);
}

void ManagerMagicEffects::removeAll() {
    if (_removed) return;
    _removed = true;
    _magicFabric.reset();
    _clock.cancelAll();
    if (auto* bus = GV::game_signals.get()) {
        bus->magicOn.removeAll();
        bus->attackOn.removeAll();
        bus->antiFreez.removeOwner(this);
    }
}

void ManagerMagicEffects::trimStack(std::vector<std::shared_ptr<SpellVO>>& stack) {
    if (stack.size() > MAX_STACK) stack.resize(MAX_STACK);
}

void ManagerMagicEffects::shiftToEndFreezSpell(std::vector<std::shared_ptr<SpellVO>>& stack) {
    // The stack freez, A, B becomes A, B, freez. A null record counts as not frozen and keeps its
    // order.
    std::stable_partition(stack.begin(), stack.end(),
                          [](const std::shared_ptr<SpellVO>& r) { return !r || r->id != PlayerVO::SPELL_FREEZ; });
}

std::optional<ManagerMagicEffects::Slot> ManagerMagicEffects::slotOf(int side, const std::shared_ptr<SpellVO>& record) {
    if (!record || !GV::gamesettings) return std::nullopt;
    for (int i = 0; i < 3; ++i) {
        std::vector<std::string> pair;
        // The human's slots hold one optional text each, which is split here into magic and spell;
        // the computer's slots hold the pair already split.
        if (side == 1) {
            const auto* key = i == 0 ? &GV::activeSpell1 : i == 1 ? &GV::activeSpell2 : &GV::activeSpell3;
            if (*key) pair = SpellProxy::instance().getParseSpellInfo(**key);
        } else {
            pair = i == 0 ? GV::activeSpellEnemy1 : i == 1 ? GV::activeSpellEnemy2 : GV::activeSpellEnemy3;
        }
        if (pair.size() < 2) continue;
        // Pointers are compared, so a separate record with equal texts matches no slot.
        if (GV::gamesettings->getSpellVO(pair[0], pair[1]) == record) return Slot{i, pair[0], pair[1]};
    }
    return std::nullopt;
}

void ManagerMagicEffects::signalMagicEffects() {
    if (_removed) return;
    trimStack(GV::magicStackRight);
    trimStack(GV::magicStackLeft);
    const bool human = GV::isTurnPlayer;
    if (human && GV::spellActivity1 && GV::spellActivity2 && GV::spellActivity3) {
        // Lowered together, so the achievement is sent again only after all three flags have been
        // raised anew.
        GV::spellActivity1 = GV::spellActivity2 = GV::spellActivity3 = false;
        GAME_ENGINE::instance().sendAchiev(kMagicWave);
    }
    auto& stack = human ? GV::magicStackLeft : GV::magicStackRight;
    // Trimming has come first: freez, A, B, C loses C, then becomes A, B, freez, and A is cast.
    shiftToEndFreezSpell(stack);
    const int side = human ? 1 : 2;
    if (stack.empty()) {
        // The board asks only with a spell waiting; should it ever not, it must not wait forever.
        runtime::debugLog("ManagerMagicEffects.signalMagicEffects() no spell waits: the board goes on");
        skipSpell(side, nullptr);
        return;
    }
    // A copy of the pointer keeps the record alive if the stack changes during the build.
    const auto record = stack.front();
    // A thaw inside the build may replace the factory: this build keeps its own.
    const auto fabric = _magicFabric;
    const auto spell = fabric ? fabric->addMagic(record) : nullptr;
    // Taken by identity: the build has run other code meanwhile.
    if (auto it = std::find(stack.begin(), stack.end(), record); it != stack.end()) stack.erase(it);
    if (spell) {
        if (_journal)
            if (auto slot = slotOf(side, record)) _journal->noteCast(side, slot->magic + ":" + slot->spell);
        return;
    }
    runtime::debugLog("ManagerMagicEffects.signalMagicEffects() MAGIC EFFECT IS NULL!!! " +
                      (record ? describe(*record) : std::string("(no record)")) + " gives no spell: skipped");
    skipSpell(side, record);
}

void ManagerMagicEffects::skipSpell(int side, const std::shared_ptr<SpellVO>& record) {
    if (auto slot = slotOf(side, record))
        if (auto* bus = GV::game_signals.get())
            bus->mana.dispatch(side, "block_" + slot->magic, 0, 0, std::nullopt, slot->index);
    std::weak_ptr<ManagerPuzzle> board = _board;
    // Put on the clock because verifyActionStacks itself dispatches magicOn: a direct call from
    // here would re-enter it before it has returned.
    _clock.delayedCall(
        [board] {
            if (auto b = board.lock()) b->verifyActionStacks();
        },
        0);
}

void ManagerMagicEffects::signalAttackEffects() {
    if (_removed) return;
    if (!_magicFabric || !_magicFabric->addAttack())
        runtime::debugLog("ManagerMagicEffects.signalAttackEffects() ATTACK EFFECT IS NULL!!!");
}

void ManagerMagicEffects::signalAntiFreez() {
    if (_removed) return;
    _magicFabric = std::make_shared<MagicFabric>();
    // The thaw's record is made by hand and enters no stack, so it uses up no waiting spell.
    auto record = std::make_shared<SpellVO>();
    record->id = PlayerVO::SPELL_ANTIFREEZ;
    record->name = PlayerVO::SPELL_ANTIFREEZ;
    record->block = PlayerVO::BLOCK_FREEZ;
    const auto fabric = _magicFabric;
    // Returns when the thaw was built or its failure has been logged once, so repeated failures
    // give a single debug line per manager.
    if (fabric->addMagic(record) || _thawMissingLogged) return;
    // Should the thaw build nothing, the board simply goes on.
    _thawMissingLogged = true;
    runtime::debugLog("ManagerMagicEffects.signalAntiFreez() the thaw built nothing: frozen blocks stay");
}
