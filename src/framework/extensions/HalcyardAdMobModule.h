// The ad network's medium-rectangle banner and full-screen ad. Without its extension the
// constructor stays silent and each request logs and answers false; on a device the extension
// does not support, requests answer false without a log line.
#pragma once

#include <memory>
#include <string>

#include "framework/extensions/ModuleSupport.h"
#include "runtime/EventDispatcher.h"

namespace framework {
class AdNetworkBackend;
struct AdNetworkAnswer;
}  // namespace framework

class HalcyardAdMobModule : public runtime::EventDispatcher,
      public framework::ModuleInstance<HalcyardAdMobModule> {
    struct PrivateClass;
    friend class framework::ModuleInstance<HalcyardAdMobModule>;
    static std::unique_ptr<HalcyardAdMobModule> create();

public:
    explicit HalcyardAdMobModule(const PrivateClass&);
    ~HalcyardAdMobModule() override;

    // "iads_loaded" and "iads_failed" carry the number of the banner request they answer (an
    // unsigned; 0 for a full-screen ad), so a listener can tell a late answer from the one it
    // waits for.
    bool iniBannerAd(const std::string& key, int position = 5, const std::string& size = "IAB_MRECT");
    bool iniFullScreenAd(const std::string& key);
    void hideBanner();
    // The number of the latest banner request; 0 before the first.
    unsigned banner() const { return _banner; }

private:
    void onAnswer(const framework::AdNetworkAnswer& answer);

    std::shared_ptr<framework::AdNetworkBackend> _admob;
    std::string _error;
    unsigned _banner = 0;
    framework::AnswerGate _answers;
};
