// Classes found by their full name at run time: the main class, library clips, sound
// classes, optional native services, page-supplied objects. A name that is not registered
// (an absent extension) answers null, never an error.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>

namespace runtime {

class ClassRegistry {
public:
    template <class T>
    void registerClass(const std::string& fullName, std::function<std::shared_ptr<T>()> factory) {
        _classes.insert_or_assign(fullName, Entry{std::type_index(typeid(T)),
                                                  [f = std::move(factory)]() -> std::shared_ptr<void> { return f(); }});
    }
    void unregisterClass(const std::string& fullName) { _classes.erase(fullName); }
    bool has(const std::string& fullName) const { return _classes.count(fullName) != 0; }

    // A new instance, or null when the name is unknown or was registered as another type.
    template <class T>
    std::shared_ptr<T> create(const std::string& fullName) const {
        auto it = _classes.find(fullName);
        if (it == _classes.end() || it->second.type != std::type_index(typeid(T))) return nullptr;
        return std::static_pointer_cast<T>(it->second.factory());
    }

private:
    struct Entry {
        std::type_index type;
        std::function<std::shared_ptr<void>()> factory;
    };
    std::map<std::string, Entry> _classes;
};

}  // namespace runtime
