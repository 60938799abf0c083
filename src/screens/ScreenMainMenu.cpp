// The main menu's set-up by build kind, its switches and its links.
#include "screens/ScreenMainMenu.h"

#include "Preloader.h"
#include "framework/GyrfalGameGlobal.h"
#include "gyrfal/DisplayObjectContainer.h"
#include "runtime/DebugLog.h"
#include "saves/SaveGame.h"
#include "screens/NativeClick.h"
#include "screens/ScreensManager.h"
#include "screens/elements/CustomButton.h"
#include "screens/elements/CustomClip.h"
#include "screens/elements/CustomImage.h"
#include "screens/elements/CustomTextfield.h"
#include "screens/elements/ElementsCreator.h"
#include "settings/GV.h"
#include "singletons/GAME_ENGINE.h"
#include "singletons/SOUND_MANAGER.h"

// Puts the menu's elements on the manager's layer and turns taps into a screen change or a call
// that opens a page. The link buttons take one of two routes, chosen by isAir() when the screen is
// built: touch handlers of their own, or a native click listener that tests the click against
// them. That second route works from the weak handles the last initScreen filled. A visit ends
// with remove, which stops the listening and drops the elements.
ScreenMainMenu::ScreenMainMenu(ScreensManager& manager) : ScreenBase(manager) {}

ScreenMainMenu::~ScreenMainMenu() {
    // The listener is a member of this object, so a click arriving after destruction would reach a
    // dead screen.
    stopNativeClicks(&ScreenMainMenu::checkNativeClick);
}

std::optional<std::string> ScreenMainMenu::id() const { return GV::SCREEN_MAIN_MENU; }

void ScreenMainMenu::initScreen() {
    auto layer = _manager.container();
    auto& sound = SOUND_MANAGER::instance();
    sound.soundPlay("music_menu");
    factory().addImage("AssetScreenMainMenu_bg", *layer);

    // Only some of these are built below. Emptying all three first makes the others lock to null
    // in checkNativeClick.
    _btnMoreGames.reset();
    _btnTopScore.reset();
    _btnWalk.reset();
    if (GyrfalGameGlobal::instance().isAir()) {
        _btnMoreGames = factory().addButton("MainMenuMoreGame", *layer,
                                            [](auto&&...) { GAME_ENGINE::instance().gotoMoreGame(); });
        _btnTopScore = factory().addButton("MainMenuTopScore", *layer,
                                           [](auto&&...) { GAME_ENGINE::instance().gotoTopScore(); });
    } else {
        // Pages may open only from inside a native click, so the link buttons get no touch action.
        listenNativeClicks(&ScreenMainMenu::checkNativeClick);
        // With parthner set, one button stands in for the two links, whose handles stay empty.
        if (Preloader::parthner) {
            _btnWalk = factory().addButton("BtnWalk2", *layer);
        } else {
            _btnMoreGames = factory().addButton("MainMenuMoreGame", *layer);
            _btnTopScore = factory().addButton("MainMenuTopScore", *layer);
        }
    }

    // These two handlers capture this, so the buttons must not deliver taps once the screen is
    // gone.
    factory().addButton("AssetButtonNewgameBig", *layer, [this](auto&&...) { play(); });
    factory().addButton("BtnCredits", *layer, [this](auto&&...) { credits(); });

    SaveGame::instance().loadSound(sound);
    auto clipSound = factory().addClip("MenuButtonSound", *layer,
                                       [](auto&&... e) { SOUND_MANAGER::instance().soundOnOff(e...); });
    auto clipMusic = factory().addClip("MenuButtonMusic", *layer,
                                       [](auto&&... e) { SOUND_MANAGER::instance().musicOnOff(e...); });
    // The switches are handed over only now, after loadSound has run on the same manager.
    sound.initVolumeSound(*clipSound);
    sound.initVolumeMusic(*clipMusic);
    rememberMade(*layer);
}

void ScreenMainMenu::play(const gyrfal::TouchEvent*) { _manager.setScreen(_manager.getScreenSlot()); }

void ScreenMainMenu::exit(const gyrfal::TouchEvent*) { runtime::debugLog("ScreenMainMenu.exit()"); }

void ScreenMainMenu::credits(const gyrfal::TouchEvent*) { _manager.setScreen(_manager.getScreenCredits()); }

void ScreenMainMenu::checkNativeClick(runtime::Event& click) {
    // The order is fixed and the first hit ends the search, so one click opens at most one page. A
    // button not built on this visit is passed as null.
    if (NativeClick::hits(_btnMoreGames.lock(), click)) {
        Preloader::viewMoreGames();
    } else if (NativeClick::hits(_btnTopScore.lock(), click)) {
        Preloader::viewTopScopre();
    } else if (NativeClick::hits(_btnWalk.lock(), click)) {
        Preloader::viewWalk();
    }
}

void ScreenMainMenu::remove() {
    // Listening ends before the elements go, so no click is tested against a half-dismantled menu.
    stopNativeClicks(&ScreenMainMenu::checkNativeClick);
    disposeMade();
}
