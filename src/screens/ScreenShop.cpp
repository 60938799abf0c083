// The spell shop's grid, purchases, choices and refund.
#include "screens/ScreenShop.h"

#include <algorithm>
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
#include "singletons/POPUP.h"
#include "vo/PlayerVO.h"
#include "vo/RuleText.h"

namespace {

// Sells spell levels and lets the player choose one active spell of each of three kinds. Levels
// and choices live only in GV, stored by spell key, and the screen reads them afresh through
// storedLevel and activeSpellId instead of keeping a copy. The grid takes id c - 1 and every third
// id after it as kind c, which has to agree with categoryOf. buyLevel and reset change GV first,
// then redraw through updateAll and save the profile.
constexpr int kSpells = SpellProxy::SPELL_COUNT;

// The profile's active spell of kind 1, 2 or 3.
std::optional<std::string>& activeSlot(int category) {
    // The result is a reference, so assigning to it changes the profile's field. Any number other
    // than 1 or 2 lands on the third slot.
    switch (category) {
        case 1: return GV::activeSpell1;
        case 2: return GV::activeSpell2;
        default: return GV::activeSpell3;
    }
}

// The optional is dereferenced as it comes, so the id must be one the proxy knows; callers test it
// with isSpell or loop below kSpells.
std::string keyOf(int spellId) { return *SpellProxy::instance().getNameSpellByID(spellId); }

int categoryOf(int spellId) { return SpellProxy::instance().getCategoryByID(spellId); }

bool isSpell(int spellId) { return spellId >= 0 && spellId < kSpells; }

// The stored level of a spell as a level the shop can sell from: a missing key is 0.
int storedLevel(int spellId) {
    if (!isSpell(spellId)) return 0;
    // find is used because operator[] would add an entry for a spell that was merely looked up. An
    // out-of-range level is clamped in the result only; the stored entry stays as it is.
    auto it = GV::dicPlayerSpellLevel.find(keyOf(spellId));
    int level = it == GV::dicPlayerSpellLevel.end() ? 0 : it->second;
    return std::clamp(level, 0, ScreenShop::TOP_LEVEL);
}

// Random and replace spells show their count; a boom spell's value is a mask, not shown.
bool hasValueText(int spellId) { return categoryOf(spellId) != 2; }

// This helper and setText skip a widget that is gone or was never made, so the redraw loops need
// no checks of their own.
void setFrame(const std::weak_ptr<CustomClip>& clip, int frame) {
    if (auto c = clip.lock()) c->setCurrentFrame(frame);
}

void setText(const std::weak_ptr<CustomTextfield>& field, const std::string& text) {
    if (auto f = field.lock()) f->setText(text);
}

}  // namespace

ScreenShop::ScreenShop(ScreensManager& manager) : ScreenBase(manager) {}

std::optional<std::string> ScreenShop::id() const { return GV::SCREEN_SHOP; }

void ScreenShop::initScreen() {
    auto layer = _manager.container();
    auto& make = factory();

    _looks.build();
    make.addImage("AssetScreenShopMagic_bg", *layer);
    make.addButton("shop_btnClose", *layer, [this](auto&&...) { exit(); });
    make.addButton("shop_btnReset", *layer, [this](auto&&...) { reset(); });
    ShopLooks::addText(make, "ScreenShop_tf_reset", *layer);
    _coins = ShopLooks::addText(make, "ScreenShop_tf_moneyAll", *layer, ShopLooks::coinsText(GV::coins));

    for (int c = 1; c <= 3; ++c) {
        _icons[c - 1] = make.addClip("shopSpellIcon" + std::to_string(c), *layer);
        _helps[c - 1] = make.addClip("shopSpellHelp" + std::to_string(c), *layer,
                                     [this, c](gyrfal::TouchEvent&) { showHelpSpell(c); });
    }

    // Grouped by kind, in id order within a kind; all start not chosen (the last frame).
    for (int c = 1; c <= 3; ++c)
        for (int i = c - 1; i < kSpells; i += 3) {
            auto frame = make.addClip("frame" + std::to_string(i), *layer,
                                      [this, i](gyrfal::TouchEvent&) { selectSpell(i); });
            frame->setCurrentFrame(frame->numFrames() - 1);
            _frames[i] = frame;
        }
    // Has to follow the loop above: it needs the frame handles, and it marks the active spells
    // over the not chosen look.
    initSpellIcons();

    for (int i = 0; i < kSpells; ++i)
        _prices[i] = ShopLooks::addText(make, "ScreenShop_tf_money" + std::to_string(i), *layer,
                                        ShopLooks::numberText(price(i)));
    for (int i = 0; i < kSpells; ++i) {
        _values[i].reset();
        if (!hasValueText(i)) continue;
        // The value belongs to the level owned now, step 0, while the price belongs to the next
        // one, step 1. A value the rules lack leaves the text empty.
        auto text = ShopLooks::addText(make, "ScreenShop_tf_value" + std::to_string(i), *layer,
                                       getSpellMagicLevelParam(i, 0, PlayerVO::TAG_VALUE).value_or(""));
        text->setAutoScale(true);
        _values[i] = text;
    }
    for (int i = 0; i < kSpells; ++i) {
        auto indicator = make.addClip("level_indicator" + std::to_string(i), *layer);
        indicator->setCurrentFrame(storedLevel(i));
        indicator->setTouchable(false);  // a tap on it is a tap on the spell's frame
        _indicators[i] = indicator;
        _buy[i] = ShopLooks::addBuyButton(make, "btnbuy" + std::to_string(i), *layer, i, [this, i] { buyLevel(i); });
    }
    // Sets which buttons are buyable, something the loops above do not work out from the coins.
    updateAll();
    rememberMade(*layer);
}

void ScreenShop::exit(const gyrfal::TouchEvent*) { _manager.setScreen(_manager.getScreenMap()); }

void ScreenShop::remove() {
    disposeMade();
    _coins.reset();
    for (auto* list : {&_icons, &_helps}) std::fill(list->begin(), list->end(), std::weak_ptr<CustomClip>());
    for (auto* list : {&_frames, &_indicators}) std::fill(list->begin(), list->end(), std::weak_ptr<CustomClip>());
    for (auto* list : {&_prices, &_values}) std::fill(list->begin(), list->end(), std::weak_ptr<CustomTextfield>());
    std::fill(_buy.begin(), _buy.end(), std::weak_ptr<CustomButton>());
    _looks.drop();
}

int ScreenShop::getSpellMagicLevelParam(int spellId, int step) const {
    // Gives a level number, not a rule value: step 1 from level 2 is 3, and from TOP_LEVEL it
    // stays TOP_LEVEL. A spell at the top therefore shows that level's own cost.
    return std::min(storedLevel(spellId) + step, TOP_LEVEL);
}

std::optional<std::string> ScreenShop::getSpellMagicLevelParam(int spellId, int step, const std::string& tag) const {
    if (!GV::gamesettings || !isSpell(spellId)) return std::nullopt;
    // The rules are looked up by the two parts the proxy parses from the spell's key, then by
    // level and tag.
    auto parts = SpellProxy::instance().getParseSpellInfo(keyOf(spellId));
    return GV::gamesettings->getSpellMagicLevelParam(parts[0], parts[1], getSpellMagicLevelParam(spellId, step), tag);
}

double ScreenShop::price(int spellId) const {
    // A level the rules do not price costs nothing, as the map's shop alert counts it.
    auto cost = getSpellMagicLevelParam(spellId, 1, PlayerVO::TAG_COST);
    return cost ? RuleText::toReal(*cost) : 0;
}

void ScreenShop::updateAll() {
    // Goes over all the spells, since spending or regaining coins changes what is affordable in
    // the other rows too.
    for (int i = 0; i < kSpells; ++i) {
        double cost = price(i);
        setText(_prices[i], ShopLooks::numberText(cost));
        if (hasValueText(i)) setText(_values[i], getSpellMagicLevelParam(i, 0, PlayerVO::TAG_VALUE).value_or(""));
        setFrame(_indicators[i], storedLevel(i));
        // Matches the test in buyLevel, so a button is marked buyable exactly when a tap on it
        // would go through.
        _looks.setBuyable(_buy[i].lock().get(), GV::coins >= cost && storedLevel(i) < TOP_LEVEL);
    }
}

void ScreenShop::showCoins() { setText(_coins, ShopLooks::coinsText(GV::coins)); }

int ScreenShop::activeSpellId(int category) {
    auto& slot = activeSlot(category);
    auto& spells = SpellProxy::instance();
    // A key passes only if it names a known spell of the wanted kind; otherwise the search goes on
    // to the next candidate.
    auto fits = [&](const std::optional<std::string>& key) {
        auto id = key ? spells.getIDByName(*key) : std::nullopt;
        return id && categoryOf(*id) == category ? id : std::nullopt;
    };
    if (auto id = fits(slot)) return *id;
    // A profile without a usable spell here (a hand-edited save): the side's default spell
    // of this kind, else the fire spell of this kind, so the battle has one to cast.
    std::optional<std::string> fallback;
    // The side's defaults count from 0, so kind 1 asks for entry 0. The answer has to pass the
    // same test as the stored key.
    if (GV::gamesettings && GV::playerClassID)
        fallback = GV::gamesettings->getSpellPlayerActive(*GV::playerClassID, category - 1);
    auto id = fits(fallback);
    // For kind 2 without a usable default this is id 1, the first of that kind in the grid.
    int chosen = id ? *id : category - 1;
    runtime::debugLog("ScreenShop.initSpellIcons() active spell " + std::to_string(category) + " \"" +
                      slot.value_or("(none)") + "\" is no spell of its kind; " + keyOf(chosen) + " takes its place");
    // Written after the log line, which still quotes the rejected key. This makes a mere query
    // able to change the profile in GV, though it does not save it.
    slot = keyOf(chosen);
    return chosen;
}

void ScreenShop::initSpellIcons() {
    for (int c = 1; c <= 3; ++c) {
        int id = activeSpellId(c);
        // An icon's frame number is the spell's id, while a grid frame shows its chosen look at c
        // - 1. Frames of other spells are left alone here; showChosen is what clears them.
        setFrame(_icons[c - 1], id);
        setFrame(_frames[id], c - 1);
    }
}

void ScreenShop::showChosen(int spellId) {
    int c = categoryOf(spellId);
    // For spell 4, of kind 2, the loop visits 1, 4, 7 and so on below kSpells: 4 gets frame 1 and
    // the others their last frame. The other two kinds keep their choices.
    for (int i = c - 1; i < kSpells; i += 3)
        if (auto frame = _frames[i].lock()) frame->setCurrentFrame(i == spellId ? c - 1 : frame->numFrames() - 1);
}

void ScreenShop::setNewSpellParams(int category, int spellId) { activeSlot(category) = keyOf(spellId); }

void ScreenShop::openHelp(int spellId) {
    // When _spellHelp is set it takes the place of the popup.
    if (_spellHelp) {
        _spellHelp(spellId);
        return;
    }
    POPUP::instance().showHelpSpell(spellId);
}

void ScreenShop::selectSpell(int spellId) {
    if (!isSpell(spellId)) return;
    int c = categoryOf(spellId);
    setFrame(_icons[c - 1], spellId);
    // Asked before the slot is overwritten below. The other way round, each tap would find its own
    // spell active and open the help, instead of only a tap on the spell already chosen.
    if (activeSpellId(c) == spellId) openHelp(spellId);
    showChosen(spellId);
    setNewSpellParams(c, spellId);
    SaveGame::instance().saveProfile();
}

void ScreenShop::showHelpSpell(int category) {
    if (category < 1 || category > 3) return;
    // Besides redrawing, this goes through activeSpellId, so a slot without a usable spell is
    // filled before its help is opened.
    initSpellIcons();
    openHelp(activeSpellId(category));
}

void ScreenShop::buyLevel(int spellId) {
    if (!isSpell(spellId)) return;
    const double cost = price(spellId);
    // price caps its level, so for a spell at the top the cost is that level's own. It is this
    // uncapped number that makes the test below refuse the sale.
    const int next = storedLevel(spellId) + 1;
    // Both checks run on every tap, so no number of taps spends coins that are not there or
    // lifts a spell past its top level.
    if (GV::coins >= cost && next <= TOP_LEVEL) {
        GV::coins = std::max(0.0, GV::coins - cost);
        // operator[] creates the entry if the spell had no stored level yet.
        GV::dicPlayerSpellLevel[keyOf(spellId)] = next;
        showCoins();
    }
    updateAll();
    SaveGame::instance().saveProfile();
}

// Takes back the levels only; the active spell of each kind stays chosen.
void ScreenShop::reset() {
    double refund = 0;
    for (int i = 0; i < kSpells; ++i) {
        auto parts = SpellProxy::instance().getParseSpellInfo(keyOf(i));
        // Summed from the rules' own costs up to the stored level; a level without a cost adds
        // nothing.
        for (int level = 0; level <= storedLevel(i); ++level)
            if (GV::gamesettings)
                if (auto cost = GV::gamesettings->getSpellMagicLevelParam(parts[0], parts[1], level, PlayerVO::TAG_COST))
                    refund += RuleText::toReal(*cost);
        // Must follow the sum, because storedLevel reads this entry to bound the loop.
        GV::dicPlayerSpellLevel[keyOf(i)] = 0;
    }
    // Credited before the two redraws, which show the balance and weigh the prices against it.
    GV::coins += refund;
    showCoins();
    updateAll();
    SaveGame::instance().saveProfile();
}
