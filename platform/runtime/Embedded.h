// Files compiled into the program from data/ (rules, descriptor, layout, particles, settings).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace runtime {

// The file's bytes by its path below data/ ("rules/players.xml"); none when absent.
std::optional<std::string_view> embeddedFile(std::string_view name);

// Tests replace a file's contents (or hide it with none) without rebuilding.
void overrideEmbeddedFile(std::string_view name, std::optional<std::string> contents);
void clearEmbeddedOverrides();

}  // namespace runtime
