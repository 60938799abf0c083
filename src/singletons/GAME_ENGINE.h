// The gateway singleton: button handlers of the screens that forward to the document class's
// link operations, and the achievement road of the battle.
#pragma once

#include <memory>
#include <string>

#include "signal/Signal.h"
#include "util/GameState.h"

class GAME_ENGINE : public GameSingleton<GAME_ENGINE> {
public:
    static constexpr const char* VICTORY_ORKS = "vicrory_orks";
    static constexpr const char* VICTORY_HUMANS = "victory_humans";
    static constexpr const char* VICTORY_ELFS = "victory_elfs";
    static constexpr const char* VICTORY_HALF_GAME = "victory_half_game";
    static constexpr const char* VICTORY_COMPANY_ORKS = "victory_company_orks";
    static constexpr const char* VICTORY_COMPANY_ELFS = "victory_company_elfs";
    static constexpr const char* VICTORY_COMPANY_HUMANS = "victory_company_humans";
    static constexpr const char* MORE_BLOCKS = "more_5_blocks";
    static constexpr const char* GROUP_BLOCKS = "group_blocks";
    static constexpr const char* MORE_MEDALS = "more_medals";
    static constexpr const char* MORE_SPELLS = "more_spells";
    static constexpr const char* ALL_SPELLS_ACTIVITY = "all_spells_activity";

    explicit GAME_ENGINE(Token) {}

    void gotoTopScore();
    void gotoMoreGame();
    void sendAchiev(const std::string& name);
    // Each achievement name sent, after it has gone out (the battle's journal listens).
    signals::Signal<std::string> achievementSent;
    void gotoLogo();
    void gotoGooglePlay();
    void gotoApple();
    void checkTopScore() { _link = "topscore"; }
    void checkMoreGames() { _link = "moregames"; }
    void checkLogo() { _link = "logo"; }
    void checkGoogleClick() { _link = "google"; }
    void checkAppleClick() { _link = "apple"; }
    void checkNativeClick();
    const std::string& pressedLink() const { return _link; }

private:
    // The sides by their lower-case keys, as older builds named them.
    static constexpr const char* HUMAN = "human";
    static constexpr const char* ORK = "ork";
    static constexpr const char* ELF = "elf";
    std::string _link;
};
