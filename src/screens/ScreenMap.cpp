// The level map's build, its level choice and its ways to the shops.
#include "screens/ScreenMap.h"

#include <cstdlib>

#include "gyrfal/DisplayObjectContainer.h"
#include "gyrfal/Juggler.h"
#include "proxy/MedalProxy.h"
#include "proxy/ShopProxy.h"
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
#include "singletons/SOUND_MANAGER.h"

namespace {
// Draws the player's progress as level clips and leads from them to the battle, the shops or the
// main menu. initScreen compares each level number with GV::totalLevel to pick one of these frame
// indices; a locked level keeps its starting frame and gets no tap handler. The clip's name
// carries the level number, which levelSelect parses back. Animated clips go on the juggler with
// this screen as owner, so one call takes them all off.
enum Frame { Locked = 0, Won = 1, Next = 2 };
}

ScreenMap::ScreenMap(ScreensManager& manager) : ScreenBase(manager) {}

ScreenMap::~ScreenMap() {
    if (_juggler) _juggler->removeByOwner(this);
}

std::optional<std::string> ScreenMap::id() const { return GV::SCREEN_MAP; }

void ScreenMap::initScreen() {
    auto layer = _manager.container();
    auto& f = factory();
    SOUND_MANAGER::instance().soundPlay(SOUND_MANAGER::MUSIC_MENU);
    f.addImage(ASSET_BACK_BG, *layer);
    f.addImage("AssetBgMap", *layer);
    f.addImage("AssetBgPanelForButton", *layer);
    f.addButton("MapButtonExit", *layer, [this](auto&) { exit(); });

    _levels.clear();
    _finger.reset();
    const int reached = GV::totalLevel;
    // Without loaded rules the count is 0, and the map comes up with no levels and no finger.
    const int count = GV::gamesettings ? GV::gamesettings->getLevelTotal() : 0;
    std::shared_ptr<CustomClip> finger;
    for (int i = 1; i <= count; ++i) {
        const std::string key = "level" + std::to_string(i);
        // Without a place a level cannot be shown; the map still has to come up.
        if (!GV::getParamByElementName(key)) {
            runtime::debugLog("ScreenMap.initScreen() no layout for " + key + ": the levels from there are not shown");
            break;
        }
        auto clip = f.addClip(key, *layer);
        // With reached at 4, levels 1 to 3 are won, 4 is next and 5 onwards stay locked. If
        // reached lies beyond count, no clip matches it and no finger is made.
        if (i < reached) {
            clip->setCurrentFrame(Won);
            clip->setFunc([this](auto& e) { levelSelect(e); });
        } else if (i == reached) {
            finger = f.addClip("AssetFinger", *layer);
            // Same x as the level, raised by the finger's own height: a clip at y 300 and a finger
            // 40 high give 260.
            finger->setPosition(clip->x(), clip->y() - finger->height());
            if (_juggler) _juggler->add(finger, this);
            clip->setCurrentFrame(Next);
            clip->setFunc([this](auto& e) { levelSelect(e); });
        }
        // levelSelect reads the level from this name, so it has to stay a plain decimal number.
        clip->setName(std::to_string(i));
        _levels[i] = clip;
    }

    f.addButton("ButtonShop", *layer, [this](auto&) { goShop(); });
    f.addButton("ButtonMedals", *layer, [this](auto&) { goMedals(); });
    auto alertShop = f.addClip("AlertShop", *layer);
    auto alertMedals = f.addClip("AlertMedals", *layer);
    if (finger) {
        // Moved to the last child index once everything is added; otherwise later levels, buttons
        // and alerts would lie above it.
        layer->setChildIndex(finger, layer->numChildren() - 1);
        _finger = finger;
    }
    showAlert(alertMedals, MedalProxy::instance().isMedalAvailable());
    showAlert(alertShop, ShopProxy::instance().isShopAvailable());
    rememberMade(*layer);
}

void ScreenMap::showAlert(const std::shared_ptr<CustomClip>& alert, bool affordable) {
    // An alert with nothing to offer stays on the layer, invisible at alpha 0, and is not
    // animated.
    alert->setAlpha(affordable ? 1.f : 0.f);
    if (affordable && _juggler) _juggler->add(alert, this);
}

void ScreenMap::exit(const gyrfal::TouchEvent*) { _manager.setScreen(_manager.getScreenMainMenu()); }

void ScreenMap::levelSelect(gyrfal::TouchEvent& e) {
    auto* clip = dynamic_cast<gyrfal::DisplayObject*>(e.currentTarget());
    if (!clip) return;
    const std::string& name = clip->name();
    char* end = nullptr;
    const long level = std::strtol(name.c_str(), &end, 10);
    // "7" passes, while "7a" stops at the letter and "0" is too low. The empty test is needed
    // because strtol leaves end on the terminator for "", which the second test alone would
    // accept.
    if (name.empty() || *end != '\0' || level < 1) {
        runtime::debugLog("ScreenMap.levelSelect() \"" + name + "\" names no level");
        return;
    }
    // Set before the save and the screen change, so both find the chosen level in place.
    GV::currentLevel = static_cast<int>(level);
    SaveGame::instance().saveProfile();
    // The battle screen builds the level; a program without one stays on the map.
    _manager.setScreen(_manager.getScreenGame());
}

void ScreenMap::goShop(gyrfal::TouchEvent*) { _manager.setScreen(_manager.getScreenShop()); }

void ScreenMap::goMedals(gyrfal::TouchEvent*) { _manager.setScreen(_manager.getScreenMedals()); }

std::shared_ptr<CustomClip> ScreenMap::levelClip(int n) const {
    auto it = _levels.find(n);
    return it == _levels.end() ? nullptr : it->second.lock();
}

void ScreenMap::remove() {
    // The clips leave the juggler before they are disposed, so it does not go on advancing them.
    if (_juggler) _juggler->removeByOwner(this);
    disposeMade();
    _levels.clear();
    _finger.reset();
}
