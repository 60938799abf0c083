// The reset registry: members in join order, reset last-joined first.
#include "util/GameState.h"

#include <algorithm>

namespace {
struct Member {
    std::string name;
    GameState::ResetFn reset;
};
std::vector<Member>& registry() {
    static std::vector<Member> r;
    return r;
}
}  // namespace

void GameState::join(const char* name, ResetFn reset) {
    auto& r = registry();
    if (std::any_of(r.begin(), r.end(), [reset](const Member& m) { return m.reset == reset; })) return;
    r.push_back({name ? name : "", reset});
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
