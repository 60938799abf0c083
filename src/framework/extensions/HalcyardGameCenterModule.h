// The game-centre module: the player's login, leaderboards and achievements through the
// game-centre service. Reports made before the login wait in a queue that the login's answer
// replays once; a login or a native view shows the busy overlay until it answers (or is given
// up after 30 s). Without the service every request answers at once with its closed or failed
// event.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/extensions/ModuleSupport.h"
#include "runtime/EventDispatcher.h"

namespace framework {
class GameCenterBackend;
enum class GameCenterAnswer;
}  // namespace framework
namespace gyrfal {
class DisplayObjectContainer;
}

class HalcyardGameCenterModule : public runtime::EventDispatcher,
                                 public framework::ModuleInstance<HalcyardGameCenterModule> {
    struct PrivateClass;
    friend class framework::ModuleInstance<HalcyardGameCenterModule>;
    static std::unique_ptr<HalcyardGameCenterModule> create();

public:
    using Target = std::shared_ptr<gyrfal::DisplayObjectContainer>;

    explicit HalcyardGameCenterModule(const PrivateClass&);
    ~HalcyardGameCenterModule() override;

    // Looks the service up, starts the login and listens to the service; once, at readiness.
    void ini();
    void showLeaderBoard(const std::string& boardId, Target target = nullptr);
    void showAchievements(Target target = nullptr);
    void takeAchievement(const std::string& achievementId, double value, Target target = nullptr,
                         bool withoutLogin = false);
    void submitScoreToLeaderBoard(const std::string& boardId, double score, Target target = nullptr,
                                  bool withoutLogin = false);
    void resetAchievements(Target target = nullptr, bool withoutLogin = false);
    bool isUserAuthenticated() const;

    // What tests look at: the waiting requests (none without a queue) and the overlay.
    std::optional<std::size_t> queued() const;
    bool busy() const { return _busy.up(); }

private:
    bool available() const;
    void login();
    void onAnswer(framework::GameCenterAnswer answer);
    void onLogin(bool succeeded, const std::string& answerName);
    void replay();
    // Queues the request (its flag set) when the player is not logged in and the flag is not
    // set; true when it was queued or failed, so the caller goes no further.
    bool waitForLogin(std::function<void()> request, bool withoutLogin, const char* failed);
    // A native view under the overlay until it closes (or is given up); closed at once without
    // the service.
    void openView(const char* kind, const char* closedEvent, const std::string& action, Target target,
                  const std::function<void()>& open);
    void closeView(const char* closedEvent);
    void dispatchLogged(const char* event);

    std::shared_ptr<framework::GameCenterBackend> _extension;
    bool _bListening = false;
    std::optional<std::vector<std::function<void()>>> _arrQueue;
    framework::BusyForm _busy;
    framework::AnswerGate _answers;
    framework::PendingRequests _pending;
};
