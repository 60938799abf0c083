// The medal shop's rows, purchases and refund.
#include "screens/ScreenMedals.h"

#include <algorithm>
#include <cmath>

#include "gyrfal/DisplayObjectContainer.h"
#include "proxy/MedalProxy.h"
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
#include "vo/PlayerVO.h"
#include "vo/RuleText.h"

namespace {

// Sells medal levels for GV::coins and keeps the screen's own _levels, the medal fields in GV and
// the drawn rows in step. initScreen fills _levels through profileLevel, and prices, purchases and
// the refund are then worked out from that copy. A purchase or reset goes through
// changeMedalsLevel, which writes the copy and GV together, and afterwards redraws the rows and
// saves the profile. Both take their costs from getMedalCost.
bool isMedal(int medalId) { return medalId >= 0 && medalId < ScreenMedals::MEDALS; }

// The profile's level of a medal as a whole level from 0 to the top. A level never set (a
// slot saved without it) or out of range would otherwise price and sell levels that do not
// exist.
int profileLevel(int medalId) {
    double stored = MedalProxy::medalLevelOf(medalId);
    // 2.7 becomes 2, -1 becomes 0 and 9 becomes 4. The finite test comes first because a NaN
    // compares false in clamp and would reach the int cast, which has no defined result for it.
    double level = std::isfinite(stored) ? std::clamp(std::floor(stored), 0.0, double(ScreenMedals::TOP_LEVEL)) : 0;
    // NaN differs from every number, itself included, so that case is logged too. The corrected
    // level is only returned, not written back to the profile here.
    if (level != stored)
        runtime::debugLog("ScreenMedals.initScreen() medal " + *MedalProxy::instance().getNameMedalByID(medalId) +
                          " level " + RuleText::real(stored) + " is read as " + RuleText::real(level));
    return static_cast<int>(level);
}

}  // namespace

ScreenMedals::ScreenMedals(ScreensManager& manager) : ScreenBase(manager) {}

std::optional<std::string> ScreenMedals::id() const { return GV::SCREEN_FEATURES; }

void ScreenMedals::initScreen() {
    auto layer = _manager.container();
    auto& make = factory();

    _looks.build();
    // Filled before the rows are built, since the indicator frames and price(i) read it.
    for (int i = 0; i < MEDALS; ++i) _levels[i] = profileLevel(i);

    make.addImage(ASSET_BACK_BG, *layer);
    make.addImage(ASSET_BG_DRAGON_LEFT, *layer);
    make.addImage(ASSET_BG_DRAGON_RIGHT, *layer)->setScaleX(-1);
    make.addImage(ASSET_BG_PANELDOWN2, *layer);
    make.addImage("AssetBgPanelForMoney", *layer);
    make.addImage("AssetBgPanelForButton2", *layer);
    make.addImage("AssetMedals", *layer);
    make.addButton("medal_btnClose", *layer, [this](auto&&...) { exit(); });
    make.addButton("medal_btnReset", *layer, [this](auto&&...) { reset(); });
    _coins = ShopLooks::addText(make, "SceenMedalsUpgrades_tf_moneyAll", *layer, ShopLooks::coinsText(GV::coins));
    ShopLooks::addText(make, "ScreenShop_tf_reset", *layer);

    for (int i = 0; i < MEDALS; ++i) {
        auto indicator = make.addClip("medal_indicator" + std::to_string(i), *layer);
        indicator->setCurrentFrame(_levels[i]);
        _indicators[i] = indicator;
        _prices[i] = ShopLooks::addText(make, "SceenMedalsUpgrades_tf_money" + std::to_string(i), *layer,
                                        ShopLooks::numberText(price(i)));
        // i is captured by value, so each button keeps its own medal id after the loop has moved
        // on.
        _buy[i] = ShopLooks::addBuyButton(make, "medal_btnbuy" + std::to_string(i), *layer, i, [this, i] { buyLevel(i); });
    }
    // The loop above does not look at the coins; this pass decides which buttons are buyable.
    updateMedals();
    rememberMade(*layer);
}

void ScreenMedals::exit(const gyrfal::TouchEvent*) { _manager.setScreen(_manager.getScreenMap()); }

void ScreenMedals::remove() {
    disposeMade();
    // Emptied handles lock to null, so a later redraw skips the coin, indicator and price widgets.
    _coins.reset();
    std::fill(_indicators.begin(), _indicators.end(), std::weak_ptr<CustomClip>());
    std::fill(_prices.begin(), _prices.end(), std::weak_ptr<CustomTextfield>());
    std::fill(_buy.begin(), _buy.end(), std::weak_ptr<CustomButton>());
    _looks.drop();
}

double ScreenMedals::getMedalCost(int medalId, int level) const {
    auto name = MedalProxy::instance().getNameMedalByID(medalId);
    // A 0 can also mean an unknown medal or rules that are not loaded, so it does not prove that a
    // level exists. buyLevel checks the level itself for that reason.
    if (!name || !GV::gamesettings) return 0;
    return GV::gamesettings->getPropertyMedal(*name, level, PlayerVO::TAG_COST);
}

// A medal at level 2 gives the cost of level 3; at level 4 the cap gives the cost of level 4
// again.
double ScreenMedals::price(int medalId) const { return getMedalCost(medalId, std::min(level(medalId) + 1, TOP_LEVEL)); }

void ScreenMedals::updateMedals() {
    for (int i = 0; i < MEDALS; ++i) {
        if (auto indicator = _indicators[i].lock()) indicator->setCurrentFrame(_levels[i]);
        // At the top the text shows the top level's own cost beside a grey button.
        if (auto text = _prices[i].lock()) text->setText(ShopLooks::numberText(price(i)));
        // The same two conditions as in buyLevel, so a button is marked buyable exactly when a tap
        // on it would go through.
        _looks.setBuyable(_buy[i].lock().get(), _levels[i] < TOP_LEVEL && GV::coins >= price(i));
    }
}

void ScreenMedals::changeMedalsLevel(int medalId, int level) {
    // medalId must already be 0 to 5: buyLevel checks it and reset loops within it. The cases
    // below have to keep the same id order as the rows.
    _levels[medalId] = level;
    switch (medalId) {
        case 0: GV::medalAttackLevel = level; break;
        case 1: GV::medalBlockLevel = level; break;
        case 2: GV::medalVampireLevel = level; break;
        case 3: GV::medalFireLevel = level; break;
        case 4: GV::medalWaterLevel = level; break;
        case 5: GV::medalEarthLevel = level; break;
        default: break;
    }
}

void ScreenMedals::showCoins() {
    if (auto text = _coins.lock()) text->setText(ShopLooks::coinsText(GV::coins));
}

void ScreenMedals::buyLevel(int medalId) {
    if (!isMedal(medalId)) return;
    // At the top level this is 5, which the test below refuses whatever its cost turns out to be.
    const int next = _levels[medalId] + 1;
    const double cost = getMedalCost(medalId, next);
    // Both checks run on every tap, so no number of taps spends coins that are not there or
    // lifts a medal past its top level.
    if (GV::coins >= cost && next <= TOP_LEVEL) {
        GV::coins = std::max(0.0, GV::coins - cost);
        // Raised before the price text is redrawn, because price() reads _levels: after level 2 is
        // bought the text shows the cost of level 3.
        changeMedalsLevel(medalId, next);
        if (auto indicator = _indicators[medalId].lock()) indicator->setCurrentFrame(next);
        if (auto text = _prices[medalId].lock()) text->setText(ShopLooks::numberText(price(medalId)));
        showCoins();
    }
    // Covers all the medals, since the coins just spent may put another one out of reach.
    updateMedals();
    SaveGame::instance().saveProfile();
}

void ScreenMedals::reset() {
    double refund = 0;
    for (int i = 0; i < MEDALS; ++i) {
        // The refund is worked out from the rules, not from a record of payments: a medal at level
        // 3 gives back the costs of levels 1, 2 and 3.
        for (int level = 1; level <= _levels[i]; ++level) refund += getMedalCost(i, level);
        // Comes after the sum, as it zeroes the level that bounds the loop above.
        changeMedalsLevel(i, 0);
    }
    // Added before the redraw, which shows the balance and compares prices with it.
    GV::coins += refund;
    showCoins();
    updateMedals();
    SaveGame::instance().saveProfile();
}
