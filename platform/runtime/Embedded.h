// Files compiled into the program from data/ (rules, descriptor, layout, particles, settings).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace runtime {

struct Picture;

// The file's bytes by its path below data/ ("rules/players.xml"); none when absent.
std::optional<std::string_view> embeddedFile(std::string_view name);

// Files the build lists without their bytes (the browser build's pictures): the program fetches
// them beside itself and hands them in before the game starts. Names not yet handed in.
std::vector<std::string> embeddedFilesToFetch();
void provideFetchedFile(std::string_view name, std::string bytes);
// A fetched picture already decoded (by the browser's own decoder): taken once by the first
// asker, who then need not decode the bytes.
void provideDecodedPicture(std::string_view name, std::shared_ptr<Picture> picture);
std::shared_ptr<Picture> takeDecodedPicture(std::string_view name);

// Tests replace a file's contents (or hide it with none) without rebuilding.
void overrideEmbeddedFile(std::string_view name, std::optional<std::string> contents);
void clearEmbeddedOverrides();

}  // namespace runtime
