// The "cookie" object of a local store and its "key_" entries.
#include "save/Cookie.h"

#include <utility>

#include "runtime/DebugLog.h"

namespace {
// Keeps all entries in one record inside a local store and writes the store out after each put or
// remove. The constructor looks at the stored shape before anything is written, so a copy of an
// unexpected value is kept before putNoFlush replaces it. Reads and writes both reach the record
// through cookie(), which is null until there is one. Without a store, reads give null and writes
// do nothing.
const char* const kObject = "cookie";
std::string entry(const std::string& key) { return "key_" + key; }
}  // namespace

Cookie::Cookie(const std::string& name) : _name(name), _store(runtime::openLocalStore(name)) {
    // A "cookie" of another shape would be replaced whole by the next write: keep its copy first.
    const runtime::Value* v = _store ? std::as_const(*_store).data().find(kObject) : nullptr;
    if (v && !v->isRecord())
        keepStoredCopy(std::string("the stored \"cookie\" is ") + runtime::typeName(v->type()) + ", not a record");
}

void Cookie::keepStoredCopy(const std::string& reason) {
    runtime::debugLog("Cookie " + _name + ": " + reason + "; the stored copy is kept before it is replaced");
    if (_store) _store->keepCopy(reason);
}

runtime::Record* Cookie::cookie() {
    runtime::Value* v = _store ? _store->data().find(kObject) : nullptr;
    return v ? v->record() : nullptr;
}

const runtime::Record* Cookie::cookie() const {
    // The cast picks the const data(), because a const method still sees the pointed-to store as
    // non-const.
    const runtime::Value* v = _store ? static_cast<const runtime::LocalStore&>(*_store).data().find(kObject) : nullptr;
    return v ? v->record() : nullptr;
}

void Cookie::putNoFlush(const std::string& key, runtime::Value value) {
    if (!_store) return;
    runtime::Record* c = cookie();
    if (!c) {
        if (_store->data().has(kObject))
            runtime::debugLog("Cookie.put() " + _name + ": the stored \"cookie\" is not a record; starting a new one");
        _store->data().set(kObject, runtime::Record());
        // Looked up again, because the old pointer was null and set() has just put a new record in
        // the store.
        c = cookie();
    }
    c->set(entry(key), std::move(value));
}

void Cookie::put(const std::string& key, runtime::Value value) {
    putNoFlush(key, std::move(value));
    flushData();
}

bool Cookie::flushData() {
    if (!_store) return false;
    if (_store->flush()) return true;
    runtime::debugLog("Cookie.flushData() " + _name +
                  ": the store refused the write; the last good copy stays on disk, play goes on from memory");
    return false;
}

runtime::Value Cookie::get(const std::string& key) const {
    if (!isKeyExist(key)) return {};
    // isKeyExist has already shown that the record and the entry are there, so neither pointer is
    // null.
    return *cookie()->find(entry(key));
}

bool Cookie::isKeyExist(const std::string& key) const {
    const runtime::Record* c = cookie();
    if (!c) return false;
    const runtime::Value* v = c->find(entry(key));
    return v && !v->isNull();
}

void Cookie::remove(const std::string& key) {
    if (!isKeyExist(key)) return;
    cookie()->erase(entry(key));
    flushData();
}

void Cookie::clear() {
    if (_store) _store->clear();
    // Sent even when there is no store, so listeners still hear of the clear.
    cleared.dispatch();
}

std::size_t Cookie::getSize() const { return _store ? _store->size() : 0; }
