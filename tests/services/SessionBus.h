// A private session bus for the notification tests (dbus-daemon started by the test and ended
// with it) and a small notification service on it that records each Notify call and answers
// with an id, as the desktop's notification service does.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

namespace testing_support {

class SessionBus {
public:
    // False (with the reason) where dbus-daemon cannot be started.
    bool start(std::string& error);
    ~SessionBus();
    const std::string& address() const { return _address; }

private:
    pid_t _pid = -1;
    std::string _address;
};

class RecordingNotifications {
public:
    struct Call {
        unsigned replaces = 0, id = 0;
        std::string app, summary, body;
        std::vector<std::string> actions, hints;
        int expires = 0;
    };
    // Owns the service's name on the bus at `address`; false when it cannot.
    bool start(const std::string& address, std::string& error);
    ~RecordingNotifications();
    std::vector<Call> calls() const;
    // Sends ActionInvoked for the notice `id`, as a click on it does.
    void click(unsigned id);

private:
    void run();
    std::atomic<bool> _stop{false};
    void* _connection = nullptr;
    mutable std::mutex _mutex;
    std::vector<Call> _calls;
    std::vector<unsigned> _clicks;
    unsigned _next = 0;
    std::thread _thread;
};

}  // namespace testing_support
