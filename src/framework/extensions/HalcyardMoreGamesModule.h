// The more-games catalogue: kept in the framework store under "games", refreshed from the asset
// host, and the notices of new games it asks the notification module for.
#pragma once

#include <memory>
#include <string>

#include "runtime/Value.h"

#include "framework/extensions/ModuleSupport.h"
#include "runtime/EventDispatcher.h"

class HalcyardMoreGamesModule : public runtime::EventDispatcher,
      public framework::ModuleInstance<HalcyardMoreGamesModule> {
    struct PrivateClass;
    friend class framework::ModuleInstance<HalcyardMoreGamesModule>;
    static std::unique_ptr<HalcyardMoreGamesModule> create();

public:
    explicit HalcyardMoreGamesModule(const PrivateClass&);

    void ini();
    void update();
    void natificate();
    bool loading() const { return _bLoading; }
    bool initialized() const { return _bInitialized; }

private:
    bool _bLoading = false;
    bool _bInitialized = false;
    bool _bFirstRun = false;
    double _lastLoaded = -1e18;
    runtime::Map _games;
};
