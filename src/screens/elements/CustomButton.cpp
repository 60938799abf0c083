// The button base: skins kept beside the framework button.
#include "screens/elements/CustomButton.h"

CustomButton::CustomButton(std::shared_ptr<gyrfal::Texture> skin1, const std::string& label,
                           std::shared_ptr<gyrfal::Texture> skin2)
    : gyrfal::Button(skin1, label, skin2), _skin1(skin1), _skin2(skin2) {}

void CustomButton::setFontXY(gyrfal::Point p) {
    _fontXY = p;
    setTextBounds({p.x, p.y, width(), height()});
}
