// Store opening through the backend's opener; memory stores until a backend sets one.
#include "runtime/LocalStore.h"

#include <map>

#include "runtime/DebugLog.h"

namespace runtime {

namespace {
// Hands out one store object per name and keeps it for later requests, using the backend's opener
// where there is one and a memory store otherwise. The memory store holds a working tree and a
// stored tree; flush copies the first over the second and estimates its size.
struct StoreRegistry {
    StoreOpener opener;
    std::map<std::string, std::shared_ptr<LocalStore>> open;
};
StoreRegistry& registry() {
    // Built on first use, so a store can be opened even while other statics are being initialised.
    static StoreRegistry r;
    return r;
}
// Declared ahead because records and values measure each other recursively.
std::size_t roughSize(const Value& v);
// An estimate, not a written length: one field "a" holding the text "bc" counts 2 + (1 + 3) + (2 +
// 2) = 10.
std::size_t roughSize(const Record& r) {
    std::size_t n = 2;
    for (auto& [k, v] : r.fields()) n += k.size() + 3 + roughSize(v);
    return n;
}
std::size_t roughSize(const Value& v) {
    if (auto* t = v.text()) return t->size() + 2;
    if (auto* l = v.list()) {
        std::size_t n = 2;
        for (auto& e : *l) n += roughSize(e) + 1;
        return n;
    }
    if (auto* m = v.map()) {
        std::size_t n = 2;
        for (auto& [k, e] : *m) n += k.size() + 3 + roughSize(e);
        return n;
    }
    if (auto* r = v.record()) return roughSize(*r);
    return 8;
}
}  // namespace

bool MemoryLocalStore::flush() {
    // Refused attempts count as writes too, but leave the stored tree as it was.
    ++_writes;
    if (_refuse) return false;
    _storedData = _data;
    _stored = true;
    _bytes = roughSize(_storedData);
    return true;
}

void MemoryLocalStore::keepCopy(const std::string& reason) {
    if (!_copies.empty()) return;
    // Before the first successful flush there is no stored tree, so the working one is copied.
    _copies.push_back(_stored ? _storedData : _data);
    debugLog("MemoryLocalStore.keepCopy: " + _name + ": " + reason + "; a copy is kept");
}

// Kept copies, the write count and the refusal setting survive this.
void MemoryLocalStore::clear() {
    _data = Record();
    _storedData = Record();
    _stored = false;
    _bytes = 0;
}

std::shared_ptr<LocalStore> openLocalStore(const std::string& name) {
    auto& r = registry();
    if (auto it = r.open.find(name); it != r.open.end()) return it->second;
    std::shared_ptr<LocalStore> store = r.opener ? r.opener(name) : nullptr;
    // Also covers an opener that answers null, so callers always get a store.
    if (!store) store = std::make_shared<MemoryLocalStore>(name);
    r.open[name] = store;
    return store;
}

void setStoreOpener(StoreOpener opener) {
    auto& r = registry();
    r.opener = std::move(opener);
    // Holders of an already opened store keep the old object, while the next open of that name
    // makes a new one; set the opener before opening stores.
    r.open.clear();
}

}  // namespace runtime
