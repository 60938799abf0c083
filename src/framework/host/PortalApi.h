// The portal network's programming interface, supplied by the hosting page at run time. Every
// call answers false when it failed (a missing operation, an error raised by the portal).
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace framework {

class PortalApi {
public:
    virtual ~PortalApi() = default;
    // Initialisation with the portal of that name (its portal list's member), the partner key,
    // the game key and the three flags the portal's contract names.
    virtual bool ini(const std::string& portal, const std::optional<std::string>& partner, const std::string& gameKey,
                     bool flag1, bool flag2, bool flag3) = 0;
    // Calls `handler` once when the portal reports itself initialised.
    virtual bool onceInitialised(std::function<void()> handler) = 0;
    // `link` is a member name of the portal's page list: "TO_GAME", "TO_GAME_SCORE", ...
    virtual bool navigateTo(const std::string& link) = 0;
    // The total goes to the portal wrapped in its score wrapper.
    virtual bool sendTemporaryScore(const std::string& tableCode, const std::string& title, double total) = 0;
    virtual bool unlockMedal(const std::string& medalCode, const std::string& name) = 0;
    // Calls `handler` once when the portal reports a cancelled score dialog.
    virtual bool onceSendScoreCanceled(std::function<void()> handler) = 0;
};

}  // namespace framework
