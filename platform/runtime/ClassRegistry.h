// Classes found by their full name at run time: the main class, library clips, sound
// classes, optional native services, page-supplied objects. A name that is not registered
// (an absent extension) answers null, never an error. One name may stand for several types
// (a library picture is both a picture and a display object).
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
        _classes[fullName].insert_or_assign(std::type_index(typeid(T)),
                                            [f = std::move(factory)]() -> std::shared_ptr<void> { return f(); });
    }
    void unregisterClass(const std::string& fullName) { _classes.erase(fullName); }
    bool has(const std::string& fullName) const { return _classes.count(fullName) != 0; }

    // A new instance, or null when the name is unknown or was not registered as this type.
    template <class T>
    std::shared_ptr<T> create(const std::string& fullName) const {
        auto it = _classes.find(fullName);
        if (it == _classes.end()) return nullptr;
        auto made = it->second.find(std::type_index(typeid(T)));
        if (made == it->second.end()) return nullptr;
        return std::static_pointer_cast<T>(made->second());
    }

private:
    using Factory = std::function<std::shared_ptr<void>()>;
    std::map<std::string, std::map<std::type_index, Factory>> _classes;
};

}  // namespace runtime
