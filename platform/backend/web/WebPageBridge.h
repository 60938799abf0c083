// The hosting page of the browser build: window functions, window.vardemont.call for the
// page's callbacks, page objects under window.vardemontClasses or a dotted path on window.
#pragma once

#include <map>

#include "runtime/PageBridge.h"

namespace backend {

class WebPageBridge : public runtime::PageBridge {
public:
    WebPageBridge();
    ~WebPageBridge() override;

    bool available() const override { return true; }
    std::optional<runtime::Value> call(const std::string& name, const runtime::List& args) override;
    bool addCallback(const std::string& name, Callback fn) override;
    void allowDomain(const std::string& domain) override;
    bool hasObject(const std::string& classPath) const override;
    std::optional<runtime::Value> callObject(const std::string& classPath, const std::string& method,
                                             const runtime::List& args) override;
    std::optional<runtime::Value> getMember(const std::string& classPath, const std::string& member) override;
    int addObjectListener(const std::string& classPath, const std::string& event, EventHandler fn) override;
    void removeObjectListener(int id) override;
    std::string pageAddress() const override;

    // From the page's glue.
    void pageCalled(const std::string& name, const std::string& argsJson);
    void objectEvent(int id, const std::string& dataJson);

private:
    std::map<std::string, Callback> _callbacks;
    std::map<int, EventHandler> _listeners;
    int _nextListener = 1;
};

}  // namespace backend
