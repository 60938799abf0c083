// The portal's programming interface as the hosting page supplies it: five page objects found
// by class path through the page bridge. Constants (portal names, event names, page names) are
// read from their page objects; the score goes through the wrapper object's "wrap" when it
// has one.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/host/PortalApi.h"
#include "runtime/PageBridge.h"

class BridgePortalApi : public framework::PortalApi {
public:
    // None when the page lacks any of the five objects.
    static std::shared_ptr<BridgePortalApi> find(std::shared_ptr<runtime::PageBridge> page,
                                                 const std::vector<std::string>& classPaths);

    bool ini(const std::string& portal, const std::optional<std::string>& partner, const std::string& gameKey,
             bool flag1, bool flag2, bool flag3) override;
    bool onceInitialised(std::function<void()> handler) override;
    bool navigateTo(const std::string& link) override;
    bool sendTemporaryScore(const std::string& tableCode, const std::string& title, double total) override;
    bool unlockMedal(const std::string& medalCode, const std::string& name) override;
    bool onceSendScoreCanceled(std::function<void()> handler) override;

private:
    BridgePortalApi(std::shared_ptr<runtime::PageBridge> page, std::vector<std::string> paths)
        : _page(std::move(page)), _paths(std::move(paths)) {}
    enum Path { Api, Event, Portals, Crypto, Links };
    // A constant of one of the objects: its member's value, else the member's name itself.
    runtime::Value constant(Path object, const std::string& member) const;
    bool callApi(const std::string& method, const runtime::List& args);
    bool once(const std::string& eventMember, std::function<void()> handler);

    std::shared_ptr<runtime::PageBridge> _page;
    std::vector<std::string> _paths;
};
