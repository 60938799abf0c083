// Pressed look and triggering of buttons.
#include "gyrfal/Button.h"

#include <cmath>

namespace gyrfal {

namespace {
// A touch that strays this far outside the button lets go of it.
constexpr float kMaxDragDistance = 50;
}

// Runs a button's press cycle over a skin image and an optional label, both held in one inner
// sprite so they shrink and fade together. hitTest() answers with the button itself, and onTouch()
// moves _isDown from began to ended. setPressed() is the one place that turns that state into a
// picture, scale and offset.
std::shared_ptr<Button> Button::create(std::shared_ptr<Texture> upState, const std::string& text,
                                       std::shared_ptr<Texture> downState) {
    if (!upState) return nullptr;
    std::shared_ptr<Button> b(new Button(std::move(upState), text, std::move(downState)));
    b->initButton();
    return b;
}

Button::Button(std::shared_ptr<Texture> up, std::string text, std::shared_ptr<Texture> down)
    : _up(std::move(up)), _down(std::move(down)), _text(std::move(text)) {}

void Button::initButton() {
    _contents = Sprite::create();
    _background = Image::create(_up);
    _contents->addChild(_background);
    addChild(_contents);
    _textBounds = {0, 0, _up->width(), _up->height()};
    addEventListener(events::Touch, this, &Button::onTouch);
}

void Button::setUpState(std::shared_ptr<Texture> t) {
    if (!t) return;
    _up = std::move(t);
    // A pressed button showing its down skin keeps it; the new up skin appears on release.
    if (!_isDown || !_down) {
        _background->setTexture(_up);
        _background->readjustSize();
    }
}

void Button::setDownState(std::shared_ptr<Texture> t) {
    _down = std::move(t);
    // Applies the pressed look again, since gaining or losing a down skin switches between picture
    // and shrinking.
    if (_isDown) setPressed(true);
}

void Button::setEnabled(bool e) {
    if (_enabled == e) return;
    _enabled = e;
    _contents->setAlpha(e ? 1.0f : _alphaWhenDisabled);
    // Drops a press in progress, so the end of that touch no longer triggers.
    if (!e) setPressed(false);
}

void Button::setLabel(std::shared_ptr<DisplayObject> label) {
    if (_label) _contents->removeChild(_label);
    _label = std::move(label);
    if (_label) _contents->addChild(_label);
}

void Button::setPressed(bool down) {
    _isDown = down;
    // Pressed without a picture of its own, the up picture shrinks about its centre.
    const bool shrink = down && !_down;
    _background->setTexture(down && _down ? _down : _up);
    _background->readjustSize();
    _contents->setScale(shrink ? _scaleWhenDown : 1);
    // Half of the lost size on each side: a skin 100 wide at 0.9 moves by 5 and spans 5 to 95.
    if (shrink) _contents->setPosition((1 - _scaleWhenDown) / 2 * _up->width(), (1 - _scaleWhenDown) / 2 * _up->height());
    else _contents->setPosition(0, 0);
}

std::shared_ptr<DisplayObject> Button::hitTest(Point local) {
    if (!visible() || !touchable() || disposed()) return nullptr;
    if (DisplayObjectContainer::hitTest(local)) return shared_from_this();
    return nullptr;
}

void Button::onTouch(runtime::Event& e) {
    auto* event = dynamic_cast<TouchEvent*>(&e);
    if (!event || !_enabled) return;
    const Touch* touch = event->getTouch(this);
    if (!touch) return;
    if (touch->phase == TouchPhase::Began && !_isDown) {
        setPressed(true);
    } else if (touch->phase == TouchPhase::Moved && _isDown) {
        // Straying ends the press for good: coming back does not restore it, since only a new
        // touch that begins here presses.
        Rectangle b = getBounds(nullptr);  // root space: where touches are
        if (touch->globalX < b.x - kMaxDragDistance || touch->globalY < b.y - kMaxDragDistance ||
            touch->globalX > b.right() + kMaxDragDistance || touch->globalY > b.bottom() + kMaxDragDistance)
            setPressed(false);
    } else if (touch->phase == TouchPhase::Ended && _isDown) {
        // Released before the event goes out, so listeners already find isDown() false.
        setPressed(false);
        auto self = shared_from_this();  // a "triggered" listener may remove the button
        dispatchEventWith(events::Triggered, true);
    }
}

void Button::dispose() {
    _label.reset();
    DisplayObjectContainer::dispose();
}

}  // namespace gyrfal
