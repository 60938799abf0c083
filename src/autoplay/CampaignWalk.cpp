// The campaign's way from screen to screen between battles, tap by tap.
#include "autoplay/CampaignWalk.h"

#include <cmath>
#include <functional>
#include <vector>

#include "GameDriver.h"
#include "gyrfal/DisplayObject.h"
#include "gyrfal/DisplayObjectContainer.h"
#include "gyrfal/MovieClip.h"
#include "screens/IScreens.h"
#include "screens/ScreensManager.h"
#include "settings/GV.h"
#include "settings/GameSettings.h"
#include "singletons/POPUP.h"

namespace {
// Walks the screens between two battles by tapping named controls, one decision at a time. frame()
// is the pulse: it first finishes a tap under way, then waits out switches and the settle count,
// closes a popup if one is up, and lets act() pick the handler for the screen on show. The
// handlers look controls up by name, read their frames as state and end in tap(), which puts the
// finger down and leaves the lift to later frames. _waiting is rewritten along the way so that
// where() can tell what the walk is stuck on.
constexpr int kSlots = 3;
constexpr int kSpells = 9;
constexpr int kMedals = 6;
const char* const kSides[] = {"Human", "Ork", "Elf"};  // side selection's order
}  // namespace

CampaignWalk::CampaignWalk(GameDriver& driver, std::string side) : _driver(driver), _side(std::move(side)) {}

// Dropping the remembered screen makes the next frame() treat whatever is on show as new, so its
// settle count starts from zero even if the same screen object is still up.
void CampaignWalk::restart() {
    _shopVisited = _medalsVisited = _bought = false;
    _screen.reset();
    _settle = 0;
    _waiting = "the way on from the battle";
}

std::string CampaignWalk::where() const {
    std::string id = "(none)";
    if (_screen) id = _screen->id().value_or("(a screen without id)");
    return id + ": " + _waiting;
}

bool CampaignWalk::frame() {
    // This comes before the switch check because a finger that is down has to lift even when its
    // touch has already set a screen switch going.
    if (_finger.busy()) {
        _finger.step(_driver);
        return false;
    }
    auto* screens = _driver.screens();
    if (!screens || screens->switching() || !screens->getScreen()) {
        _settle = 0;
        _waiting = "a screen switch";
        return false;
    }
    auto current = screens->getScreen();
    // The battle screen is handed back at once, without the settle wait; the same test keeps act()
    // from ever seeing it.
    if (current == screens->getScreenGame()) return true;
    if (current != _screen) {
        _screen = current;
        _settle = 0;
        _bought = false;
    }
    // A new screen is acted on at its 12th standing frame. The count then restarts, so a tap that
    // changed nothing is tried again after another 12 frames, not counting those the finger itself
    // takes.
    if (++_settle < SETTLE_FRAMES) return false;
    _settle = 0;
    // A popup over a screen (a spell's help) takes every touch until it is closed.
    auto& popup = POPUP::instance();
    if (popup.isShown()) {
        // The names are tried in order and the first one the popup has is tapped. The control
        // comes from the popup itself, since control() looks in the screens' container.
        for (const char* close : {"help_spell_close", "help_close"})
            if (auto c = popup.control(close)) {
                tap(c, close);
                return false;
            }
        _waiting = "a popup without a close button";
        return false;
    }
    act(current);
    return false;
}

void CampaignWalk::act(const std::shared_ptr<IScreens>& screen) {
    auto& m = *_driver.screens();
    if (screen == m.getScreenMainMenu()) mainMenu();
    else if (screen == m.getScreenSlot()) slots();
    else if (screen == m.getScreenSelectClass()) selectSide();
    else if (screen == m.getScreenMap()) map();
    else if (screen == m.getScreenShop()) spellShop();
    else if (screen == m.getScreenMedals()) medalShop();
    else if (screen == m.getScreenVictory()) tap("btnVictoryPlay");
    else _waiting = "a screen the campaign does not pass";
}

void CampaignWalk::mainMenu() { tap("AssetButtonNewgameBig"); }

void CampaignWalk::slots() {
    // The portrait of a stored slot shows its side.
    double sideFrame = GV::gamesettings ? GV::gamesettings->getPropertyPlayerByID(_side, "frame") : 0;
    // Casting NaN or infinity to int is undefined, so a side without a usable frame number counts
    // as 0 before the comparison below.
    if (!std::isfinite(sideFrame)) sideFrame = 0;
    int mine = 0, empty = 0, stored = 0;
    for (int n = 1; n <= kSlots; ++n) {
        const std::string suffix = std::to_string(n);
        if (!control("AssetSlot" + suffix)) continue;
        // Frame 1 marks a stored slot and any other frame an empty one. With slot 1 stored by
        // another side, slot 2 empty and slot 3 stored by this side, stored is 1, empty is 2 and
        // mine is 3, so slot 3 is tapped.
        if (frameOf("AssetSlot" + suffix) == 1) {
            if (!stored) stored = n;
            if (!mine && frameOf("PlacePortraitSlot" + suffix) == static_cast<int>(sideFrame)) mine = n;
        } else if (!empty) {
            empty = n;
        }
    }
    // All three slots taken by other sides: the first goes on with its own side.
    const int pick = mine ? mine : empty ? empty : stored;
    if (!pick) {
        _waiting = "a slot";
        return;
    }
    tap("AssetSlot" + std::to_string(pick));
}

void CampaignWalk::selectSide() {
    for (int n = 1; n <= 3; ++n)
        if (_side == kSides[n - 1]) {
            tap("FrameAvatar" + std::to_string(n));
            return;
        }
    _waiting = "a side the selection offers, not " + _side;
}

void CampaignWalk::map() {
    // An alert counts as showing when it exists, is visible and is not fully faded out; a clip
    // left on the map with alpha 0 does not send the walk shopping.
    auto showing = [this](const char* name) {
        auto alert = control(name);
        return alert && alert->visible() && alert->alpha() > 0;
    };
    // The flag is set once the finger is really down, so a shop button that takes no touch lets
    // the walk go on to the medals or a level. Without the flag, an alert still showing after the
    // visit would send the walk back into the shop again and again.
    if (!_shopVisited && showing("AlertShop") && tap("ButtonShop")) {
        _shopVisited = true;
        return;
    }
    if (!_medalsVisited && showing("AlertMedals") && tap("ButtonMedals")) {
        _medalsVisited = true;
        return;
    }
    // The level clips carry their numbers as names; the next level to win shows frame 2, and
    // with every level won the last one is fought again.
    std::shared_ptr<gyrfal::DisplayObject> next, last;
    std::string nextName, lastName;
    // The numbering has to run from 1 without a gap, because the first missing name ends the
    // search.
    for (int n = 1;; ++n) {
        const std::string name = std::to_string(n);
        auto clip = control(name);
        if (!clip) break;
        last = clip;
        lastName = name;
        if (!next && frameOf(name) == 2) {
            next = clip;
            nextName = name;
        }
    }
    if (next) tap(next, "level " + nextName);
    else if (last) tap(last, "level " + lastName);
    else _waiting = "a level on the map";
}

namespace {
// The cheapest-looking choice: the lowest level among the buy buttons that take touches.
int lowestBuyable(const std::vector<int>& candidates, const std::function<int(int)>& levelOf,
                  const std::function<bool(int)>& buyable) {
    // Only a strictly lower level replaces the pick, so a tie goes to the earlier candidate: ids
    // 4, 7, 2 at levels 2, 1, 1, all buyable, give 7. With nothing buyable the answer is -1.
    int best = -1, bestLevel = 0;
    for (int i : candidates) {
        if (!buyable(i)) continue;
        const int level = levelOf(i);
        if (best < 0 || level < bestLevel) {
            best = i;
            bestLevel = level;
        }
    }
    return best;
}
}  // namespace

void CampaignWalk::spellShop() {
    if (!_bought) {
        _bought = true;  // one try a visit; what cannot be bought now waits for the next
        auto buyable = [this](int i) {
            auto b = control("buy" + std::to_string(i));
            return b && b->touchable();
        };
        auto levelOf = [this](int i) { return frameOf("level_indicator" + std::to_string(i)); };
        std::vector<int> active;
        for (int c = 1; c <= 3; ++c) {
            // The icon's frame number is the spell's id, and the same id names its buy button and
            // level indicator. The range check drops the -1 of a missing icon and any frame
            // outside 0 to 8.
            const int id = frameOf("shopSpellIcon" + std::to_string(c));
            if (id >= 0 && id < kSpells) active.push_back(id);
        }
        // Only the spells the battle casts (the icons show them) are worth coins to the bot.
        const int pick = lowestBuyable(active, levelOf, buyable);
        if (pick >= 0 && tap("buy" + std::to_string(pick))) return;
    }
    // Reached when nothing could be bought, or on the next settled turn after a purchase, when
    // _bought skips the block above.
    tap("shop_btnClose");
}

void CampaignWalk::medalShop() {
    if (!_bought) {
        _bought = true;
        std::vector<int> all;
        // Unlike the spells, all the medals compete, ids 0 to 5.
        for (int i = 0; i < kMedals; ++i) all.push_back(i);
        const int pick = lowestBuyable(
            all, [this](int i) { return frameOf("medal_indicator" + std::to_string(i)); },
            [this](int i) {
                auto b = control("buy" + std::to_string(i));
                return b && b->touchable();
            });
        if (pick >= 0 && tap("buy" + std::to_string(pick))) return;
    }
    tap("medal_btnClose");
}

bool CampaignWalk::tap(const std::string& name) { return tap(control(name), name); }

bool CampaignWalk::tap(const std::shared_ptr<gyrfal::DisplayObject>& control, const std::string& name) {
    if (!control) {
        _waiting = name + ", which is not on the screen";
        return false;
    }
    // The aim is worked out at the moment of the tap, from the tree as it stands, so a control
    // that has moved or been covered since the last try is judged afresh.
    auto at = Finger::pointOn(*_driver.stage(), *control);
    if (!at) {
        _waiting = name + ", which takes no touch";
        return false;
    }
    // This only presses. The lift comes from the busy branch at the top of frame(), so true here
    // means a tap has begun, not that the screen has reacted.
    _finger.tap(_driver, *at);
    _waiting = "the way on after the tap on " + name;
    return true;
}

std::shared_ptr<gyrfal::DisplayObject> CampaignWalk::control(const std::string& name) const {
    auto* screens = _driver.screens();
    auto layer = screens ? screens->container() : nullptr;
    return layer ? layer->getChildByName(name) : nullptr;
}

// Gives -1 both for a missing control and for one that is not a movie clip, so comparisons with a
// real frame number simply fail.
int CampaignWalk::frameOf(const std::string& name) const {
    auto clip = std::dynamic_pointer_cast<gyrfal::MovieClip>(control(name));
    return clip ? clip->currentFrame() : -1;
}
