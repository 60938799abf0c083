// The achievement notice panel: hidden at first, fades out when its show time runs out.
#pragma once

#include "achievcore/achItem.h"
#include "achievcore/alphaFader.h"

class achInfo : public alphaFader {
public:
    static constexpr int TIME_TO_SHOW = 4000;  // milliseconds

    achInfo() { visible = false; }
    void showAch(const achItem&) {}
    // The show timer ran out.
    void onTimer() { startFadeOut(); }
};
