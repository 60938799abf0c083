// Web loads for tests and headless runs: answers come from a script, never from the network,
// and are delivered at a later poll() like real ones.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "runtime/web/WebLoader.h"

namespace backend {

class ScriptedWebLoader : public runtime::WebLoader {
public:
    explicit ScriptedWebLoader(runtime::ServiceLog log = {}) : WebLoader(std::move(log)) {}

    // The answer for an exact address: a 200 with this body.
    void respond(const std::string& url, std::string body);
    // Any answer for an exact address (status, failure, ...).
    void respond(const std::string& url, runtime::WebResponse response);
    // Asked for addresses with no exact answer; none means the load fails.
    void setFallback(std::function<std::optional<runtime::WebResponse>(const std::string& url)> fallback);
    // Holds answers back until release(): for tests of what happens while a load is pending.
    void hold(bool holding);
    void release();

    // Every address that reached the (scripted) network, in order; refused ones never do.
    const std::vector<std::string>& requested() const { return _requested; }

protected:
    void start(Id id, const std::string& url, const runtime::WebRequest& request) override;
    void abandon(Id id) override;

private:
    std::map<std::string, runtime::WebResponse> _answers;
    std::function<std::optional<runtime::WebResponse>(const std::string&)> _fallback;
    std::vector<std::string> _requested;
    bool _holding = false;
    std::vector<std::pair<Id, runtime::WebResponse>> _held;
};

}  // namespace backend
