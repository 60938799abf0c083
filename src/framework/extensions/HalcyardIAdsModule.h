// The iOS platform's own banner and full-screen ads; without their extension each call logs and
// reports "iads_failed".
#pragma once

#include <memory>
#include <string>

#include "framework/extensions/ModuleSupport.h"
#include "runtime/EventDispatcher.h"

class HalcyardIAdsModule : public runtime::EventDispatcher,
      public framework::ModuleInstance<HalcyardIAdsModule> {
    struct PrivateClass;
    friend class framework::ModuleInstance<HalcyardIAdsModule>;
    static std::unique_ptr<HalcyardIAdsModule> create();

public:
    explicit HalcyardIAdsModule(const PrivateClass&);

    void iniBannerAd(int position);
    bool iniFullScreenAd();
    void hideBanner() {}
    void showBanner() {}
    void destroyBannerAd() {}

private:
    bool lookUp();
};
