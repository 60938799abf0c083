// Scripted answers, applied with the same size cap as the real loaders.
#include "backend/headless/ScriptedWebLoader.h"

namespace backend {

// Serves requests from a table of prepared answers, then from the fallback, and otherwise as a
// failure. An answer goes out at once through finish(), or waits in _held while holding is on,
// until it is released or abandoned.
void ScriptedWebLoader::respond(const std::string& url, std::string body) {
    runtime::WebResponse r;
    r.ok = true;
    r.status = 200;
    r.url = url;
    r.body.assign(body.begin(), body.end());
    _answers[url] = std::move(r);
}

void ScriptedWebLoader::respond(const std::string& url, runtime::WebResponse response) {
    if (response.url.empty()) response.url = url;
    _answers[url] = std::move(response);
}

void ScriptedWebLoader::setFallback(std::function<std::optional<runtime::WebResponse>(const std::string&)> fallback) {
    _fallback = std::move(fallback);
}

void ScriptedWebLoader::hold(bool holding) {
    // The flag changes before the release, so a request started while answers go out is no longer
    // held.
    _holding = holding;
    if (!holding) release();
}

void ScriptedWebLoader::release() {
    // The list is taken out first, so a request held during finish() joins the emptied _held and
    // not the list being walked.
    auto held = std::move(_held);
    _held.clear();
    for (auto& [id, response] : held) finish(id, std::move(response));
}

void ScriptedWebLoader::start(Id id, const std::string& url, const runtime::WebRequest& request) {
    _requested.push_back(url);
    std::optional<runtime::WebResponse> answer;
    if (auto it = _answers.find(url); it != _answers.end()) answer = it->second;
    else if (_fallback) answer = _fallback(url);
    runtime::WebResponse response = answer ? *answer : failure(url, "no scripted answer");
    // A body of exactly maxBytes passes; one byte more becomes a failure that keeps the original
    // status.
    if (response.ok && response.body.size() > request.maxBytes)
        response = failure(url, "larger than " + std::to_string(request.maxBytes) + " bytes", response.status);
    if (_holding) _held.emplace_back(id, std::move(response));
    else finish(id, std::move(response));
}

void ScriptedWebLoader::abandon(Id id) {
    for (auto it = _held.begin(); it != _held.end(); ++it)
        if (it->first == id) {
            _held.erase(it);
            return;
        }
}

}  // namespace backend
