// The one game environment of the tests: the game back at its start through the one reset
// (GameState::resetAll), memory stores kept by name as a device keeps them, no embedded-file
// overrides, and the debug lines captured (and kept off the console). Every fixture of the
// game's layers stands on it; `GameTest` is the fixture that only needs it.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/DebugLog.h"
#include "runtime/Embedded.h"
#include "runtime/LocalStore.h"
#include "util/GameState.h"

namespace testing_support {

class GameEnv {
public:
    GameEnv() { begin(); }
    ~GameEnv() { end(); }
    GameEnv(const GameEnv&) = delete;
    GameEnv& operator=(const GameEnv&) = delete;

    // The game at its start again, as a new launch finds it; the stores stay, as a device's do.
    static void reset() { GameState::resetAll(); }

    // The memory store of that name, made on first use.
    const std::shared_ptr<runtime::MemoryLocalStore>& store(const std::string& name) {
        auto& s = _stores[name];
        if (!s) s = std::make_shared<runtime::MemoryLocalStore>(name);
        return s;
    }
    const std::map<std::string, std::shared_ptr<runtime::MemoryLocalStore>>& stores() const { return _stores; }
    // Routes the runtime's store opening to these stores (again: an application made since
    // may have set its own).
    void useStores() {
        runtime::setStoreOpener([this](const std::string& name) { return store(name); });
    }

    std::vector<std::string> lines() const { return _capture->lines(); }
    bool logged(const std::string& part) const { return _capture->contains(part); }
    int loggedCount(const std::string& part) const {
        int n = 0;
        for (const auto& line : _capture->lines()) n += line.find(part) != std::string::npos;
        return n;
    }
    void clearLog() { _capture->clear(); }

private:
    void begin() {
        reset();
        runtime::clearEmbeddedOverrides();
        runtime::DebugLog::setQuiet(true);
        _capture = std::make_unique<runtime::DebugLog::Capture>();
        useStores();
    }
    void end() {
        reset();
        runtime::setStoreOpener({});
        runtime::clearEmbeddedOverrides();
        _capture.reset();
        runtime::DebugLog::setQuiet(false);
    }

    std::map<std::string, std::shared_ptr<runtime::MemoryLocalStore>> _stores;
    std::unique_ptr<runtime::DebugLog::Capture> _capture;
};

// A fixture on the game environment; fixtures that override SetUp and TearDown call these
// first and last (an application the fixture owns goes after the reset, since the game's
// singletons hold it).
class GameTest : public ::testing::Test {
protected:
    void SetUp() override { env.emplace(); }
    void TearDown() override { env.reset(); }

    std::optional<GameEnv> env;
};

}  // namespace testing_support
