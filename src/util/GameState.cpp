// The reset registry: members in join order, reset last-joined first.
#include "util/GameState.h"

#include <algorithm>
#include <cstdlib>

#if defined(__GNUC__) || defined(__clang__)
#include <cxxabi.h>
#endif

namespace {
struct Member {
    std::string name;
    GameState::ResetFn reset;
};
std::vector<Member>& registry() {
    static std::vector<Member> r;
    return r;
}

// The type's name as written in the code; the compiler's own spelling where it cannot tell.
std::string readableName(const std::type_info& type) {
#if defined(__GNUC__) || defined(__clang__)
    int status = 0;
    char* plain = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    if (status == 0 && plain) {
        std::string name = plain;
        std::free(plain);
        return name;
    }
    std::free(plain);
#endif
    return type.name();
}

bool joined(GameState::ResetFn reset) {
    auto& r = registry();
    return std::any_of(r.begin(), r.end(), [reset](const Member& m) { return m.reset == reset; });
}
}  // namespace

void GameState::join(const char* name, ResetFn reset) {
    if (!joined(reset)) registry().push_back({name ? name : "", reset});
}

// A singleton joins again after every reset: the name is spelt out only the first time.
void GameState::join(const std::type_info& type, ResetFn reset) {
    if (!joined(reset)) registry().push_back({readableName(type), reset});
}

void GameState::resetAll() {
    // A reset may make another member (or join one): walk a snapshot, newest first.
    auto snapshot = registry();
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) it->reset();
}

std::vector<std::string> GameState::members() {
    std::vector<std::string> names;
    for (const auto& m : registry()) names.push_back(m.name);
    return names;
}
