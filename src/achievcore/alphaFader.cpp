// Per-frame alpha steps of the fading panel.
#include "achievcore/alphaFader.h"

void alphaFader::startFadeIn() {
    alpha = 0;
    visible = true;
    _bFadeOut = false;
}

void alphaFader::startFadeOut() {
    alpha = 1;
    visible = true;
    _bFadeOut = true;
}

void alphaFader::onFrame() {
    if (!visible) return;
    if (_bFadeOut) {
        alpha -= fadeSpeed;
        if (alpha <= fadeMinLimit) {
            alpha = fadeMinLimit;
            visible = false;
            _bFadeOut = false;
        }
    } else if (alpha < fadeMaxLimit) {
        alpha += fadeSpeed;
        if (alpha >= fadeMaxLimit) alpha = fadeMaxLimit;
    }
}
