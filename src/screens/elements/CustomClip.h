// A frame-animated clip with an optional press handler: a touch that begins on it plays the
// sound named after the clip, then runs the handler. It plays only while its owner keeps it on
// a frame clock, and disposes itself when removed from its parent. Base of the unit clips.
#pragma once

#include <memory>
#include <vector>

#include "gyrfal/MovieClip.h"
#include "screens/elements/TouchHandler.h"

class CustomClip : public gyrfal::MovieClip {
public:
    // Null without frames.
    static std::shared_ptr<CustomClip> create(std::vector<std::shared_ptr<gyrfal::Texture>> frames, float fps = 12);

    const TouchHandler& func() const { return _func; }
    // A present handler starts touch handling (once, however often it is set).
    void setFunc(TouchHandler f);
    void setLoc(double x, double y) { setPosition(static_cast<float>(x), static_cast<float>(y)); }
    // Nothing to do here; subclasses may tidy up.
    virtual void remove() {}

    double destX = 0;
    double destY = 0;

protected:
    CustomClip(std::vector<std::shared_ptr<gyrfal::Texture>> frames, float fps);
    // Subclasses made with their own factory call this once they are held by a shared_ptr.
    void listenRemoval();

private:
    void onTouch(runtime::Event& e);
    void onRemoved(runtime::Event& e);

    TouchHandler _func;
    bool _touchOn = false;
};
