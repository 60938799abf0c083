// What every service module shares: its one lazily made instance, and the guarded look-up of
// its native extension's classes by full name.
#pragma once

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "util/GameState.h"

namespace framework {

// A game singleton (GameState.h) whose instance T::create() makes, which only T's own source
// file can call with T's file-private token; it joins the one reset on first use.
template <class T>
class ModuleInstance {
public:
    static T& instance() {
        if (!slot()) {
            slot() = T::create();
            GameState::join(typeid(T), &ModuleInstance::reset);
        }
        return *slot();
    }
    static bool exists() { return slot() != nullptr; }
    static void reset() { slot().reset(); }

private:
    static std::unique_ptr<T>& slot() {
        static std::unique_ptr<T> s;
        return s;
    }
};

// True when every class is registered; otherwise `error` names the first missing one.
bool lookUpExtensionClasses(const std::vector<std::string>& classNames, std::string& error);

}  // namespace framework
