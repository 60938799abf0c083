// Shared set-up of the game model tests: the game environment (the game at its start, memory
// stores, captured debug lines), a fixed date, and the shipped rules parsed on request.
#pragma once

#include <gtest/gtest.h>

#include "GameEnv.h"

#include <memory>
#include <string>
#include <vector>

#include "achievcore/ach.h"
#include "runtime/Embedded.h"
#include "runtime/LocalStore.h"
#include "save/Cookie.h"
#include "settings/Assets.h"
#include "settings/GV.h"
#include "settings/GameSettings.h"
#include "singletons/MoneyManagement.h"
#include "util/DateFormat.h"
#include "runtime/DebugLog.h"
#include "util/NumberUtilities.h"

class GameModelTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        DateFormat::setClock([] { return DateFormat::LocalTime{2000, 3, 5, 9, 7}; });
    }

    // The shipped rules, parsed into GV::gamesettings.
    GameSettings& parseShippedRules() {
        GV::gamesettings = std::make_shared<GameSettings>();
        auto result = GV::gamesettings->parseXML();
        EXPECT_TRUE(result.ok) << result.file << ": " << result.message;
        return *GV::gamesettings;
    }
    // Opens the save store as start-up does.
    runtime::MemoryLocalStore& openSaveStore() {
        GV::saveCookie = std::make_shared<Cookie>("Vardemont");
        ach::followStore(*GV::saveCookie);
        return *std::static_pointer_cast<runtime::MemoryLocalStore>(runtime::openLocalStore("Vardemont"));
    }
    bool logHas(const std::string& part) const { return env->logged(part); }
};
