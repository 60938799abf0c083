// The desktop store: one JSON file per store in a folder, written atomically (a temporary file
// in the same folder, synced, then renamed over the old one). A file that does not parse is
// kept aside under a timestamped name, logged, and the store starts empty.
#pragma once

#include <memory>
#include <string>

#include "runtime/LocalStore.h"

namespace runtime {

class FileLocalStore : public LocalStore {
public:
    // Reads the store's file from `directory` (created when missing).
    static std::shared_ptr<FileLocalStore> open(const std::string& directory, const std::string& name);

    bool flush() override;
    std::size_t size() const override { return _bytes; }
    void clear() override;

    const std::string& path() const { return _path; }
    int writes() const { return _writes; }

    // The file name a store name gets: letters, digits, '.', '_' and '-' kept, the rest '_'.
    static std::string fileNameFor(const std::string& name);

private:
    FileLocalStore(std::string name, std::string path) : LocalStore(std::move(name)), _path(std::move(path)) {}
    void load();

    std::string _path;
    std::size_t _bytes = 0;
    int _writes = 0;
};

// $XDG_DATA_HOME/vardemont, else ~/.local/share/vardemont; empty when neither is known.
std::string defaultStoreDirectory();
// Opens file stores in `directory`.
StoreOpener fileStoreOpener(const std::string& directory);

}  // namespace runtime
