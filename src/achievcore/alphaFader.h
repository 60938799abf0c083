// A panel that fades in to full alpha and out to hidden, one step per frame.
#pragma once

class alphaFader {
public:
    virtual ~alphaFader() = default;

    double fadeSpeed = 0.1;
    double fadeMaxLimit = 1;
    double fadeMinLimit = 0;
    double alpha = 1;
    bool visible = true;

    void startFadeIn();
    void startFadeOut();
    // One frame of the fade.
    void onFrame();
    bool fadingOut() const { return _bFadeOut; }

private:
    bool _bFadeOut = false;
};
