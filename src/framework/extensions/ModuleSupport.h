// What every service module shares: its one lazily made instance, and the guarded look-up of
// its native extension's classes by full name.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace framework {

// Gives a module T its static `instance`, made on first use by T::create(), which only T's
// own source file can call with T's file-private token.
template <class T>
class ModuleInstance {
public:
    static T& instance() {
        if (!slot()) slot() = T::create();
        return *slot();
    }
    static bool exists() { return slot() != nullptr; }
    static void resetForTests() { slot().reset(); }

private:
    static std::unique_ptr<T>& slot() {
        static std::unique_ptr<T> s;
        return s;
    }
};

// True when every class is registered; otherwise `error` names the first missing one.
bool lookUpExtensionClasses(const std::vector<std::string>& classNames, std::string& error);

}  // namespace framework
