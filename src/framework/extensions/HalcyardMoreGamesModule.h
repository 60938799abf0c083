// The maker's more-games catalogue, kept in the framework's store under "games" with a seen
// mark per game: downloaded from the asset host at start-up and when the installed program
// comes back to the screen (at most once a second), the built-in copy standing in when nothing
// is stored and the download fails. When the program leaves the screen it asks the
// notification module for notices of new games and of a newer version of this game, each
// posted once for what it announces rather than at every leave.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "framework/extensions/ModuleSupport.h"
#include "framework/extensions/structure/HalcyardGameStructure.h"
#include "runtime/EventDispatcher.h"
#include "runtime/Value.h"

class HalcyardMoreGamesModule : public runtime::EventDispatcher,
      public framework::ModuleInstance<HalcyardMoreGamesModule> {
    struct PrivateClass;
    friend class framework::ModuleInstance<HalcyardMoreGamesModule>;
    static std::unique_ptr<HalcyardMoreGamesModule> create();

public:
    explicit HalcyardMoreGamesModule(const PrivateClass&);

    void ini();
    void update();
    void natificate();

    // The stored games, highest index first.
    std::vector<std::shared_ptr<HalcyardGameStructure>> games() const;
    void clearNewGamesNotifications();
    unsigned isNewGamesNotification() const;
    bool isUpdateNotification() const;
    bool initialized() const { return _bIinitialized; }
    bool loading() const { return _bLoading; }
    unsigned amount_notifications() const;

    // Whether the version `listed` is newer than `mine`: parts compared from the first, a
    // missing or empty part counting as 0 ("1.0.1" is newer than "1.0"), a part that is not a
    // number deciding nothing.
    static bool newerVersion(const std::string& mine, const std::string& listed);
    // The built-in catalogue's text.
    static std::string xmlClass();
    // The entries of a stored catalogue that restore under their own id (each other one logged).
    static runtime::Map restoreCatalogue(const runtime::Map& stored);
    // A catalogue's "games" element read over the stored entries: the games listed for the
    // system kind `os`, in order, with their seen marks (new ones seen when `first`) and notice
    // marks kept and `now` as their time.
    static runtime::Map mergeCatalogue(const pugi::xml_node& games, const runtime::Map& stored, const std::string& os,
                                       double now, bool first);

private:
    void onLoaded(unsigned load, const std::shared_ptr<pugi::xml_document>& xml);
    void merge(const pugi::xml_node& games);
    void finishLoad();
    void store();
    void postNotices();
    runtime::Map* entry(const std::string& id);

    runtime::Map _arrGames;
    bool _bIinitialized = false;
    bool _bLoading = false;
    bool _bFirst = false;
    std::optional<double> _nLastUpdateTime;  // runtime clock of the last merge, none before it
    double _nTimeInterval = 1000;
    bool _bNoticesWaiting = false;
    unsigned _load = 0;  // the running load; answers of an earlier one are dropped
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};
