// The document class: its static link operations are the game's road to leaderboards,
// achievements, the between-battles advertisement, and store, portal and walkthrough pages.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "framework/host/GyrfalHost.h"
#include "framework/host/PortalApi.h"

class Preloader {
public:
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

    static void resetForTests();

private:
    // The portal's own fallback-free call, and the page fallback when it fails.
    static bool portalNavigate(const std::string& link);
    static void openPage(const std::string& role);
};
