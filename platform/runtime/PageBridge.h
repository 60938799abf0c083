// Calls between the program and the web page that hosts it: functions the page defines,
// callbacks the page makes into the program, and objects the page supplies by class path (a
// portal's programming interface). The installed program has no page: available() is false.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/Value.h"

namespace runtime {

class PageBridge {
public:
    using Callback = std::function<void(const List& args)>;
    using EventHandler = std::function<void(const Value& data)>;

    virtual ~PageBridge() = default;

    virtual bool available() const { return false; }
    // Calls the page's function `name` with the arguments. None when the page has no such
    // function or it raised; otherwise its result (null for none).
    virtual std::optional<Value> call(const std::string& name, const List& args) {
        (void)name, (void)args;
        return std::nullopt;
    }
    // Lets the page call `name` (window.vardemont.call(name, ...args) in the page, or a message
    // from an allowed origin). The callback runs at the frame's completion step, never inside
    // the page's call. False without a page.
    virtual bool addCallback(const std::string& name, Callback fn) {
        (void)name, (void)fn;
        return false;
    }
    // Calls from other origins (a page that frames the game) are accepted only from hosts that
    // are `domain` or end in "." + domain. None are accepted until a domain is allowed.
    virtual void allowDomain(const std::string& domain) { (void)domain; }

    // Objects the page supplies under full class paths.
    virtual bool hasObject(const std::string& classPath) const {
        (void)classPath;
        return false;
    }
    // A method call on a page object; none when the object or method is missing or raised.
    virtual std::optional<Value> callObject(const std::string& classPath, const std::string& method,
                                            const List& args) {
        (void)classPath, (void)method, (void)args;
        return std::nullopt;
    }
    // A member of a page object (an event name, a list entry); none when absent.
    virtual std::optional<Value> getMember(const std::string& classPath, const std::string& member) {
        (void)classPath, (void)member;
        return std::nullopt;
    }
    // Subscribes to an object's event through its own addEventListener; the handler runs at the
    // completion step. Answers an id for removal, or 0 when the object cannot be listened to.
    virtual int addObjectListener(const std::string& classPath, const std::string& event, EventHandler fn) {
        (void)classPath, (void)event, (void)fn;
        return 0;
    }
    virtual void removeObjectListener(int id) { (void)id; }

    // The hosting page's address; empty without a page.
    virtual std::string pageAddress() const { return {}; }
};

// Plain JSON between the program and the page (records and maps become objects, integers
// stay integers when they fit).
std::string toPageJson(const Value& v);
std::optional<Value> fromPageJson(const std::string& text);

// Whether a host name is the allowed domain or one of its subdomains.
bool hostInDomain(const std::string& host, const std::string& domain);

}  // namespace runtime
