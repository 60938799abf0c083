// Unit clips by state: rate, end action, start, offset.
#include "game/fabrics/UnitFabric.h"

#include "game/fabrics/Claster.h"
#include "game/units/UnitAction.h"
#include "runtime/DebugLog.h"
#include "settings/GV.h"
#include "vo/ElementVO.h"

// Turns a unit state text into a running, placed clip. The state is split into kind and action:
// the action picks the rate and the starting call, the kind adjusts the height. The clip is
// started before its layout record is looked up by texture name, and a missing record is logged
// but still yields a clip.
std::shared_ptr<UnitAction> UnitFabric::addUnit(const std::string& state, bool /*loop*/,
                                                std::function<void()> funcChangeState, const std::string& race) {
    auto s = Claster::unitState(state);
    if (!s) {
        runtime::debugLog("UnitFabric.addUnit() no unit state " + state);
        return nullptr;
    }
    auto unit = UnitAction::create(state, race, _clock);
    const std::string& action = s->action;
    // The rate comes before the start: the action's calls are timed by the clip's length.
    if (action == Claster::IDLE || action == Claster::IDLE2) {
        // Idle clips have a fixed rate and do not receive funcChangeState.
        unit->setFps(12);
        unit->idle1();
    } else if (action == Claster::ATTACK) {
        // The callback is stored before attack1() starts the action, so it is in place for
        // whatever that call sets up.
        unit->funcChangeState = std::move(funcChangeState);
        unit->setFps(static_cast<float>(GV::fpsUnitsAttack));
        unit->attack1();
    } else if (action == Claster::WALK) {
        unit->funcChangeState = std::move(funcChangeState);
        unit->setFps(static_cast<float>(GV::fpsUnitsWalk));
        unit->walk();
    } else if (action == Claster::BLOCK) {
        unit->funcChangeState = std::move(funcChangeState);
        unit->setFps(static_cast<float>(GV::fpsUnitsBlock));
        unit->block();
    } else {
        // Death is the action left over here, and it shares the block rate.
        unit->funcChangeState = std::move(funcChangeState);
        unit->setFps(static_cast<float>(GV::fpsUnitsBlock));
        unit->death();
    }
    // Without a record the offset stays 0, 0, and the lift below still applies: a warrior then
    // stands at y = -20, while a record with y = 50 puts it at 30.
    double x = 0, y = 0;
    if (auto record = GV::getParamByElementName(unit->nameTexture())) {
        x = record->x();
        y = record->y();
    } else {
        runtime::debugLog("UnitFabric.addUnit() no layout record " + unit->nameTexture());
    }
    // Warriors and archers stand 20 higher than their records say.
    if (s->kind == Claster::WARRIOR || s->kind == Claster::ARCHER) y -= 20;
    unit->setLoc(x, y);
    return unit;
}
