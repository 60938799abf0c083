// Side selection's build and the new profile it makes.
#include "screens/ScreenSelectClass.h"

#include <cmath>

#include "gyrfal/DisplayObjectContainer.h"
#include "proxy/SpellProxy.h"
#include "runtime/DebugLog.h"
#include "saves/SaveGame.h"
#include "screens/ScreensManager.h"
#include "screens/elements/CustomButton.h"
#include "screens/elements/CustomClip.h"
#include "screens/elements/CustomImage.h"
#include "screens/elements/CustomTextfield.h"
#include "screens/elements/ElementsCreator.h"
#include "settings/GV.h"
#include "settings/GameSettings.h"

namespace {
// Builds one column per side and turns a tap on a side's frame into a new profile. The number n,
// from 1 to 3, ties a column together: it picks the side's name, the portrait frame and the rock,
// and ends the keys of the column's other elements. selectClass gets it back from the tapped
// frame's name and stores the side in GV::playerClassID, from which play makes the profile before
// opening the map.
const char* const kRocks[] = {"AssetRockGreen", "AssetRockRed", "AssetRockBlue"};
}

ScreenSelectClass::ScreenSelectClass(ScreensManager& manager) : ScreenBase(manager) {}

std::optional<std::string> ScreenSelectClass::id() const { return GV::SCREEN_SELECT_CLASS; }

std::string ScreenSelectClass::sideOf(int n) {
    static const char* const sides[] = {"Human", "Ork", "Elf"};
    // Sides count from 1 and the array from 0. A number outside 1 to 3 gives an empty string,
    // which selectClass takes as no side.
    return n >= 1 && n <= 3 ? sides[n - 1] : std::string();
}

void ScreenSelectClass::initScreen() {
    auto layer = _manager.container();
    auto& f = factory();
    f.addImage(ASSET_BACK_BG, *layer);
    for (int n = 1; n <= 3; ++n) {
        const std::string suffix = std::to_string(n);
        auto portrait = f.addClip("Avatar" + suffix, *layer);
        portrait->setCurrentFrame(n - 1);
        portrait->setName(sideOf(n));
        // selectClass needs this clip's name to end in the side's number. Unlike the portrait it
        // is not renamed here.
        f.addClip("FrameAvatar" + suffix, *layer, [this](auto& e) { selectClass(e); });
        f.addImage(kRocks[n - 1], *layer);
        createParams(n);
    }
    f.addButton(GV::ASSET_BUTTON_EXIT, *layer, [this](auto&) { exit(); });
    rememberMade(*layer);
}

void ScreenSelectClass::createParams(int n) {
    auto layer = _manager.container();
    auto& f = factory();
    const std::string suffix = std::to_string(n);
    const std::string side = sideOf(n);
    auto label = f.addText("ScreenClass_tf_avatar" + suffix, *layer, true, side);
    label->setName("ScreenClass_tf_avatar" + suffix);
    // Keeps the label from taking a tap meant for an element beneath it.
    label->setTouchable(false);
    struct Bar {
        const char* key;
        const char* factor;
    };
    for (auto bar : {Bar{"AssetLifeLineLeft", "life"}, Bar{"AssetDefenseLineLeft", "defence"},
                     Bar{"AssetAttackLineLeft", "attack"}}) {
        double factor = GV::gamesettings ? GV::gamesettings->getPropertyPlayerByID(side, bar.factor) : 0;
        // The factor is used directly as the bar's horizontal scale, so 0.5 draws half the image's
        // width. NaN or infinity would be no usable scale and becomes an empty bar, as missing
        // rules do.
        if (!std::isfinite(factor)) factor = 0;
        auto image = f.addImage(bar.key + suffix, *layer);
        image->setName(bar.key + suffix);
        image->setScaleX(static_cast<float>(factor));
    }
}

void ScreenSelectClass::selectClass(gyrfal::TouchEvent& e) {
    auto* frame = dynamic_cast<gyrfal::DisplayObject*>(e.currentTarget());
    const std::string& name = frame ? frame->name() : std::string();
    // A name ending in "2" gives '2' - '0' = 2 and so "Ork". A last character other than 1, 2 or 3
    // falls outside sideOf's range, and the tap is ignored.
    const std::string side = name.empty() ? std::string() : sideOf(name.back() - '0');
    if (side.empty()) return;
    GV::playerClassID = side;
    play();
}

void ScreenSelectClass::play(const gyrfal::TouchEvent*) {
    // Missing rules stop it as well as a missing side; the player then stays on this screen.
    if (!GV::playerClassID || !GV::gamesettings) {
        runtime::debugLog("ScreenSelectClass.play() no side chosen: no profile made");
        return;
    }
    // Comes before the change of screen, because the map draws its levels from the profile's
    // progress when it is built.
    SaveGame::instance().newProfile(*GV::playerClassID);
    _manager.setScreen(_manager.getScreenMap());
}

void ScreenSelectClass::exit(const gyrfal::TouchEvent*) { _manager.setScreen(_manager.getScreenMainMenu()); }

void ScreenSelectClass::remove() { disposeMade(); }
