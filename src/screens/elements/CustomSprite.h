// A container with an optional press handler (no sound); it disposes itself and its children
// when it is removed from its parent.
#pragma once

#include <memory>

#include "gyrfal/DisplayObjectContainer.h"
#include "screens/elements/TouchHandler.h"

class CustomSprite : public gyrfal::Sprite {
public:
    static std::shared_ptr<CustomSprite> create();

    const TouchHandler& func() const { return _func; }
    // A present handler starts touch handling (once, however often it is set).
    void setFunc(TouchHandler f);

private:
    CustomSprite() = default;
    void listenRemoval();
    void onTouch(runtime::Event& e);
    void onRemoved(runtime::Event& e);

    TouchHandler _func;
    bool _touchOn = false;
};
