// A display sprite that fades in to full alpha and out to hidden, one step per frame.
#pragma once

#include <memory>

#include "gyrfal/DisplayObjectContainer.h"
#include "runtime/Event.h"

class alphaFader : public gyrfal::Sprite {
public:
    static std::shared_ptr<alphaFader> create() { return std::shared_ptr<alphaFader>(new alphaFader()); }

    double fadeSpeed = 0.1;
    double fadeMaxLimit = 1;
    double fadeMinLimit = 0;

    void startFadeIn();
    void startFadeOut();
    // One frame of the fade; the sprite's own frame event calls it while it is on the stage.
    void onFrame();
    bool fadingOut() const { return _bFadeOut; }

protected:
    alphaFader();

private:
    void onEnterFrame(runtime::Event&) { onFrame(); }
    bool _bFadeOut = false;
};
