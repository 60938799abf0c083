// emscripten_fetch loads of files beside the page.
#include "backend/web/WebFileSource.h"

#include <emscripten/fetch.h>

#include <cstring>
#include <memory>

namespace backend {

namespace {
// Fetches a file by URL and queues its bytes, or none for a failure. read allocates a Pending that
// travels as the fetch's user data, and finish, run on success and error alike, takes it back and
// frees it.
struct Pending {
    runtime::CompletionQueue* queue;
    runtime::FileSource::Done done;
};

void finish(emscripten_fetch_t* fetch, bool ok) {
    std::unique_ptr<Pending> p(static_cast<Pending*>(fetch->userData));
    std::optional<std::string> bytes;
    if (ok && fetch->status == 200) bytes = std::string(fetch->data, static_cast<std::size_t>(fetch->numBytes));
    // Closing frees fetch->data, so the bytes are copied out before it.
    emscripten_fetch_close(fetch);
    auto done = std::move(p->done);
    p->queue->post([done, bytes = std::move(bytes)]() mutable { done(std::move(bytes)); });
}
}  // namespace

void WebFileSource::read(const std::string& path, runtime::CompletionQueue& queue, Done done) {
    std::string url = path;
    // With root "assets", "a/b.txt" becomes "assets/a/b.txt"; "/b.txt" and full addresses stay as
    // they are.
    if (url.find("://") == std::string::npos && !url.empty() && url[0] != '/') url = _root + "/" + url;
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.userData = new Pending{&queue, std::move(done)};
    attr.onsuccess = [](emscripten_fetch_t* f) { finish(f, true); };
    attr.onerror = [](emscripten_fetch_t* f) { finish(f, false); };
    emscripten_fetch(&attr, url.c_str());
}

}  // namespace backend
