// localStorage access through small page functions.
#include "backend/web/WebLocalStore.h"

#include <emscripten/emscripten.h>

#include <cstdlib>

#include "runtime/DebugLog.h"
#include "runtime/StoreJson.h"

namespace backend {

namespace {
// Answers a malloc'd copy of the item, or null; the caller frees it.
EM_JS(char*, vdStorageGet, (const char* key), {
    try {
        var v = window.localStorage.getItem(UTF8ToString(key));
        if (v === null) return 0;
        // lengthBytesUTF8 leaves the terminator out, hence the 1: "é" takes 2 bytes and needs 3.
        var n = lengthBytesUTF8(v) + 1;
        var p = _malloc(n);
        stringToUTF8(v, p, n);
        return p;
    } catch (e) {
        return 0;
    }
});
EM_JS(int, vdStorageSet, (const char* key, const char* value), {
    try {
        window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
        return 1;
    } catch (e) {
        return 0;  // storage full or disabled
    }
});
EM_JS(void, vdStorageRemove, (const char* key), {
    try {
        window.localStorage.removeItem(UTF8ToString(key));
    } catch (e) {
    }
});
// A double, since the milliseconds since 1970 do not fit a 32-bit int.
EM_JS(double, vdNowMs, (), { return Date.now(); });
}  // namespace

// A missing item gives an empty store, a readable one fills _data and _bytes, and a damaged one is
// copied aside and leaves the store empty.
std::shared_ptr<WebLocalStore> WebLocalStore::open(const std::string& name) {
    std::shared_ptr<WebLocalStore> s(new WebLocalStore(name));
    char* raw = vdStorageGet(s->key().c_str());
    if (!raw) return s;
    std::string text(raw);
    std::free(raw);
    std::string error;
    if (auto tree = runtime::decodeStore(text, error)) {
        s->_data = std::move(*tree);
        s->_bytes = text.size();
        return s;
    }
    // Removed only once the copy is stored; otherwise the damaged text would be lost.
    if (s->copyAside(text, "the stored " + name + " is damaged (" + error + ")")) vdStorageRemove(s->key().c_str());
    return s;
}

bool WebLocalStore::copyAside(const std::string& text, const std::string& problem) {
    std::string aside = key() + ".corrupt-" + std::to_string(static_cast<long long>(vdNowMs()));
    if (vdStorageSet(aside.c_str(), text.c_str())) {
        runtime::debugLog("WebLocalStore: " + problem + "; kept as " + aside);
        return true;
    }
    // No room for a copy: the text stays under its own name, and nothing writes over it.
    _refusal = problem + " and the browser had no room for a copy";
    runtime::debugLog("WebLocalStore: " + *_refusal + "; it stays under its own name and is not written this run");
    return false;
}

// Runs once per object, even if nothing was stored at the time. The original stays in place, where
// a later flush may replace it; when the copy fails, copyAside sets _refusal and flush stops
// writing.
void WebLocalStore::keepCopy(const std::string& reason) {
    if (_copyKept) return;
    _copyKept = true;
    char* raw = vdStorageGet(key().c_str());
    if (!raw) return;
    std::string text(raw);
    std::free(raw);
    copyAside(text, "the stored " + _name + " holds what the game does not expect (" + reason + ")");
}

bool WebLocalStore::flush() {
    if (_refusal) {
        runtime::debugLog("WebLocalStore.flush: " + _name + " is not written, since " + *_refusal);
        return false;
    }
    std::string text = runtime::encodeStore(_data);
    // Checked before the write, so an oversized tree leaves the stored text and _bytes unchanged.
    if (text.size() > runtime::kMaxStoreBytes) {
        runtime::debugLog("WebLocalStore.flush: " + _name + " would take more than a store may hold; the previous copy stays");
        return false;
    }
    if (!vdStorageSet(key().c_str(), text.c_str())) {
        runtime::debugLog("WebLocalStore.flush: the browser refused to store " + _name + "; the previous copy stays");
        return false;
    }
    // Updated only after the browser took the text, so unsaved changes in _data do not show in
    // size().
    _bytes = text.size();
    return true;
}

// Takes effect in localStorage at once, with no flush needed.
void WebLocalStore::clear() {
    _data = runtime::Record();
    vdStorageRemove(key().c_str());
    _bytes = 0;
}

runtime::StoreOpener webStoreOpener() {
    return [](const std::string& name) -> std::shared_ptr<runtime::LocalStore> { return WebLocalStore::open(name); };
}

}  // namespace backend
