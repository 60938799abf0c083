// Desktop notifications through the freedesktop notification service on the session bus.
// libdbus is loaded at run time, so a machine without it (or without a session bus) simply has
// no notifier. One notice per tag: a later one replaces the earlier one on the screen.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "runtime/DesktopNotifier.h"
#include "runtime/ServiceLog.h"

namespace backend {

class DbusNotifier : public runtime::DesktopNotifier {
public:
    // Connected to the session bus, or none with the reason in the log: no libdbus on this
    // machine, no session bus, or a bus that refuses the connection.
    static std::shared_ptr<DbusNotifier> connect(runtime::ServiceLog log = {});
    ~DbusNotifier() override;
    DbusNotifier(const DbusNotifier&) = delete;
    DbusNotifier& operator=(const DbusNotifier&) = delete;

    void post(const Notice& notice) override;
    void poll() override;

    struct Api;  // the functions of libdbus

private:
    DbusNotifier(const Api& api, void* connection, runtime::ServiceLog log);
    void send(const Notice& notice);
    void onSignal(void* message);
    void log(const std::string& line) const { runtime::writeServiceLog(_log, line); }
    static unsigned handleMessage(void* connection, void* message, void* self);

    const Api& _api;
    void* _connection;
    runtime::ServiceLog _log;
    std::map<std::string, unsigned> _ids;       // tag -> the service's id of its notice
    std::map<std::string, void*> _pending;      // tag -> the call waiting for its id
    std::map<std::string, Notice> _queued;      // tag -> the notice that waits for that call
};

}  // namespace backend
