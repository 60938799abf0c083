// The waiting layer a service module lays over the game while a login or a native view is
// pending: a dimmed full-design-size background with a turning spinner, faded in after a
// short pause so that quick answers never show it.
#pragma once

#include <memory>

#include "gyrfal/DisplayObjectContainer.h"
#include "gyrfal/Image.h"
#include "gyrfal/Quad.h"

class HalcyardBusySprite : public gyrfal::Sprite {
public:
    // Radians the spinner turns per frame of the display framework.
    static constexpr double STEP = 0.17453292519943295;

    // Built and shown on `target`, or on the display framework's stage when none is given;
    // without the spinner picture nothing is shown.
    static std::shared_ptr<HalcyardBusySprite> create(std::shared_ptr<gyrfal::DisplayObjectContainer> target = nullptr);
    // Stops the fade and the turning and takes the overlay off its parent.
    void dispose() override;

    const std::shared_ptr<gyrfal::Quad>& background() const { return _background; }
    const std::shared_ptr<gyrfal::Image>& spinner() const { return _spinner; }

private:
    HalcyardBusySprite() = default;
    void build(std::shared_ptr<gyrfal::DisplayObjectContainer> target);

    std::shared_ptr<gyrfal::Quad> _background;
    std::shared_ptr<gyrfal::Image> _spinner;
    std::weak_ptr<gyrfal::DisplayObject> _frames;  // whose per-frame event turns the spinner
};
