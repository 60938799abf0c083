// What the two shops share in how they show things: the plain and the grey look of a buy
// button (a grey button takes no touches), the coin count as text, and texts that let taps
// through to the controls under them.
#pragma once

#include <functional>
#include <memory>
#include <string>

class CustomButton;
class CustomTextfield;
class ElementsCreator;
namespace gyrfal {
class ColorMatrixFilter;
class DisplayObject;
class DisplayObjectContainer;
}  // namespace gyrfal

class ShopLooks {
public:
    // Makes the two filters: saturation 0 (plain) and -1 (grey).
    void build();
    // Plain and touchable, or grey and deaf to touches. Nothing for a button that is gone.
    void setBuyable(gyrfal::DisplayObject* button, bool buyable) const;
    void drop();

    // The coins as the shops show them: the whole coins that can be spent.
    static std::string coinsText(double coins);
    // A price or level value from the rules as text ("550", "7.5").
    static std::string numberText(double value);
    // The buy button of row `index` from its layout record, named "buy" + index (the purchase
    // sound's name), running `buy` on a press.
    static std::shared_ptr<CustomButton> addBuyButton(ElementsCreator& factory, const std::string& key,
                                                      gyrfal::DisplayObjectContainer& layer, int index,
                                                      std::function<void()> buy);
    // A shop text from its layout record, showing `text` (none: the key's phrase), named after
    // its key. It lies on controls, so it lets their taps through.
    static std::shared_ptr<CustomTextfield> addText(ElementsCreator& factory, const std::string& key,
                                                    gyrfal::DisplayObjectContainer& layer,
                                                    const std::string& text = "");

private:
    std::shared_ptr<gyrfal::ColorMatrixFilter> _plain, _grey;
};
