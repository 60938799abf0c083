// A button of up and down skins. Pressed, it shows the down skin, or without one its up skin
// shrunk to 90 % about its centre; a touch that ends on it sends "triggered". Disabled, it is
// drawn at half alpha and ignores touches (they still bubble on). The label is data for a text field that a
// label object (see setLabel) shows inside the text bounds.
#pragma once

#include <memory>
#include <string>

#include "gyrfal/DisplayObjectContainer.h"
#include "gyrfal/Image.h"
#include "gyrfal/TouchEvent.h"

namespace gyrfal {

class Button : public DisplayObjectContainer {
public:
    // Null without an up skin.
    static std::shared_ptr<Button> create(std::shared_ptr<Texture> upState, const std::string& text = "",
                                          std::shared_ptr<Texture> downState = nullptr);

    const std::shared_ptr<Texture>& upState() const { return _up; }
    const std::shared_ptr<Texture>& downState() const { return _down; }
    void setUpState(std::shared_ptr<Texture> t);
    void setDownState(std::shared_ptr<Texture> t);
    bool enabled() const { return _enabled; }
    void setEnabled(bool e);
    // Whether it is pressed right now (a touch began on it and has not left or ended).
    bool isDown() const { return _isDown; }
    float scaleWhenDown() const { return _scaleWhenDown; }
    void setScaleWhenDown(float s) { _scaleWhenDown = s; }
    float alphaWhenDisabled() const { return _alphaWhenDisabled; }
    bool useHandCursor() const { return _useHandCursor; }
    void setUseHandCursor(bool h) { _useHandCursor = h; }

    // Label data. The text bounds default to the whole button.
    const std::string& text() const { return _text; }
    void setText(std::string t) { _text = std::move(t); }
    const Rectangle& textBounds() const { return _textBounds; }
    void setTextBounds(const Rectangle& r) { _textBounds = r; }
    // An object drawn above the skin and moved with the pressed look (a text field).
    void setLabel(std::shared_ptr<DisplayObject> label);
    const std::shared_ptr<DisplayObject>& label() const { return _label; }
    // The skin image.
    const std::shared_ptr<Image>& background() const { return _background; }

    // Touches on any part of the button are the button's.
    std::shared_ptr<DisplayObject> hitTest(Point local) override;
    void dispose() override;

protected:
    // Subclasses are made like create() does: construct, then build the skin and touch handling.
    Button(std::shared_ptr<Texture> up, std::string text, std::shared_ptr<Texture> down);
    void initButton();

private:
    void onTouch(runtime::Event& e);
    void setPressed(bool down);

    std::shared_ptr<Texture> _up, _down;
    std::shared_ptr<Sprite> _contents;
    std::shared_ptr<Image> _background;
    std::shared_ptr<DisplayObject> _label;
    std::string _text;
    Rectangle _textBounds;
    bool _enabled = true, _isDown = false, _useHandCursor = true;
    float _scaleWhenDown = 0.9f, _alphaWhenDisabled = 0.5f;
};

}  // namespace gyrfal
