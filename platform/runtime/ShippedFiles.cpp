// Checking files against the digest table that cmake/Digests.cmake writes.
#include "runtime/ShippedFiles.h"

#include "runtime/DebugLog.h"
#include "runtime/Sha256.h"

namespace runtime {

// Passes a file on only when its digest matches the built-in table. ShippedFileSource::read wraps
// the caller's done, and notShipped looks the path up here before hashing the bytes. Leading "./"
// parts are dropped first, so "././a.png" is found as "a.png".
std::optional<std::string_view> shippedDigest(std::string_view path) {
    while (path.substr(0, 2) == "./") path.remove_prefix(2);
    for (std::size_t i = 0; i < detail::shippedCount; ++i)
        if (detail::shippedTable[i].path == path) return detail::shippedTable[i].sha256;
    return std::nullopt;
}

std::optional<std::string> notShipped(std::string_view path, std::string_view bytes) {
    auto want = shippedDigest(path);
    if (!want) return std::string(path) + " is not one of the game's files";
    if (sha256Hex(bytes) != *want)
        return std::string(path) + " is damaged or not the file this game shipped (its SHA-256 differs)";
    return std::nullopt;
}

void ShippedFileSource::read(const std::string& path, CompletionQueue& queue, Done done) {
    // The lambda owns copies of path and done, so it does not depend on read's arguments staying
    // alive.
    _files->read(path, queue, [path, done = std::move(done)](std::optional<std::string> bytes) {
        if (bytes)
            if (auto why = notShipped(path, *bytes)) {
                debugLog("ShippedFiles: " + *why + "; refused unread");
                // A refused file reaches done as the same empty answer as a read that gave no
                // bytes.
                bytes.reset();
            }
        done(std::move(bytes));
    });
}

}  // namespace runtime
