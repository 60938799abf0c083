// The attack's damage, the armies' play and the hand-over at its end.
#include "game/magic/Attack.h"

#include <algorithm>

#include "game/IBoardHost.h"
#include "game/Puzzle.h"
#include "gyrfal/Juggler.h"
#include "managers/ManagerPuzzle.h"
#include "runtime/DebugLog.h"
#include "settings/GV.h"
#include "signals/GameSignals.h"
#include "vo/PlayerVO.h"

std::shared_ptr<Attack> Attack::create() {
    std::shared_ptr<Attack> attack(new Attack());
    attack->start();
    return attack;
}

double Attack::damageOf(bool humanOnTurn) {
    const double d = humanOnTurn ? GV::valueAttackLeft - GV::valueDefenseRight
                                 : GV::valueAttackRight - GV::valueDefenseLeft;
    // NaN (values never set) counts as no damage, too.
    return d > 0 ? d : 0;
}

void Attack::start() {
    _managerPuzzle = Puzzle::instance().managerPuzzle();
    _human = GV::isTurnPlayer;
    auto* bus = GV::game_signals.get();
    if (!bus) return;
    // First the wait, then the damage: the armies may end their play at once.
    bus->nextTurn.addOnce(shared_from_this(), &Attack::completeAnimation);
    _damage = damageOf(_human);
    if (bus->unitActions.numListeners() == 0 && !GV::isGameOver) {
        // Nothing plays the armies (a battle without them): the turn still goes on, on the next
        // frame as every attack ends.
        runtime::debugLog("Attack() no armies listen: the attack ends without them");
        if (auto board = _managerPuzzle.lock())
            if (auto juggler = board->juggler())
                juggler->delayedCallOwned(board->owner(), [] {
                    if (GV::game_signals) GV::game_signals->nextTurn.dispatch();
                }, 0);
        return;
    }
    bus->unitActions.dispatch(_damage);
}

void Attack::completeAnimation() {
    auto board = _managerPuzzle.lock();
    if (!board || board->removed()) return;
    if (auto* host = board->host()) host->setDefaultParam("attack");
    if (auto* bus = GV::game_signals.get())
        bus->mana.dispatch(_human ? 2 : 1, PlayerVO::DAMAGE_CALCULATION, _damage, 0, std::nullopt, std::nullopt);
    board->setPlayerTurn(!_human);
}
