// A page for tests: functions and objects scripted in C++, every call into the page recorded,
// and the page's callbacks and object events raised on demand.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "runtime/PageBridge.h"

namespace backend {

class ScriptedPageBridge : public runtime::PageBridge {
public:
    using PageFunction = std::function<std::optional<runtime::Value>(const runtime::List& args)>;

    struct Call {
        std::string target;  // the function name, or "classPath.method"
        runtime::List args;
    };

    explicit ScriptedPageBridge(std::string address = "https://localhost/index.html")
        : _address(std::move(address)) {}

    bool available() const override { return _open; }
    std::optional<runtime::Value> call(const std::string& name, const runtime::List& args) override;
    bool addCallback(const std::string& name, Callback fn) override;
    void allowDomain(const std::string& domain) override { _allowed.push_back(domain); }
    bool hasObject(const std::string& classPath) const override { return _open && _objects.count(classPath) != 0; }
    std::optional<runtime::Value> callObject(const std::string& classPath, const std::string& method,
                                             const runtime::List& args) override;
    std::optional<runtime::Value> getMember(const std::string& classPath, const std::string& member) override;
    int addObjectListener(const std::string& classPath, const std::string& event, EventHandler fn) override;
    void removeObjectListener(int id) override;
    std::string pageAddress() const override { return _address; }

    // A page that keeps the program out of its scripts: nothing crosses, the address is still known.
    void setClosed(bool closed) { _open = !closed; }

    // Scripting. A function that answers none behaves as one that raised.
    void defineFunction(const std::string& name, PageFunction fn) { _functions[name] = std::move(fn); }
    void defineObject(const std::string& classPath, std::map<std::string, runtime::Value> members = {},
                      std::map<std::string, PageFunction> methods = {});
    // The page calls into the program: runs the callback now (tests stand in for the frame).
    // False when the program registered no such callback, or `origin` is not allowed.
    bool pageCalls(const std::string& name, const runtime::List& args, const std::string& originHost = "");
    // A page object raises an event.
    void raise(const std::string& classPath, const std::string& event, const runtime::Value& data = {});

    const std::vector<Call>& calls() const { return _calls; }
    const std::vector<std::string>& allowedDomains() const { return _allowed; }

private:
    struct Object {
        std::map<std::string, runtime::Value> members;
        std::map<std::string, PageFunction> methods;
    };
    struct Listener {
        int id;
        std::string classPath, event;
        EventHandler fn;
    };
    std::string _address;
    bool _open = true;
    std::map<std::string, PageFunction> _functions;
    std::map<std::string, Callback> _callbacks;
    std::map<std::string, Object> _objects;
    std::vector<Listener> _listeners;
    std::vector<Call> _calls;
    std::vector<std::string> _allowed;
    int _nextListener = 1;
};

}  // namespace backend
