// Key-value wrapper over one named local store: every entry is a field "key_" + key of the
// store's one object "cookie", and every change is written out at once.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "runtime/LocalStore.h"
#include "runtime/Value.h"
#include "signal/Signal.h"

class Cookie {
public:
    explicit Cookie(const std::string& name = "tempCookie");

    // Stores `value` under the key and writes the store out. A refused write is logged; the
    // value stays in memory and the previous good copy stays on disk.
    void put(const std::string& key, runtime::Value value);
    void putNoFlush(const std::string& key, runtime::Value value);
    // Writes the store out; false (logged) when the platform refused the write.
    bool flushData();
    // The stored value, or null.
    runtime::Value get(const std::string& key) const;
    // True when the entry holds a value other than null.
    bool isKeyExist(const std::string& key) const;
    // Deletes an existing entry and writes the store out; does nothing for a missing key.
    void remove(const std::string& key);
    // Empties the whole store, then sends `cleared` (the save store's clearing also resets the
    // achievements kit's entries: ach::followStore).
    void clear();
    signals::Signal<> cleared;

    const std::string& getName() const { return _name; }
    std::size_t getSize() const;
    bool isExist() const { return getSize() != 0; }

    // Something stored has a shape the game does not expect and the next write replaces it:
    // the store keeps a copy aside first (once a run), and the log says why.
    void keepStoredCopy(const std::string& reason);

private:
    runtime::Record* cookie();
    const runtime::Record* cookie() const;

    std::string _name;
    std::shared_ptr<runtime::LocalStore> _store;
};
