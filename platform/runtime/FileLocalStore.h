// The desktop store: one JSON file per store in a folder, written atomically (a temporary file
// in the same folder, synced, then renamed over the old one). A file that exists but cannot be
// read (damaged, too large, not a file, no permission) is moved aside under a timestamped name
// before anything replaces it, logged, and the store starts empty; when it cannot be moved,
// the store refuses every write of the run rather than write over it.
#pragma once

#include <memory>
#include <optional>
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
    void keepCopy(const std::string& reason) override;

    const std::string& path() const { return _path; }
    int writes() const { return _writes; }

    // The file name a store name gets: letters, digits, '.', '_' and '-' kept, the rest '_'.
    static std::string fileNameFor(const std::string& name);

private:
    FileLocalStore(std::string name, std::string path) : LocalStore(std::move(name)), _path(std::move(path)) {}
    void load();
    // Moves the unreadable file aside; on failure writes are refused.
    void moveAside(const std::string& problem);
    std::string asideName() const;

    std::string _path;
    std::size_t _bytes = 0;
    int _writes = 0;
    bool _copyKept = false;
    // Why writes are refused this run (the stored copy could not be kept aside); none: allowed.
    std::optional<std::string> _refusal;
};

// $XDG_DATA_HOME/vardemont, else ~/.local/share/vardemont; empty when neither is known.
std::string defaultStoreDirectory();
// Opens file stores in `directory`.
StoreOpener fileStoreOpener(const std::string& directory);

}  // namespace runtime
