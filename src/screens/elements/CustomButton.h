// The button type the screens hold: a framework button with the up and down skins it was made
// of, a label key and the label's upper-case mode. The concrete button is ButtonDefault.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "gyrfal/Button.h"
#include "screens/elements/TouchHandler.h"

class CustomButton : public gyrfal::Button {
public:
    // Called when a touch begins on the button (see ButtonDefault).
    TouchHandler release;

    // The label key; none unless the factory sets one.
    const std::optional<std::string>& textLabel() const { return _textLabel; }
    void setTextLabel(std::optional<std::string> v) { _textLabel = std::move(v); }
    const std::shared_ptr<gyrfal::Texture>& skin1() const { return _skin1; }
    const std::shared_ptr<gyrfal::Texture>& skin2() const { return _skin2; }
    bool upperCase() const { return _upperCase; }
    void setUpperCase(bool v) { _upperCase = v; }
    const gyrfal::Point& fontXY() const { return _fontXY; }
    // Also sets the label's text bounds: that point with the button's width and height.
    void setFontXY(gyrfal::Point p);
    double fontWidth() const { return _fontWidth; }
    void setFontWidth(double v) { _fontWidth = v; }
    double fontHeight() const { return _fontHeight; }
    void setFontHeight(double v) { _fontHeight = v; }
    bool dragAndDrop() const { return _dragAndDrop; }
    void setDragAndDrop(bool v) { _dragAndDrop = v; }
    // Label style from a styled record (colour and size are kept, the framework draws the label).
    std::uint32_t fontColor() const { return _fontColor; }
    void setFontColor(std::uint32_t v) { _fontColor = v; }
    double fontSize() const { return _fontSize; }
    void setFontSize(double v) { _fontSize = v; }
    // "left", "center" or "right"; empty until a style sets it.
    const std::string& fontAlign() const { return _fontAlign; }
    void setFontAlign(std::string v) { _fontAlign = std::move(v); }

    bool translate = false;
    std::string typeButton;
    std::string typeWeapon;

    // Label, touch and removal handling; the factory calls it once after setting the fields.
    virtual void init() {}

protected:
    CustomButton(std::shared_ptr<gyrfal::Texture> skin1, const std::string& label,
                 std::shared_ptr<gyrfal::Texture> skin2);

    std::optional<std::string> _textLabel;
    std::shared_ptr<gyrfal::Texture> _skin1;
    std::shared_ptr<gyrfal::Texture> _skin2;
    std::uint32_t _state = 0;
    std::uint32_t _fontColor = 0;
    double _fontSize = 0;
    std::string _fontAlign;
    double _lineHeight = 0;
    bool _upperCase = false;
    gyrfal::Point _fontXY{0, 0};
    double _fontWidth = 0;
    double _fontHeight = 0;
    bool _dragAndDrop = false;
};
