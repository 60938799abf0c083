// Bookkeeping shared by every web backend: address rules, delivery on the game thread, cancel.
#include "runtime/web/WebLoader.h"

#include "runtime/web/WebAddress.h"

namespace runtime {

// Gives each load an id whose entry in _callbacks marks it as pending. load() adds the entry, and
// cancel() or the delivery posted by finish() erases it, whichever comes first. Refused addresses
// take the same queued route as backend results, so callbacks run from poll(), not inside load().
WebResponse WebLoader::failure(std::string url, std::string error, long status) {
    WebResponse r;
    r.url = std::move(url);
    r.error = std::move(error);
    r.status = status;
    return r;
}

WebLoader::Id WebLoader::load(const std::string& url, Callback callback, WebRequest request) {
    const Id id = _next++;
    _callbacks[id] = std::move(callback);
    std::string error;
    if (!WebAddress::allowedForLoad(url, error)) {
        finish(id, failure(url, "refused: " + error));
        return id;
    }
    start(id, url, request);
    return id;
}

void WebLoader::cancel(Id id) {
    if (_callbacks.erase(id)) abandon(id);
}

void WebLoader::finish(Id id, WebResponse response) {
    auto shared = std::make_shared<WebResponse>(std::move(response));
    _queue.post([this, id, shared] {
        auto it = _callbacks.find(id);
        if (it == _callbacks.end()) return;  // cancelled
        // Moved out and erased before the call, so pending() no longer counts this load and the
        // callback may start or cancel others.
        Callback callback = std::move(it->second);
        _callbacks.erase(it);
        if (!shared->ok) log("WebLoader: " + WebAddress::printable(shared->url) + " failed: " + shared->error);
        if (callback) callback(*shared);
    });
}

void WebLoader::poll() { _queue.drain(); }

}  // namespace runtime
