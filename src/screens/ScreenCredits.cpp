// The credits screen's set-up and its logo link.
#include "screens/ScreenCredits.h"

#include "Preloader.h"
#include "framework/GyrfalGameGlobal.h"
#include "gyrfal/DisplayObjectContainer.h"
#include "runtime/DebugLog.h"
#include "screens/NativeClick.h"
#include "screens/ScreensManager.h"
#include "screens/elements/CustomButton.h"
#include "screens/elements/CustomClip.h"
#include "screens/elements/CustomImage.h"
#include "screens/elements/CustomTextfield.h"
#include "screens/elements/ElementsCreator.h"
#include "settings/GV.h"
#include "singletons/GAME_ENGINE.h"
#include "vo/ElementVO.h"

const std::vector<std::pair<std::string, std::string>>& ScreenCredits::creditLines() {
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    // Each key doubles as the layout name that initScreen looks up.
    static const std::vector<std::pair<std::string, std::string>> lines = {
        {"ScreenCredits_tf_header", "Credits"},
        {"ScreenCredits_tf_credits1", "Producers"},
        {"ScreenCredits_tf_credits2", "The Vardemont Team"},
        {"ScreenCredits_tf_credits3", "Programming"},
        {"ScreenCredits_tf_credits4", "Vardemont Engine Crew"},
        {"ScreenCredits_tf_credits5", "Art Work & Animation"},
        {"ScreenCredits_tf_credits6", "Vardemont Art Studio"},
        {"ScreenCredits_tf_credits7", "Localization"},
        {"ScreenCredits_tf_credits8", "Sound & Music"},
        {"ScreenCredits_tf_credits9", "Vardemont Sound Workshop"},
    };
    return lines;
}

ScreenCredits::ScreenCredits(ScreensManager& manager) : ScreenBase(manager) {}

ScreenCredits::~ScreenCredits() {
    // The native listener is held outside the display tree and points at this object, so it has to
    // go before the object does.
    stopNativeClicks(&ScreenCredits::checkNativeClick);
}

void ScreenCredits::initScreen() {
    auto layer = _manager.container();
    factory().addImage(ASSET_BACK_BG, *layer);
    factory().addImage("CreditsDragonLeft", *layer);
    auto dragonRight = factory().addImage("CreditsDragonRight", *layer);
    factory().addButton("credits_btnClose", *layer, [this](auto&&...) { exit(); });
    factory().addImage("CreditsPanelDown", *layer);
    // Scaling by -1 turns the dragon to face the other way; its layout place is then the edge it
    // is mirrored about.
    dragonRight->setScaleX(-1);
    factory().addImage("CreditsKoronaDown", *layer);

    for (auto& [key, text] : creditLines()) {
        // A line with no place of its own would land as a stray default field in the corner.
        auto record = GV::getParamByElementName(key);
        if (!record || !record->text()) {
            runtime::debugLog("ScreenCredits.initScreen() no layout for " + key + ": line left out");
            continue;
        }
        factory().addText(key, *layer, true, text);
    }

    // Drops the logo of an earlier visit, so a click that comes before the new button exists hits
    // nothing.
    _logo.reset();
    if (GyrfalGameGlobal::instance().isAir()) {
        _logo = factory().addButton("CreditsLogo", *layer, [](auto&&...) { GAME_ENGINE::instance().gotoLogo(); });
    } else {
        // Here the logo gets no touch callback: checkNativeClick does the work, since a browser
        // opens pages only from a native click.
        listenNativeClicks(&ScreenCredits::checkNativeClick);
        _logo = factory().addButton("CreditsLogo", *layer);
    }
    // Comes after the last add, since rememberMade takes a snapshot of the layer.
    rememberMade(*layer);
}

void ScreenCredits::exit(const gyrfal::TouchEvent*) { _manager.setScreen(_manager.getScreenMainMenu()); }

void ScreenCredits::checkNativeClick(runtime::Event& click) {
    if (NativeClick::hits(_logo.lock(), click) && !Preloader::parthner) Preloader::viewMoreGames();
}

void ScreenCredits::remove() {
    // Listening stops first, so no click is tested against a logo that is being disposed.
    stopNativeClicks(&ScreenCredits::checkNativeClick);
    disposeMade();
}
