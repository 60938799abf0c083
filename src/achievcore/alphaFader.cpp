// Per-frame alpha steps of the fading sprite.
#include "achievcore/alphaFader.h"

#include "gyrfal/DisplayObject.h"

// The listener stays for the sprite's life; onFrame() itself decides whether there is a step to
// take.
alphaFader::alphaFader() { addEventListener(gyrfal::events::EnterFrame, this, &alphaFader::onEnterFrame); }

void alphaFader::startFadeIn() {
    setAlpha(0);
    setVisible(true);
    _bFadeOut = false;
}

void alphaFader::startFadeOut() {
    setAlpha(1);
    setVisible(true);
    _bFadeOut = true;
}

void alphaFader::onFrame() {
    if (!visible()) return;
    double a = alpha();
    if (_bFadeOut) {
        a -= fadeSpeed;
        if (a <= fadeMinLimit) {
            setAlpha(static_cast<float>(fadeMinLimit));
            setVisible(false);
            // With the flag cleared, a sprite made visible again fades in instead of going on
            // fading out.
            _bFadeOut = false;
            return;
        }
        setAlpha(static_cast<float>(a));
    } else if (a < fadeMaxLimit) {
        a += fadeSpeed;
        // The last step lands on the limit: 0.95 plus 0.1 gives 1, not 1.05.
        setAlpha(static_cast<float>(a >= fadeMaxLimit ? fadeMaxLimit : a));
    }
}
