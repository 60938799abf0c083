// Portal calls over the page bridge; every failure of the page answers false.
#include "framework/host/BridgePortalApi.h"

using runtime::List;
using runtime::Value;

// Turns portal requests into calls on the page's objects through the bridge. The class paths stay
// in the order of the Path enum (Api, Event, Portals, Crypto, Links), and the check here for
// exactly five of them keeps later indexing by that enum in range. Symbolic arguments are first
// looked up as constants in the page, then callApi or once makes the call and reduces its outcome
// to a bool.
std::shared_ptr<BridgePortalApi> BridgePortalApi::find(std::shared_ptr<runtime::PageBridge> page,
                                                       const std::vector<std::string>& classPaths) {
    if (!page || !page->available() || classPaths.size() != 5) return nullptr;
    for (auto& p : classPaths)
        if (p.empty() || !page->hasObject(p)) return nullptr;
    return std::shared_ptr<BridgePortalApi>(new BridgePortalApi(std::move(page), classPaths));
}

Value BridgePortalApi::constant(Path object, const std::string& member) const {
    auto v = _page->getMember(_paths[object], member);
    // A failed read and a null member are treated alike.
    return v && !v->isNull() ? *v : Value(member);
}

bool BridgePortalApi::callApi(const std::string& method, const List& args) {
    // Success means that the call gave back a value at all; the value itself is dropped, so a
    // method answering false still counts as true here.
    return _page->callObject(_paths[Api], method, args).has_value();
}

bool BridgePortalApi::ini(const std::string& portal, const std::optional<std::string>& partner,
                          const std::string& gameKey, bool flag1, bool flag2, bool flag3) {
    // The native stage does not cross into the page: its place in the call stays empty.
    return callApi("ini", {Value(), constant(Portals, portal), partner ? Value(*partner) : Value(), Value(gameKey),
                           Value(flag1), Value(flag2), Value(flag3)});
}

bool BridgePortalApi::once(const std::string& eventMember, std::function<void()> handler) {
    auto event = constant(Event, eventMember);
    // The fallback to the name is text, so this stops only a member that exists and holds
    // something else.
    if (!event.text()) return false;
    // Shared, because copies of a std::function must all see the same flag.
    auto fired = std::make_shared<bool>(false);
    // The listener lives in the bridge, so it holds the bridge weakly.
    std::weak_ptr<runtime::PageBridge> page = _page;
    // The id is known only once addObjectListener returns, yet the listener needs it to remove
    // itself, so both reach it through this pointer.
    auto id = std::make_shared<int>(0);
    *id = _page->addObjectListener(_paths[Api], *event.text(), [fired, page, id, handler](const Value&) {
        if (*fired) return;
        *fired = true;
        if (auto bridge = page.lock()) bridge->removeObjectListener(*id);
        handler();
    });
    return *id != 0;
}

bool BridgePortalApi::onceInitialised(std::function<void()> handler) { return once("API_INITIALISED", std::move(handler)); }

bool BridgePortalApi::onceSendScoreCanceled(std::function<void()> handler) {
    return once("SEND_SCORE_CANCELED", std::move(handler));
}

bool BridgePortalApi::navigateTo(const std::string& link) { return callApi("navigateTo", {constant(Links, link)}); }

bool BridgePortalApi::sendTemporaryScore(const std::string& tableCode, const std::string& title, double total) {
    auto wrapped = _page->callObject(_paths[Crypto], "wrap", {Value(total)});
    return callApi("sendTemporaryScore", {Value(tableCode), Value(title), wrapped ? *wrapped : Value(total)});
}

bool BridgePortalApi::unlockMedal(const std::string& medalCode, const std::string& name) {
    return callApi("unlockMedal", {Value(medalCode), Value(name)});
}
