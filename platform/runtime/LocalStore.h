// Named local stores: a value tree per store that comes back unchanged in a later run.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Value.h"

namespace runtime {

class LocalStore {
public:
    virtual ~LocalStore() = default;

    const std::string& name() const { return _name; }
    // The store's root. Changes stay in memory until flush().
    Record& data() { return _data; }
    const Record& data() const { return _data; }

    // Writes the whole tree out. False when the backend refused the write; the previous good
    // copy on disk is then still there.
    [[nodiscard]] virtual bool flush() = 0;
    // Bytes the stored form takes (0 for a store never written).
    virtual std::size_t size() const = 0;
    // Empties the tree and the stored copy.
    virtual void clear() = 0;
    // The game found a shape it does not expect in the stored tree and is about to replace it:
    // the stored copy is kept aside first (once a run; logged with `reason`). When no copy can
    // be made, later writes are refused so that the stored copy is never written over.
    virtual void keepCopy(const std::string& reason) = 0;

protected:
    explicit LocalStore(std::string name) : _name(std::move(name)) {}
    std::string _name;
    Record _data;
};

// Keeps its stored form in memory and counts writes; for tests and the headless backend.
class MemoryLocalStore : public LocalStore {
public:
    explicit MemoryLocalStore(std::string name) : LocalStore(std::move(name)) {}
    bool flush() override;
    std::size_t size() const override { return _stored ? _bytes : 0; }
    void clear() override;
    void keepCopy(const std::string& reason) override;

    int writes() const { return _writes; }
    // The copies keepCopy kept, oldest first.
    const std::vector<Record>& copies() const { return _copies; }
    // Makes the next flushes fail, as a full disk would.
    void setRefuseWrites(bool refuse) { _refuse = refuse; }
    const Record& stored() const { return _storedData; }

private:
    Record _storedData;
    std::vector<Record> _copies;
    bool _stored = false;
    std::size_t _bytes = 0;
    int _writes = 0;
    bool _refuse = false;
};

// Opens (or creates) the store of that name through the running backend. The same name gives
// the same object for the whole run.
std::shared_ptr<LocalStore> openLocalStore(const std::string& name);

using StoreOpener = std::function<std::shared_ptr<LocalStore>(const std::string& name)>;
// Replaces how stores are opened (the backend sets it; tests set memory stores).
void setStoreOpener(StoreOpener opener);

}  // namespace runtime
