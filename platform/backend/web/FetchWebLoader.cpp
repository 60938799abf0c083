// Emscripten fetch callbacks run on the page's thread between frames; results still wait for
// the next poll so no callback runs inside the call that started the load.
#include "backend/web/FetchWebLoader.h"

#include <emscripten/fetch.h>

#include <cstring>

namespace backend {

void FetchWebLoader::onEnded(emscripten_fetch_t* fetch) {
    auto* p = static_cast<Pending*>(fetch->userData);
    if (p && p->loader) p->loader->ended(*p, fetch);
}

void FetchWebLoader::onProgress(emscripten_fetch_t* fetch) {
    auto* p = static_cast<Pending*>(fetch->userData);
    if (!p) return;
    if (p->closing) return;
    if (fetch->totalBytes > p->maxBytes || fetch->dataOffset + fetch->numBytes > p->maxBytes) {
        p->tooLarge = true;
        p->closing = true;
        emscripten_fetch_close(fetch);  // calls onEnded at once, then frees the fetch
    }
}

FetchWebLoader::~FetchWebLoader() {
    auto pending = std::move(_pending);
    _pending.clear();
    for (auto& [id, p] : pending) {
        p->closing = true;
        p->loader = nullptr;
        if (p->fetch) {
            p->fetch->userData = nullptr;
            p->fetch->__attributes.onerror = nullptr;
            emscripten_fetch_close(p->fetch);
        }
    }
}

void FetchWebLoader::start(Id id, const std::string& url, const runtime::WebRequest& request) {
    auto p = std::make_unique<Pending>();
    p->loader = this;
    p->id = id;
    p->url = url;
    p->maxBytes = request.maxBytes;
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(request.totalSeconds * 1000);
    attr.onsuccess = onEnded;
    attr.onerror = onEnded;
    attr.onprogress = onProgress;
    attr.userData = p.get();
    Pending* raw = p.get();
    _pending[id] = std::move(p);
    raw->fetch = emscripten_fetch(&attr, url.c_str());
    if (!raw->fetch) {
        _pending.erase(id);
        finish(id, failure(url, "the browser could not start the load"));
    }
}

void FetchWebLoader::abandon(Id id) {
    auto it = _pending.find(id);
    if (it == _pending.end()) return;
    std::unique_ptr<Pending> p = std::move(it->second);
    _pending.erase(it);
    p->closing = true;
    p->loader = nullptr;
    if (p->fetch) {
        p->fetch->__attributes.onerror = nullptr;  // nobody is waiting for this one
        emscripten_fetch_close(p->fetch);
    }
}

void FetchWebLoader::ended(Pending& p, emscripten_fetch_t* fetch) {
    runtime::WebResponse response;
    response.url = p.url;
    response.status = fetch->status == static_cast<unsigned short>(-1) ? 0 : fetch->status;
    if (p.tooLarge) {
        response = failure(p.url, "larger than " + std::to_string(p.maxBytes) + " bytes", response.status);
    } else if (fetch->status >= 200 && fetch->status < 300) {
        if (fetch->numBytes > p.maxBytes) {
            response = failure(p.url, "larger than " + std::to_string(p.maxBytes) + " bytes", response.status);
        } else {
            response.ok = true;
            const auto* data = reinterpret_cast<const std::uint8_t*>(fetch->data);
            if (data) response.body.assign(data, data + fetch->numBytes);
        }
    } else if (fetch->status == 0) {
        response = failure(p.url, "the browser could not load it (network, timeout or cross-origin refusal)");
    } else {
        response = failure(p.url, "HTTP status " + std::to_string(fetch->status), response.status);
    }
    const Id id = p.id;
    const bool closing = p.closing;
    finish(id, std::move(response));
    _pending.erase(id);  // frees p
    if (!closing) emscripten_fetch_close(fetch);
}

}  // namespace backend
