// The save slots: built from the store on every visit, opened into GV, deleted in two taps.
#include "screens/ScreenSlots.h"

#include <cmath>

#include "framework/host/PlainNumber.h"
#include "gyrfal/DisplayObjectContainer.h"
#include "runtime/DebugLog.h"
#include "save/Cookie.h"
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
// Draws one view per save slot and handles the taps on it. Set-up loads each stored record into
// the shared GV profile in turn and reads class, level and coins from there, so GV ends up holding
// the last stored slot; a tap on a slot therefore loads that slot's record again before leaving.
// The handlers learn their slot from the last digit of the tapped control's name. The elements
// belong to the display tree, and the slot table holds weak references that are locked before use.
constexpr float kPortraitWidth = 238, kPortraitHeight = 172;
}

ScreenSlots::ScreenSlots(ScreensManager& manager) : ScreenBase(manager) {}

std::optional<std::string> ScreenSlots::id() const { return GV::SCREEN_SLOT; }

std::string ScreenSlots::slotKey(int n) { return "AssetSlot" + std::to_string(n); }

bool ScreenSlots::loadSlot(const std::string& key) {
    // An absent record returns before GV is touched, so false also means that GV still holds what
    // it held before the call.
    if (!SaveGame::instance().hasProfile(key)) return false;
    GV::playerClassID.reset();
    GV::clearProfile();
    return SaveGame::instance().loadProfile(key);
}

void ScreenSlots::initScreen() {
    auto layer = _manager.container();
    auto& f = factory();
    // Reading the slots replaces GV's profile: a defeat's count still waiting for its save
    // goes to its slot first.
    SaveGame::instance().saveUnsaved();

    f.addImage(ASSET_BACK_BG, *layer);
    f.addImage(ASSET_BG_DRAGON_LEFT, *layer);
    f.addImage(ASSET_BG_DRAGON_RIGHT, *layer)->setScaleX(-1);
    f.addImage(ASSET_BG_PANELDOWN, *layer);
    f.addImage("SlotKoronaTop", *layer);
    f.addImage("SlotKoronaDown", *layer);
    f.addButton(GV::ASSET_BUTTON_EXIT, *layer, [this](auto&) { exit(); });

    _slots = {};
    // showStored needs its slot's clip in place: it draws nothing when the weak reference no
    // longer locks, and it takes the portrait's depth from the clip.
    for (int n = 1; n <= SLOT_COUNT; ++n)
        _slots[n].clip = f.addClip(slotKey(n), *layer, [this](auto& e) { slots(e); });
    for (int n = 1; n <= SLOT_COUNT; ++n) {
        if (loadSlot(slotKey(n))) showStored(n);
        else showEmpty(n);
    }
    rememberMade(*layer);
}

void ScreenSlots::showStored(int n) {
    auto layer = _manager.container();
    auto clip = _slots[n].clip.lock();
    if (!layer || !clip) return;
    auto& f = factory();
    const std::string suffix = std::to_string(n);

    auto portrait = f.addClip("PlacePortraitSlot" + suffix, *layer);
    // Without a class id or loaded settings the portrait falls back to frame 0.
    double frame = GV::playerClassID && GV::gamesettings
                       ? GV::gamesettings->getPropertyPlayerByID(*GV::playerClassID, "frame") : 0;
    // Converting NaN or an infinity to int is undefined in C++, so such a value becomes frame 0; a
    // finite 2.9 is cut to 2.
    portrait->setCurrentFrame(std::isfinite(frame) ? static_cast<int>(frame) : 0);
    portrait->setWidth(kPortraitWidth);
    portrait->setHeight(kPortraitHeight);
    portrait->setTouchable(false);
    // The portrait was added after the clip; taking over the clip's index puts it behind. With the
    // clip at 7, the portrait lands on 7 and the clip moves up to 8.
    layer->setChildIndex(portrait, layer->getChildIndex(clip.get()));
    // Frame 1 is the look of a stored slot; deleteSlot sets it back to 0.
    clip->setCurrentFrame(1);

    auto level = addLabel("ScreenSlot_tf_level_value" + suffix, "Level " + std::to_string(GV::totalLevel));
    auto del = f.addClip("AssetButtonDeleteSlot" + suffix, *layer, [this](auto& e) { deleteSlot(e); });
    auto coins = addLabel("ScreenSlot_tf_money_value" + suffix, framework::plainNumber(GV::coins));
    _slots[n].portrait = portrait;
    _slots[n].level = level;
    _slots[n].del = del;
    _slots[n].coins = coins;
}

std::shared_ptr<CustomTextfield> ScreenSlots::addLabel(const std::string& key, const std::string& text) {
    auto label = factory().addText(key, *_manager.container(), true, text);
    label->setName(key);
    // A tap on a slot's texts reaches the slot beneath.
    label->setTouchable(false);
    return label;
}

void ScreenSlots::showEmpty(int n) {
    if (!_manager.container()) return;
    // The layout key carries the slot number, the text does not, so all empty slots show the same
    // text.
    _slots[n].empty = addLabel("ScreenSlot_tf_empty" + std::to_string(n), "ScreenSlot_tf_empty");
}

int ScreenSlots::slotOf(const gyrfal::TouchEvent& e) {
    auto* control = dynamic_cast<gyrfal::DisplayObject*>(e.currentTarget());
    if (!control || control->name().empty()) return 0;
    // For "AssetSlot2" this is '2' - '0' = 2. A last character outside '1' to '3' yields 0, which
    // the handlers take as no slot. The test for an empty name comes first because back() on an
    // empty string is undefined.
    const int n = control->name().back() - '0';
    return n >= 1 && n <= SLOT_COUNT ? n : 0;
}

void ScreenSlots::slots(gyrfal::TouchEvent& e) {
    const int n = slotOf(e);
    if (!n) return;
    const std::string key = slotKey(n);
    const bool stored = loadSlot(key);
    GV::activeSlot = key;
    _manager.setScreen(stored ? _manager.getScreenMap() : _manager.getScreenSelectClass());
}

void ScreenSlots::deleteSlot(gyrfal::TouchEvent& e) {
    const int n = slotOf(e);
    if (!n) return;
    Slot& slot = _slots[n];
    auto del = slot.del.lock();
    if (!del) return;
    // The clip's frame is the armed state: a tap at 0 flips it to 1 and returns below, the next
    // flips it back to 0 and goes on to delete.
    del->setCurrentFrame(del->currentFrame() == 1 ? 0 : 1);
    if (del->currentFrame() != 0) return;
    const std::string key = slotKey(n);
    if (!GV::saveCookie || !GV::saveCookie->isKeyExist(key)) return;

    GV::saveCookie->remove(key);
    runtime::debugLog("ScreenSlots.deleteSlot() " + key + " deleted");
    // The tapped control is among the elements removed here; the local del pointer keeps it alive
    // until the handler ends.
    for (auto element : {std::shared_ptr<gyrfal::DisplayObject>(slot.portrait.lock()),
                         std::shared_ptr<gyrfal::DisplayObject>(slot.coins.lock()),
                         std::shared_ptr<gyrfal::DisplayObject>(slot.level.lock()),
                         std::shared_ptr<gyrfal::DisplayObject>(del)})
        if (element) element->removeFromParent(true);
    slot.portrait.reset();
    slot.coins.reset();
    slot.level.reset();
    slot.del.reset();
    showEmpty(n);
    if (auto clip = slot.clip.lock()) clip->setCurrentFrame(0);
    // The slot's elements have changed since set-up, so the layer's contents are remembered anew.
    if (auto layer = _manager.container()) rememberMade(*layer);
}

void ScreenSlots::exit(const gyrfal::TouchEvent*) { _manager.setScreen(_manager.getScreenMainMenu()); }

void ScreenSlots::remove() {
    disposeMade();
    _slots = {};
}
