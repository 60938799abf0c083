// Scale modes, click dispatch and drawing of the native stage.
#include "runtime/native/NativeStage.h"

#include <algorithm>

#include "runtime/native/NativeButton.h"
#include "runtime/native/NativeRasterizer.h"

namespace runtime {

using graphics::Matrix;
using graphics::Point;

// Maps window pixels to stage space, turns presses and releases into clicks, and draws the
// children into a picture of the window's size. Hit tests use the inverse of the matrix that
// render draws with, so a click lands on what is seen there. A press is remembered through a weak
// pointer until the release, which hit-tests afresh and compares.
bool NativeStage::setScaleMode(const std::string& name) {
    if (name == "noScale") _mode = ScaleMode::NoScale;
    else if (name == "exactFit") _mode = ScaleMode::ExactFit;
    else return false;
    return true;
}

void NativeStage::setWindowSize(int width, int height) {
    _windowWidth = std::max(0, width);
    _windowHeight = std::max(0, height);
}

int NativeStage::stageWidth() const { return _mode == ScaleMode::NoScale ? _windowWidth : _designWidth; }
int NativeStage::stageHeight() const { return _mode == ScaleMode::NoScale ? _windowHeight : _designHeight; }

Matrix NativeStage::stageToWindow() const {
    // A design side of zero would divide by zero below. In exactFit, a 1024x768 design in a
    // 2048x768 window gives scales 2 and 1.
    if (_mode == ScaleMode::NoScale || _designWidth <= 0 || _designHeight <= 0) return {};
    return {static_cast<float>(_windowWidth) / static_cast<float>(_designWidth), 0, 0,
            static_cast<float>(_windowHeight) / static_cast<float>(_designHeight), 0, 0};
}

std::shared_ptr<NativeObject> NativeStage::hitAt(float x, float y) {
    const Point p = stageToWindow().inverted().apply(x, y);
    // The stage itself takes no clicks: only what is on it.
    return hitChildren(p);
}

void NativeStage::releaseButtons() {
    if (auto p = _pressed.lock())
        if (auto* b = dynamic_cast<NativeButton*>(p.get())) b->pressed = false;
}

void NativeStage::pointerDown(float x, float y) {
    auto hit = hitAt(x, y);
    // Lifts a button still down from an earlier press before that press is forgotten.
    releaseButtons();
    _pressed = hit;
    if (auto* b = dynamic_cast<NativeButton*>(hit.get())) b->pressed = true;
}

void NativeStage::pointerUp(float x, float y) {
    // Locked before the reset below loses it; null when the pressed object is gone.
    auto pressed = _pressed.lock();
    releaseButtons();
    _pressed.reset();
    auto hit = hitAt(x, y);
    // The null test matters: a press and release over nothing would otherwise compare equal.
    if (!hit || hit != pressed) return;
    const Point p = stageToWindow().inverted().apply(x, y);
    Event click(nativeEvents::Click, true, p);
    hit->dispatchEvent(click);
}

void NativeStage::pointerMove(float x, float y) {
    auto hit = hitAt(x, y);
    auto* b = dynamic_cast<NativeButton*>(hit.get());
    _hand = b && b->useHandCursor;
}

bool NativeStage::showsSomething() const {
    return std::any_of(children()->begin(), children()->end(), [](const auto& c) { return c->drawsSomething(); });
}

std::uint64_t NativeStage::stateHash() const {
    std::uint64_t h = NativeSprite::stateHash();
    // The design size has no setter, so it is left out.
    const int v[3] = {_windowWidth, _windowHeight, static_cast<int>(_mode)};
    return hashMix(h, v, sizeof v);
}

bool NativeStage::render(Picture& out, graphics::FontRegistry* fonts) const {
    if (!showsSomething() || _windowWidth <= 0 || _windowHeight <= 0) return false;
    out.width = _windowWidth;
    out.height = _windowHeight;
    out.rgba.assign(static_cast<std::size_t>(_windowWidth) * _windowHeight * 4, 0);
    // Created after the size is set, because the constructor takes its clip from the picture's
    // width and height.
    NativeRasterizer r(out, fonts);
    const Matrix m = stageToWindow();
    for (const auto& c : *children()) r.draw(*c, m, true);
    return true;
}

}  // namespace runtime
