// Local notifications through the notification native extension, looked up when the module is
// first used; without it no notice is posted.
#pragma once

#include <memory>
#include <string>

#include "framework/extensions/ModuleSupport.h"

class HalcyardNotificationModule : public framework::ModuleInstance<HalcyardNotificationModule> {
    struct PrivateClass;
    friend class framework::ModuleInstance<HalcyardNotificationModule>;
    static std::unique_ptr<HalcyardNotificationModule> create();

public:
    explicit HalcyardNotificationModule(const PrivateClass&);

    bool available() const { return _bClasses; }
    // Posts a notice of a kind of HalcyardGameFrameworkAddonsEvents; false when it cannot.
    bool notify(const std::string& kind, const std::string& title, const std::string& body);

private:
    bool _bClasses = false;
};
