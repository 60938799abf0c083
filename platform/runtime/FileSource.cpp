// Folder and in-memory file sources.
#include "runtime/FileSource.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace runtime {

std::optional<std::string> DirectoryFileSource::readFile(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;  // a folder reads as nothing
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    // Atlas pages are megabytes: read into one buffer of the file's size rather than through a
    // growing stream and a copy of it.
    const auto size = std::filesystem::file_size(path, ec);
    if (!ec) {
        std::string bytes(static_cast<std::size_t>(size), '\0');
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (in.gcount() == static_cast<std::streamsize>(bytes.size()) && in.peek() == std::char_traits<char>::eof())
            return bytes;
        if (in.bad()) return std::nullopt;
        // The file changed under us: read it as it is now.
        in.clear();
        in.seekg(0);
    }
    std::ostringstream s;
    s << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return s.str();
}

std::string DirectoryFileSource::resolve(const std::string& path) const {
    if (!path.empty() && path[0] == '/') return path;
    if (_root.empty()) return path;
    return _root + "/" + path;
}

void DirectoryFileSource::read(const std::string& path, CompletionQueue& queue, Done done) {
    std::string full = resolve(path);
    queue.post([full, done = std::move(done)] { done(readFile(full)); });
}

void MemoryFileSource::read(const std::string& path, CompletionQueue& queue, Done done) {
    std::optional<std::string> bytes;
    if (auto it = _files.find(path); it != _files.end()) bytes = it->second;
    queue.post([bytes = std::move(bytes), done = std::move(done)]() mutable { done(std::move(bytes)); });
}

}  // namespace runtime
