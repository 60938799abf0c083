// The ad network's medium-rectangle banner and full-screen ad; without its extension every
// request answers false.
#pragma once

#include <memory>
#include <string>

#include "framework/extensions/ModuleSupport.h"
#include "runtime/EventDispatcher.h"

class HalcyardAdMobModule : public runtime::EventDispatcher,
      public framework::ModuleInstance<HalcyardAdMobModule> {
    struct PrivateClass;
    friend class framework::ModuleInstance<HalcyardAdMobModule>;
    static std::unique_ptr<HalcyardAdMobModule> create();

public:
    explicit HalcyardAdMobModule(const PrivateClass&);

    bool iniBannerAd(const std::string& key, int position = 5, const std::string& size = "IAB_MRECT");
    bool iniFullScreenAd(const std::string& key);
    void hideBanner();

private:
    bool _bClasses = false;
};
