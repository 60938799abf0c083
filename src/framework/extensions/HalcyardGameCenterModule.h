// The game-centre module: login, leaderboards and achievements through the game-centre native
// extension; without it every request answers at once with its closed or failed event.
#pragma once

#include <memory>
#include <string>

#include "framework/extensions/ModuleSupport.h"
#include "runtime/EventDispatcher.h"

class HalcyardGameCenterModule : public runtime::EventDispatcher,
                                 public framework::ModuleInstance<HalcyardGameCenterModule> {
    struct PrivateClass;
    friend class framework::ModuleInstance<HalcyardGameCenterModule>;
    static std::unique_ptr<HalcyardGameCenterModule> create();

public:
    explicit HalcyardGameCenterModule(const PrivateClass&);

    void ini();
    void showLeaderBoard(const std::string& boardId);
    void showAchievements();
    void takeAchievement(const std::string& achievementId, double value, bool withoutLogin = false);
    void submitScoreToLeaderBoard(const std::string& boardId, double score, bool withoutLogin = false);
    void resetAchievements();
    bool isUserAuthenticated() const;

private:
    bool available() const;
    bool _bClasses = false;
};
