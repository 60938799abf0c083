// Emscripten fetch callbacks run on the page's thread between frames; results still wait for
// the next poll so no callback runs inside the call that started the load.
#include "backend/web/FetchWebLoader.h"

#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>

#include <cstring>

namespace backend {

namespace {

// Stops a transfer for good. Closing a fetch alone would leave its request running and
// writing into freed memory, so its handlers go first.
EM_JS(void, vdAbortXhr, (unsigned id), {
    var x = (typeof Fetch !== 'undefined' && Fetch.xhrs) ? Fetch.xhrs[id - 1] : null;
    if (!x) return;
    x.onload = x.onerror = x.ontimeout = x.onprogress = x.onreadystatechange = null;
    x.abort();
});

// Ends a fetch whose result nobody wants any more. Its request has started (REPLACE skips
// the cache lookup that would delay it), so the handle is that of its XHR.
void dropNow(emscripten_fetch_t* fetch) {
    vdAbortXhr(fetch->id);
    fetch->__attributes.onerror = nullptr;
    emscripten_fetch_close(fetch);
}

}  // namespace

void FetchWebLoader::onEnded(emscripten_fetch_t* fetch) {
    auto* p = static_cast<Pending*>(fetch->userData);
    if (p && p->loader) p->loader->ended(*p, fetch);
}

void FetchWebLoader::onProgress(emscripten_fetch_t* fetch) {
    auto* p = static_cast<Pending*>(fetch->userData);
    if (!p || !p->loader) return;
    if (fetch->totalBytes > p->maxBytes || fetch->dataOffset + fetch->numBytes > p->maxBytes) {
        FetchWebLoader* loader = p->loader;
        const Id id = p->id;
        const std::string url = p->url;
        const std::size_t cap = p->maxBytes;
        dropNow(fetch);
        loader->_pending.erase(id);
        loader->finish(id, failure(url, "larger than " + std::to_string(cap) + " bytes"));
    }
}

FetchWebLoader::~FetchWebLoader() {
    for (auto& [id, p] : _pending) {
        p->loader = nullptr;
        dropNow(p->fetch);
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
    // REPLACE: straight to the network, no lookup in the page's IndexedDB cache first.
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_REPLACE;
    attr.timeoutMSecs = static_cast<unsigned long>(request.totalSeconds * 1000);
    attr.onsuccess = onEnded;
    attr.onerror = onEnded;
    attr.onprogress = onProgress;
    attr.userData = p.get();
    _pending[id] = std::move(p);
    emscripten_fetch_t* fetch = emscripten_fetch(&attr, url.c_str());
    auto it = _pending.find(id);
    if (it == _pending.end()) return;  // it ended already, inside emscripten_fetch
    if (!fetch) {
        _pending.erase(it);
        finish(id, failure(url, "the browser could not start the load"));
        return;
    }
    it->second->fetch = fetch;
}

void FetchWebLoader::abandon(Id id) {
    auto it = _pending.find(id);
    if (it == _pending.end()) return;
    it->second->loader = nullptr;
    dropNow(it->second->fetch);
    _pending.erase(it);
}

void FetchWebLoader::ended(Pending& p, emscripten_fetch_t* fetch) {
    runtime::WebResponse response;
    response.url = p.url;
    response.status = fetch->status == static_cast<unsigned short>(-1) ? 0 : fetch->status;
    if (fetch->status >= 200 && fetch->status < 300) {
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
    finish(id, std::move(response));
    _pending.erase(id);  // frees p
    emscripten_fetch_close(fetch);
}

}  // namespace backend
