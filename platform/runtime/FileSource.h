// Where the loaders read files: the installation's assets folder, an in-memory set (tests),
// or the page's folder in a browser. Reads answer through the completion queue, never inside
// the call that asked.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "runtime/CompletionQueue.h"

namespace runtime {

class FileSource {
public:
    using Done = std::function<void(std::optional<std::string> bytes)>;
    virtual ~FileSource() = default;
    // `done` runs once, at a later completion step, with the bytes or none.
    virtual void read(const std::string& path, CompletionQueue& queue, Done done) = 0;
};

// Files below a folder; absolute paths are taken as they are.
class DirectoryFileSource : public FileSource {
public:
    explicit DirectoryFileSource(std::string root) : _root(std::move(root)) {}
    void read(const std::string& path, CompletionQueue& queue, Done done) override;
    std::string resolve(const std::string& path) const;
    const std::string& root() const { return _root; }
    // The whole file now, or none.
    static std::optional<std::string> readFile(const std::string& path);

private:
    std::string _root;
};

// Files held in memory, by path.
class MemoryFileSource : public FileSource {
public:
    void add(const std::string& path, std::string bytes) { _files[path] = std::move(bytes); }
    void remove(const std::string& path) { _files.erase(path); }
    void read(const std::string& path, CompletionQueue& queue, Done done) override;

private:
    std::map<std::string, std::string> _files;
};

}  // namespace runtime
