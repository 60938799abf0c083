// Shared set-up of the game model tests: a clean GV, memory stores, the shipped rules parsed,
// captured debug lines.
#pragma once

#include <gtest/gtest.h>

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

class GameModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        GV::reset();
        ach::reset();
        MoneyManagement::instance().reset();
        runtime::clearEmbeddedOverrides();
        Assets::clearCache();
        runtime::setStoreOpener([this](const std::string& name) {
            auto s = std::make_shared<runtime::MemoryLocalStore>(name);
            stores.push_back(s);
            return s;
        });
        capture = std::make_unique<runtime::DebugLog::Capture>();
        DateFormat::setClock([] { return DateFormat::LocalTime{2000, 3, 5, 9, 7}; });
    }
    void TearDown() override {
        capture.reset();
        DateFormat::setClock({});
        NumberUtilities::setSource({});
        runtime::clearEmbeddedOverrides();
        Assets::clearCache();
        runtime::setStoreOpener({});
        ach::reset();
        GV::reset();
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
        return *std::static_pointer_cast<runtime::MemoryLocalStore>(runtime::openLocalStore("Vardemont"));
    }
    bool logHas(const std::string& part) const { return capture->contains(part); }

    std::vector<std::shared_ptr<runtime::MemoryLocalStore>> stores;
    std::unique_ptr<runtime::DebugLog::Capture> capture;
};
