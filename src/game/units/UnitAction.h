// One unit of a cluster in one action: a frame-animated clip of the atlas frames "Unit" + race +
// kind + "_" + action. Attack, block and death clips play once and report their end on the event
// bus with the unit's kind; a walk clip loops; an idle clip stands still. A clip never changes
// its action: its cluster replaces it by a new one.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "screens/elements/CustomClip.h"

class ArmyClock;

class UnitAction : public CustomClip {
public:
    // A clip of the state's kind (Claster's unit states) in that race, at 12 frames a second,
    // not yet started. Without atlas frames of its name it shows one transparent pixel. Its
    // clock carries the battle's tag; without one the clip plays nothing.
    static std::shared_ptr<UnitAction> create(const std::string& state, const std::string& race,
                                              std::shared_ptr<ArmyClock> clock);

    // "Unit" + this unit's race + kind + "_" + action, e.g. "UnitOrkTank1_attack1".
    std::string getTextureByAction(const std::string& action, const std::string& kind) const;

    // What an attack or block clip runs at its end (its cluster's idle of the same kind).
    std::function<void()> funcChangeState;

    // Starting the action; each is called once, right after the clip is made.
    void walk();
    void attack1();
    void block();
    void death();
    void idle1() {}
    void win() {}
    // Sends finishAttack without a kind; the game never calls it.
    void attackCheck();
    // Takes the clip and its calls' end action off; the game never calls it.
    void removeJugler();

    const std::string& kind() const { return _kind; }
    const std::string& type() const { return _type; }
    const std::string& playerRaca() const { return _playerRaca; }
    const std::string& nameTexture() const { return _nameTexture; }

private:
    UnitAction(std::vector<std::shared_ptr<gyrfal::Texture>> frames, std::string kind, std::string state,
               std::string race, std::string nameTexture, std::shared_ptr<ArmyClock> clock);
    // Plays once from the first frame, on the battle's clock.
    void playOnce();

    std::string _kind;
    std::string _type;
    std::string _playerRaca;
    std::string _nameTexture;
    std::shared_ptr<ArmyClock> _clock;
};
