// Loads over the web, the same on every backend: the work runs elsewhere (a worker thread,
// the browser) and each result comes back on the game thread at a later poll(), exactly once,
// unless the load was cancelled first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/CompletionQueue.h"
#include "runtime/ServiceLog.h"

namespace runtime {

struct WebRequest {
    std::size_t maxBytes = 4 * 1024 * 1024;  // a longer body fails the load
    double connectSeconds = 5;
    double totalSeconds = 15;                // the whole load, redirects included
    int maxRedirects = 3;
};

struct WebResponse {
    bool ok = false;               // a 2xx answer within the limits
    long status = 0;               // the last HTTP status, 0 when none came
    std::vector<std::uint8_t> body;  // empty unless ok
    std::string error;             // why it failed
    std::string url;               // the address finally answered (after redirects)
    std::string text() const { return std::string(body.begin(), body.end()); }
};

class WebLoader {
public:
    using Id = std::uint64_t;
    using Callback = std::function<void(WebResponse& response)>;

    virtual ~WebLoader() = default;
    WebLoader(const WebLoader&) = delete;
    WebLoader& operator=(const WebLoader&) = delete;

    // Starts a load. An address the rules refuse (see WebAddress) fails without touching the
    // network; its callback, like every other, runs at a later poll(). Each failure writes
    // one log line when it is delivered.
    Id load(const std::string& url, Callback callback, WebRequest request = {});
    // Stops a pending load; its callback never runs. Unknown or finished ids are ignored.
    void cancel(Id id);
    // Game thread, once a frame: runs the callbacks of the loads that have ended.
    void poll();
    // Loads started and not yet delivered or cancelled.
    std::size_t pending() const { return _callbacks.size(); }
    // Tests only: certificates are checked against the authorities in this PEM file instead of
    // the system's, so a test's own loopback HTTPS server can be trusted. Checks stay on.
    void setTestAuthorities(std::string pemFile) { _testAuthorities = std::move(pemFile); }
    const std::string& testAuthorities() const { return _testAuthorities; }

protected:
    explicit WebLoader(ServiceLog log) : _log(std::move(log)) {}
    // Backends: begin the transfer; call finish() once from any thread when it ends.
    virtual void start(Id id, const std::string& url, const WebRequest& request) = 0;
    // Backends: abandon the transfer; finish() may still come and is then dropped.
    virtual void abandon(Id id) = 0;
    // Safe from any thread.
    void finish(Id id, WebResponse response);
    void log(const std::string& line) const { writeServiceLog(_log, line); }
    static WebResponse failure(std::string url, std::string error, long status = 0);

private:
    ServiceLog _log;
    CompletionQueue _queue;
    std::map<Id, Callback> _callbacks;
    Id _next = 1;
    std::string _testAuthorities;
};

}  // namespace runtime
