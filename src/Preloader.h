// The document class: it chooses how the program starts (installed, on the portal, on the
// partner's page, or in any other page) and creates the main class once; its static link
// operations are the game's road to leaderboards, achievements, the between-battles
// advertisement, and store, portal and walkthrough pages.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "framework/host/FrameworkHost.h"
#include "framework/host/GyrfalHost.h"
#include "framework/host/PortalApi.h"
#include "gyrfal/DisplayObject.h"

class Preloader {
public:
    static constexpr const char* MAIN_CLASS = "Vardemont";
    static constexpr double START_DELAY_MS = 1000;

    Preloader() = default;
    ~Preloader();
    Preloader(const Preloader&) = delete;
    Preloader& operator=(const Preloader&) = delete;

    // The program put it on the stage: enables the "system" log category and chooses the path.
    void onAddedToStage();
    bool mainClassCreated() const { return _bStarted; }

    static constexpr const char* SCORE_HUMAN = "Human";
    static constexpr const char* SCORE_ORK = "Ork";
    static constexpr const char* SCORE_ELF = "Elf";

    static constexpr const char* MEDAL_ORC_ON_THE_WAY = "Orc on the Way";
    static constexpr const char* MEDAL_HUMAN_ON_THE_WAY = "Human on the Way";
    static constexpr const char* MEDAL_ELF_ON_THE_WAY = "Elf on the Way";
    static constexpr const char* MEDAL_HALF_A_WAY = "Half-a-Way";
    static constexpr const char* MEDAL_KING_OF_HUMANS = "King of Humans";
    static constexpr const char* MEDAL_KING_OF_ORCS = "King of Orcs";
    static constexpr const char* MEDAL_KING_OF_ELVES = "King of Elves";
    static constexpr const char* MEDAL_5_BLOCKS = "5 Blocks";
    static constexpr const char* MEDAL_LONG_CHAIN = "Long Chain";
    static constexpr const char* MEDAL_MAGIC_WAVE = "Magic Wave";
    static constexpr const char* MEDAL_MEDAL_WAVE = "Medal Wave";

    // The portal interface the start-up found in the page; none on devices or without it.
    static std::shared_ptr<framework::PortalApi> _PellucorApi;
    // The partner key: none, or the partner's key on the partner portal.
    static std::optional<std::string> parthner;

    static void viewTopScopre(const std::string& key = SCORE_HUMAN);
    static void submitScore(const std::string& key, double total);
    static void unlockMedal(const std::string& name);
    static void viewMedals();
    static void viewMoreGames();
    static void gotoLogo();
    static void viewiOsVersion();
    static void viewAndroidVersion();
    static void viewWalk();
    static void showMidRoll();
    // Whether a native-stage click at (x, y) lies on a button whose bounds on the display
    // framework's stage are `buttonBounds` (design units); every edge counts as inside.
    static bool checkNativeClickOnButton(const framework::ViewRect& buttonBounds, double x, double y);
    // The same for a display object on the display framework's stage.
    static bool checkNativeClickOnButton(const gyrfal::DisplayObject& button, double x, double y);

private:
    void loaderZ();
    void handlerProgress();
    void loaderDef();
    void ini();
    void stopFrames();
    bool _bStarted = false;
    bool _bReporting = false;
    bool _bWaitingForFile = false;
    // The platform whose frames this listens to, kept until the listeners are gone.
    std::shared_ptr<framework::FrameworkHost> _framesOf;
    // Expires with the document class, so late timers and callbacks find nobody.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);

    // The portal's own fallback-free call, and the page fallback when it fails.
    static bool portalNavigate(const std::string& link);
    static void openPage(const std::string& role);
};
