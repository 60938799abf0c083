// Local notifications through the notification extension, looked up when the module is first
// used (at the first notice); without it nothing is posted.
#pragma once

#include <memory>
#include <string>

#include "framework/extensions/ModuleSupport.h"

namespace framework {
class NotificationBackend;
struct NotificationNotice;
}  // namespace framework

class HalcyardNotificationModule : public framework::ModuleInstance<HalcyardNotificationModule> {
    struct PrivateClass;
    friend class framework::ModuleInstance<HalcyardNotificationModule>;
    static std::unique_ptr<HalcyardNotificationModule> create();

public:
    explicit HalcyardNotificationModule(const PrivateClass&);
    ~HalcyardNotificationModule();

    // Posts the notice of a kind ("notifications_new_games", "notifications_new_game_version")
    // with its count under the kind as its code, so a later one of the kind replaces it; other
    // kinds post nothing. Answers `number` whatever happened.
    unsigned sendNotification(const std::string& type, unsigned number);
    bool available() const { return _manager != nullptr; }

private:
    void onNotice(const framework::NotificationNotice& notice);

    std::shared_ptr<framework::NotificationBackend> _manager;
    framework::AnswerGate _answers;
};
