// The native stage: the root of the native layer, drawn above the GPU stage. Scale mode
// "noScale" (one stage pixel per window pixel) or "exactFit" (the design size stretched over
// the window), aligned top-left; clicks arrive in window pixels.
#pragma once

#include <functional>
#include <memory>

#include "graphics/FontRegistry.h"
#include "runtime/Picture.h"
#include "runtime/native/NativeSprite.h"

namespace runtime {

class NativeStage : public NativeSprite {
public:
    enum class ScaleMode { NoScale, ExactFit };

    static std::shared_ptr<NativeStage> create(int designWidth = 1024, int designHeight = 768) {
        return std::shared_ptr<NativeStage>(new NativeStage(designWidth, designHeight));
    }

    ScaleMode scaleMode() const { return _mode; }
    void setScaleMode(ScaleMode m) { _mode = m; }
    // By the runtime's names, "noScale" and "exactFit"; false (and unchanged) for others.
    bool setScaleMode(const std::string& name);
    // Only "TL" is known; the stage keeps what it is given.
    const std::string& align() const { return _align; }
    void setAlign(std::string a) { _align = std::move(a); }

    // The colour behind both layers, which the window shows around the design space (the
    // letterbox); 0xRRGGBB, black by default.
    unsigned color() const { return _color; }
    void setColor(unsigned rgb) { _color = rgb & 0xFFFFFFu; }

    void setWindowSize(int width, int height);
    int windowWidth() const { return _windowWidth; }
    int windowHeight() const { return _windowHeight; }
    // The stage's size in its own pixels: the window's in "noScale", the design's in "exactFit".
    int stageWidth() const;
    int stageHeight() const;
    graphics::Matrix stageToWindow() const;

    // Pointer input in window pixels. A press and a release over the same object send it a
    // "click" (bubbling, with the stage point as data); buttons show their down state between.
    void pointerDown(float x, float y);
    void pointerUp(float x, float y);
    void pointerMove(float x, float y);
    // Whether the pointer is over an enabled native button that wants the hand cursor.
    bool wantsHandCursor() const { return _hand; }

    // Draws the stage into `out` (window size); false, leaving it alone, when nothing is shown.
    bool render(Picture& out, graphics::FontRegistry* fonts) const;
    bool showsSomething() const;
    // The digest of the whole stage as it would be drawn now (window size and mode included).
    std::uint64_t stateHash() const override;

private:
    NativeStage(int w, int h) : _designWidth(w), _designHeight(h), _windowWidth(w), _windowHeight(h) {}
    std::shared_ptr<NativeObject> hitAt(float x, float y);
    void releaseButtons();

    int _designWidth, _designHeight, _windowWidth, _windowHeight;
    ScaleMode _mode = ScaleMode::NoScale;
    std::string _align = "TL";
    std::weak_ptr<NativeObject> _pressed;
    bool _hand = false;
    unsigned _color = 0;
};

}  // namespace runtime
