// The achievement notice panel: hidden at first, fades out when its show time runs out.
#pragma once

#include <memory>

#include "achievcore/achItem.h"
#include "achievcore/alphaFader.h"

class achInfo : public alphaFader {
public:
    static constexpr int TIME_TO_SHOW = 4000;  // milliseconds

    static std::shared_ptr<achInfo> create() { return std::shared_ptr<achInfo>(new achInfo()); }
    void showAch(const achItem&) {}
    // The show timer ran out (nothing starts it in this game).
    void onTimer() { startFadeOut(); }

protected:
    achInfo() { setVisible(false); }
};
