// The phone system's own banner and full-screen ads. Nothing in the game calls it; without its
// extension each call logs and reports "iads_failed".
#pragma once

#include <memory>
#include <string>

#include "framework/extensions/ModuleSupport.h"
#include "runtime/EventDispatcher.h"

namespace framework {
class IAdBackend;
struct IAdNotice;
}  // namespace framework

class HalcyardIAdsModule : public runtime::EventDispatcher,
      public framework::ModuleInstance<HalcyardIAdsModule> {
    struct PrivateClass;
    friend class framework::ModuleInstance<HalcyardIAdsModule>;
    static std::unique_ptr<HalcyardIAdsModule> create();

public:
    explicit HalcyardIAdsModule(const PrivateClass&);
    ~HalcyardIAdsModule() override;

    // Position 1 aligns the banner at the top, any other above 0 at the bottom; 0 makes none.
    void iniBannerAd(int position);
    // False where full-screen ads are not offered: a top banner is set up instead.
    bool iniFullScreenAd();
    void hideBanner();
    void showBanner();
    void destroyBannerAd();

private:
    bool lookUp();
    bool available() const;
    void failed();
    void onNotice(const framework::IAdNotice& notice);

    std::shared_ptr<framework::IAdBackend> _iAd;
    bool _bBegin = false;
    framework::AnswerGate _answers;
};
