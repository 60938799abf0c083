// Puts every singleton and global of the framework and the game back to its start, so each
// test of the whole chain begins as a fresh run.
#pragma once

#include "Preloader.h"
#include "Vardemont.h"
#include "framework/GyrfalGameGlobal.h"
#include "framework/HalcyardGameFrameworkAddons.h"
#include "framework/HalcyardTraceModule.h"
#include "settings/EditionSettings.h"
#include "settings/GV.h"
#include "singletons/GAME_ENGINE.h"
#include "singletons/SOUND_MANAGER.h"

namespace testing_support {

inline void resetGameState() {
    HalcyardGameFrameworkAddons::resetForTests();
    HalcyardTraceModule::resetForTests();
    GyrfalGameGlobal::resetForTests();
    GAME_ENGINE::resetForTests();
    Preloader::resetForTests();
    EditionSettings::resetForTests();
    SOUND_MANAGER::reset();
    GV::reset();
    Vardemont::resetForTests();
}

}  // namespace testing_support
