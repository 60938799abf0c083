// The scripted page of headless runs.
#include "backend/headless/ScriptedPageBridge.h"

#include <algorithm>

namespace backend {

using runtime::List;
using runtime::Value;

// Answers the program from tables of scripted functions and objects, and drives it the other way
// through pageCalls() and raise(). Calls to functions and methods are recorded before any check,
// so one made on a closed page or to an unknown name still shows in calls(). A closed page, an
// unknown name and a script without an answer all give the same empty result.
std::optional<Value> ScriptedPageBridge::call(const std::string& name, const List& args) {
    _calls.push_back({name, args});
    if (!_open) return std::nullopt;
    auto it = _functions.find(name);
    if (it == _functions.end()) return std::nullopt;
    return it->second(args);
}

bool ScriptedPageBridge::addCallback(const std::string& name, Callback fn) {
    if (!_open) return false;
    // A second registration under the same name replaces the first.
    _callbacks[name] = std::move(fn);
    return true;
}

std::optional<Value> ScriptedPageBridge::callObject(const std::string& classPath, const std::string& method,
                                                    const List& args) {
    _calls.push_back({classPath + "." + method, args});
    if (!_open) return std::nullopt;
    auto o = _objects.find(classPath);
    if (o == _objects.end()) return std::nullopt;
    auto m = o->second.methods.find(method);
    if (m == o->second.methods.end()) return std::nullopt;
    return m->second(args);
}

// Member reads leave no entry in calls(), unlike method calls.
std::optional<Value> ScriptedPageBridge::getMember(const std::string& classPath, const std::string& member) {
    if (!_open) return std::nullopt;
    auto o = _objects.find(classPath);
    if (o == _objects.end()) return std::nullopt;
    auto m = o->second.members.find(member);
    if (m == o->second.members.end()) return std::nullopt;
    return m->second;
}

int ScriptedPageBridge::addObjectListener(const std::string& classPath, const std::string& event, EventHandler fn) {
    // Ids start at 1, so 0 is free to mean that no listener was added, because the page is closed
    // or has no such object.
    if (!hasObject(classPath)) return 0;
    _listeners.push_back({_nextListener, classPath, event, std::move(fn)});
    return _nextListener++;
}

void ScriptedPageBridge::removeObjectListener(int id) {
    std::erase_if(_listeners, [id](const Listener& l) { return l.id == id; });
}

void ScriptedPageBridge::defineObject(const std::string& classPath, std::map<std::string, Value> members,
                                      std::map<std::string, PageFunction> methods) {
    // Replaces the whole object, members and methods alike; listeners are kept in their own list
    // and stay attached.
    _objects[classPath] = Object{std::move(members), std::move(methods)};
}

bool ScriptedPageBridge::pageCalls(const std::string& name, const List& args, const std::string& originHost) {
    // An empty origin skips the check. With an origin given and no domain allowed yet, none_of
    // over the empty list is true and the call is refused.
    if (!originHost.empty() &&
        std::none_of(_allowed.begin(), _allowed.end(),
                     [&](const std::string& d) { return runtime::hostInDomain(originHost, d); }))
        return false;
    auto it = _callbacks.find(name);
    if (it == _callbacks.end()) return false;
    auto fn = it->second;  // the callback may replace itself
    fn(args);
    return true;
}

void ScriptedPageBridge::raise(const std::string& classPath, const std::string& event, const Value& data) {
    // Listeners added meanwhile wait for the next event; ones removed meanwhile are not called.
    auto snapshot = _listeners;
    // Walking the copy lets a handler add or remove listeners, itself included, without upsetting
    // the loop or destroying the function being run.
    for (auto& l : snapshot) {
        if (l.classPath != classPath || l.event != event) continue;
        if (std::none_of(_listeners.begin(), _listeners.end(), [&](const Listener& live) { return live.id == l.id; }))
            continue;
        l.fn(data);
    }
}

}  // namespace backend
