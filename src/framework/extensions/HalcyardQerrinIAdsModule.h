// The stage banner and full-screen ad; without their extension each call logs and does nothing.
#pragma once

#include <memory>
#include <string>

#include "framework/extensions/ModuleSupport.h"
#include "runtime/EventDispatcher.h"

class HalcyardQerrinIAdsModule : public runtime::EventDispatcher,
      public framework::ModuleInstance<HalcyardQerrinIAdsModule> {
    struct PrivateClass;
    friend class framework::ModuleInstance<HalcyardQerrinIAdsModule>;
    static std::unique_ptr<HalcyardQerrinIAdsModule> create();

public:
    explicit HalcyardQerrinIAdsModule(const PrivateClass&);

    void iniBannerAd(int position);
    bool iniFullScreenAd();
    void hide() { _bShow = false; }
    void show() { _bShow = true; }

private:
    bool lookUp();
    bool _bShow = true;
};
