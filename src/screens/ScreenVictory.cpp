// The final victory screen's set-up.
#include "screens/ScreenVictory.h"

#include "gyrfal/DisplayObjectContainer.h"
#include "screens/ScreensManager.h"
#include "screens/elements/CustomButton.h"
#include "screens/elements/CustomClip.h"
#include "screens/elements/CustomImage.h"
#include "screens/elements/CustomTextfield.h"
#include "screens/elements/ElementsCreator.h"
#include "singletons/SOUND_MANAGER.h"

// Sets up a background and one button over the menu music, and a press on that button asks the
// manager for the main menu; remove disposes of what set-up remembered.
ScreenVictory::ScreenVictory(ScreensManager& manager) : ScreenBase(manager) {}

void ScreenVictory::initScreen() {
    auto layer = _manager.container();
    SOUND_MANAGER::instance().soundPlay("music_menu");
    factory().addImage("AssetScreenVictory_bg", *layer);
    // The lambda drops the touch event, so play runs with its default null event.
    factory().addButton("btnVictoryPlay", *layer, [this](auto&&...) { play(); });
    rememberMade(*layer);
}

void ScreenVictory::play(const gyrfal::TouchEvent*) { _manager.setScreen(_manager.getScreenMainMenu()); }

void ScreenVictory::remove() { disposeMade(); }
