// The shops' two buy-button looks and their number texts.
#include "screens/ShopLooks.h"

#include <cmath>

#include "gyrfal/ColorMatrixFilter.h"
#include "gyrfal/DisplayObject.h"
#include "screens/elements/CustomButton.h"
#include "screens/elements/CustomTextfield.h"
#include "screens/elements/ElementsCreator.h"
#include "vo/RuleText.h"

// Gives the buy buttons their two looks and turns numbers into text. The filters exist only
// between build and drop; outside that span setBuyable sets an empty filter, though it still
// switches touch.
void ShopLooks::build() {
    _plain = gyrfal::ColorMatrixFilter::create();
    _plain->adjustSaturation(0);
    _grey = gyrfal::ColorMatrixFilter::create();
    _grey->adjustSaturation(-1);
}

void ShopLooks::setBuyable(gyrfal::DisplayObject* button, bool buyable) const {
    if (!button) return;
    // Buttons with the same look share one filter object, so adjusting a filter would change all
    // of them.
    button->setFilter(buyable ? _plain : _grey);
    button->setTouchable(buyable);
}

void ShopLooks::drop() {
    _plain.reset();
    _grey.reset();
}

std::string ShopLooks::coinsText(double coins) {
    // Victories pay fractions of a coin; a fraction cannot buy anything, so it is not shown.
    if (!std::isfinite(coins) || coins < 0) return "0";
    // Rounds down, so 12.75 coins show as 12 and 0.9 as 0; NaN, infinite and negative counts have
    // already become "0" above.
    return RuleText::real(std::floor(coins));
}

// Unlike coinsText this does not round down, since rule values may have a fraction.
std::string ShopLooks::numberText(double value) { return RuleText::real(value); }

std::shared_ptr<CustomButton> ShopLooks::addBuyButton(ElementsCreator& factory, const std::string& key,
                                                      gyrfal::DisplayObjectContainer& layer, int index,
                                                      std::function<void()> buy) {
    // The callback is moved into the button's handler, which drops the touch event.
    auto button = factory.addButton(key, layer, [buy = std::move(buy)](gyrfal::TouchEvent&) { buy(); });
    button->setName("buy" + std::to_string(index));
    return button;
}

std::shared_ptr<CustomTextfield> ShopLooks::addText(ElementsCreator& factory, const std::string& key,
                                                    gyrfal::DisplayObjectContainer& layer, const std::string& text) {
    auto field = factory.addText(key, layer, true, text);
    field->setName(key);
    field->setTouchable(false);
    return field;
}
