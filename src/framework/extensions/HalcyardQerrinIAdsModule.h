// The stage banner (docked at the top or bottom of the screen) and the stage full-screen ad.
// Nothing in the game calls it. Without its extension each call logs and makes nothing.
#pragma once

#include <memory>
#include <string>

#include "framework/extensions/ModuleSupport.h"
#include "runtime/EventDispatcher.h"

namespace framework {
class StageAdBackend;
struct StageAdNotice;
}  // namespace framework

class HalcyardQerrinIAdsModule : public runtime::EventDispatcher,
      public framework::ModuleInstance<HalcyardQerrinIAdsModule> {
    struct PrivateClass;
    friend class framework::ModuleInstance<HalcyardQerrinIAdsModule>;
    static std::unique_ptr<HalcyardQerrinIAdsModule> create();

public:
    explicit HalcyardQerrinIAdsModule(const PrivateClass&);
    ~HalcyardQerrinIAdsModule() override;

    // Position 1 docks the banner at the top, any other above 0 at the bottom; 0 makes none.
    void iniBannerAd(int position);
    bool iniFullScreenAd();
    void hide();
    void show();
    // Attaches (true) or detaches the banner for a moment, only while it is wanted on screen.
    void tmpShow(bool on);
    bool wanted() const { return _bShow; }

private:
    bool lookUp();
    bool supported() const;
    void listen();
    void onNotice(const framework::StageAdNotice& notice);

    bool _bBegin = false;
    bool _bShow = true;
    bool _bBanner = false;
    std::shared_ptr<framework::StageAdBackend> _ads;
    framework::AnswerGate _answers;
};
