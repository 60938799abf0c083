// The game's sound library "dep/snd/sound", loaded into the program's classes so the players
// find its sounds by class name.
#pragma once

#include "framework/depositary/HalcyardGameFrameworkAbstractMediaDepositary.h"

class GameMediaDepositary : public HalcyardGameFrameworkAbstractMediaDepositary {
public:
    static constexpr const char* NAME = "depositary_media";
    static constexpr const char* PATH = "dep/snd/sound.pack";

    GameMediaDepositary() : HalcyardGameFrameworkAbstractMediaDepositary(NAME, std::string(PATH)) {}
};
