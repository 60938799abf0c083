// The more-games catalogue: kept in the framework store under "games", refreshed from the asset
#include "framework/extensions/HalcyardMoreGamesModule.h"

#include "framework/HalcyardGameFrameworkAddons.h"
#include "framework/HalcyardGameFrameworkAddonsEvents.h"
#include "framework/HalcyardTraceModule.h"
#include "framework/extensions/HalcyardNotificationModule.h"

struct HalcyardMoreGamesModule::PrivateClass {};

std::unique_ptr<HalcyardMoreGamesModule> HalcyardMoreGamesModule::create() { return std::make_unique<HalcyardMoreGamesModule>(PrivateClass{}); }

HalcyardMoreGamesModule::HalcyardMoreGamesModule(const PrivateClass&) {}

void HalcyardMoreGamesModule::ini() {
    auto& facade = HalcyardGameFrameworkAddons::instance();
    const runtime::Value* stored = facade.getLocalStore("games");
    if (stored && stored->map()) _games = *stored->map();
    else _bFirstRun = true;
    update();
}

void HalcyardMoreGamesModule::update() {
    auto& facade = HalcyardGameFrameworkAddons::instance();
    double now = facade.host().milliseconds();
    if (_bLoading || now - _lastLoaded <= 1000) return;
    _bLoading = true;
    _bInitialized = false;
    facade.asynLoadXML(facade.more_games_url(), [](HalcyardGameFrameworkAddons::XmlPtr xml) {
        if (!framework::ModuleInstance<HalcyardMoreGamesModule>::exists()) return;
        auto& self = HalcyardMoreGamesModule::instance();
        auto& facade = HalcyardGameFrameworkAddons::instance();
        if (!xml) traceSystem("Error loading ", facade.more_games_url());
        self._bLoading = false;
        self._lastLoaded = facade.host().milliseconds();
        self._bInitialized = true;
        facade.setLocalStore("games", self._games);
        self.dispatchEventWith(HalcyardGameFrameworkAddonsEvents::MODULE_MOREGAMES_INITIALIZED);
    });
}

void HalcyardMoreGamesModule::natificate() {
    // Notices go through the notification module; without its extension none is posted.
    if (!HalcyardGameFrameworkAddons::instance().notifications().available()) return;
}
