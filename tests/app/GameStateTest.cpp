// The one reset reaches every game singleton: each one made, then GameState::resetAll, and none
// is left; each is a member under the name the code gives it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "GameEnv.h"
#include "HeadlessGame.h"
#include "framework/GyrfalGameGlobal.h"
#include "framework/HalcyardGameFrameworkAddons.h"
#include "framework/HalcyardTraceModule.h"
#include "framework/depositary/HalcyardGameFrameworkDepositaryManager.h"
#include "framework/extensions/FrameworkModules.h"
#include "game/Bonus.h"
#include "game/GameStat.h"
#include "particles/Particles.h"
#include "proxy/MedalProxy.h"
#include "proxy/ShopProxy.h"
#include "proxy/SpellProxy.h"
#include "runtime/FileSource.h"
#include "saves/SaveGame.h"
#include "settings/EditionSettings.h"
#include "settings/GV.h"
#include "singletons/BONUS_MISSIONS.h"
#include "singletons/GAME_ENGINE.h"
#include "singletons/MoneyManagement.h"
#include "singletons/SOUND_MANAGER.h"
#include "util/GameState.h"

namespace {

// The order carries the proof: all the singletons are made first, the member names are compared
// next, and the reset comes last. An entry that was never made would pass the final check without
// the reset having done anything.
TEST(GameStateTest, EveryGameSingletonGoesWithTheOneReset) {
    testing_support::GameEnv env;
    HeadlessGame game(std::make_shared<runtime::MemoryFileSource>());
    // One row per class, built by the macro below: SINGLETON(GV) gives the text "GV", a call of
    // GV::instance() and a call of GV::exists(). The text is also the key looked up among the
    // members, so a class has to be registered under exactly its own spelling. A singleton without
    // a row here is not checked.
    const struct {
        const char* name;
        std::function<void()> make;
        // Asked instead of instance(), which makes the object and so could never show that it is
        // gone.
        std::function<bool()> exists;
    } singletons[] = {
#define SINGLETON(T) {#T, [] { T::instance(); }, [] { return T::exists(); }}
        SINGLETON(GV),
        SINGLETON(SaveGame),
        SINGLETON(MoneyManagement),
        SINGLETON(BONUS_MISSIONS),
        SINGLETON(GAME_ENGINE),
        SINGLETON(SOUND_MANAGER),
        SINGLETON(MedalProxy),
        SINGLETON(SpellProxy),
        SINGLETON(ShopProxy),
        SINGLETON(Particles),
        SINGLETON(Bonus),
        SINGLETON(GameStat),
        SINGLETON(EditionSettings),
        SINGLETON(HalcyardTraceModule),
        SINGLETON(HalcyardGameFrameworkAddons),
        SINGLETON(HalcyardGameFrameworkDepositaryManager),
        SINGLETON(GyrfalGameGlobal),
        SINGLETON(HalcyardAdMobModule),
        SINGLETON(HalcyardDevicesModule),
        SINGLETON(HalcyardGameCenterModule),
        SINGLETON(HalcyardIAdsModule),
        SINGLETON(HalcyardInterstitialModule),
        SINGLETON(HalcyardMoreGamesModule),
        SINGLETON(HalcyardNotificationModule),
        SINGLETON(HalcyardQerrinIAdsModule),
        SINGLETON(HalcyardRateBoxModule),
        SINGLETON(HalcyardSocialModule),
#undef SINGLETON
    };
    // Expectations rather than assertions, so one failing class does not hide the ones after it.
    for (const auto& s : singletons) {
        s.make();
        EXPECT_TRUE(s.exists()) << s.name;
    }
    const auto members = GameState::members();
    // Checked in one direction only: a member with no row in the table goes unnoticed.
    for (const auto& s : singletons)
        EXPECT_NE(std::find(members.begin(), members.end(), s.name), members.end()) << s.name << " is no member";
    // The statics of game state are members from the program's start.
    for (const char* name : {"GV fields", "Preloader", "Vardemont", "SoundFX", "Music", "ach", "InitLanguage",
                             "LanguageDictionary", "HalcyardGameFrameworkAddonsLocalisation", "Assets cache",
                             "DateFormat clock", "HalcyardGameFrameworkAddons platform"})
        EXPECT_NE(std::find(members.begin(), members.end(), name), members.end()) << name << " is no member";
    // Has to come before the reset: instance() afterwards would make the object again, and the
    // last loop would report it as a survivor. No exists() guard is needed, as the first loop has
    // made it.
    HalcyardGameFrameworkAddons::instance().setGyrfal(nullptr);
    GameState::resetAll();
    for (const auto& s : singletons) EXPECT_FALSE(s.exists()) << s.name << " outlived the reset";
}

}  // namespace
