// The files shipped beside the program (atlases, fonts, the sound pack, preroll pictures; in the
// browser also the library's pictures fetched beside the page), known by the SHA-256 digests listed when the program was built. Some of their decoders
// (stb_truetype, stb_vorbis) are not safe on damaged data, so the program hands them only
// files whose digest it knows: a damaged or replaced file is refused before anything reads it.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/FileSource.h"

namespace runtime {

namespace detail {
struct ShippedDigest {
    std::string_view path;  // below assets/, with "/"
    std::string_view sha256;
};
extern const ShippedDigest shippedTable[];
extern const std::size_t shippedCount;
}  // namespace detail

// The listed digest (lower-case hex) of a path below the assets folder; none when the game
// ships no such file.
std::optional<std::string_view> shippedDigest(std::string_view path);

// Why these bytes are not the shipped file of that path; none when they are.
std::optional<std::string> notShipped(std::string_view path, std::string_view bytes);

// Reads through another source and hands out only the shipped files: a path the game does not
// ship, or bytes whose digest differs, answer none, with the reason in the log.
class ShippedFileSource : public FileSource {
public:
    explicit ShippedFileSource(std::shared_ptr<FileSource> files) : _files(std::move(files)) {}
    void read(const std::string& path, CompletionQueue& queue, Done done) override;
    const std::shared_ptr<FileSource>& files() const { return _files; }

private:
    std::shared_ptr<FileSource> _files;
};

}  // namespace runtime
