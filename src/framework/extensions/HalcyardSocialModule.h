// The share sheet through the social native extension; without it nothing is shared.
#pragma once

#include <memory>
#include <string>

#include "framework/extensions/ModuleSupport.h"
#include "runtime/EventDispatcher.h"

class HalcyardSocialModule : public runtime::EventDispatcher,
      public framework::ModuleInstance<HalcyardSocialModule> {
    struct PrivateClass;
    friend class framework::ModuleInstance<HalcyardSocialModule>;
    static std::unique_ptr<HalcyardSocialModule> create();

public:
    explicit HalcyardSocialModule(const PrivateClass&);

    void ini();
    bool isSupported() const { return false; }
    bool sendFacebookMessage(const std::string& message, const std::string& url = "");
    bool sendTwitterMessage(const std::string& message, const std::string& url = "");
    bool sendWieboMessage(const std::string& message, const std::string& url = "");

private:
    bool _bClasses = false;
};
