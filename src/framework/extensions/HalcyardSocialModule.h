// The share sheet through the social service: one sheet per service (Facebook, Twitter, Sina
// Weibo), kept from its send to the next. Without the service nothing is shared.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "framework/extensions/ModuleSupport.h"
#include "framework/host/PictureOps.h"
#include "runtime/EventDispatcher.h"

namespace framework {
class SocialBackend;
class ShareSheet;
enum class ShareService;
}  // namespace framework

class HalcyardSocialModule : public runtime::EventDispatcher,
                             public framework::ModuleInstance<HalcyardSocialModule> {
    struct PrivateClass;
    friend class framework::ModuleInstance<HalcyardSocialModule>;
    static std::unique_ptr<HalcyardSocialModule> create();

public:
    using Text = std::optional<std::string>;

    explicit HalcyardSocialModule(const PrivateClass&);
    ~HalcyardSocialModule() override;

    void ini();
    bool isSupported() const;
    // Each opens its service's sheet; true when the sheet took the message (false without one).
    bool sendFacebookMessage(const Text& message, const Text& url = std::nullopt,
                             const framework::PicturePtr& image = nullptr);
    bool sendTwitterMessage(const Text& message, const Text& url = std::nullopt,
                            const framework::PicturePtr& image = nullptr);
    bool sendWieboMessage(const Text& message, const Text& url = std::nullopt,
                          const framework::PicturePtr& image = nullptr);

private:
    bool send(framework::ShareService service, const Text& message, const Text& url, const framework::PicturePtr& image);
    void clearSheets();

    std::shared_ptr<framework::SocialBackend> _extension;
    std::map<framework::ShareService, std::shared_ptr<framework::ShareSheet>> _sheets;
    framework::AnswerGate _answers;
};
