// The root of the display tree: the 1024 x 768 design space, its colour, and the per-frame
// event that goes to every object listening for it.
#pragma once

#include <memory>

#include "gyrfal/DisplayObjectContainer.h"

namespace gyrfal {

// "enterFrame": the seconds since the previous GPU frame, also as the event's data (double).
class EnterFrameEvent : public runtime::Event {
public:
    explicit EnterFrameEvent(double passed) : Event(events::EnterFrame, false, passed), _passed(passed) {}
    double passedTime() const { return _passed; }

private:
    double _passed;
};

class Stage : public DisplayObjectContainer {
public:
    static std::shared_ptr<Stage> create(int width = 1024, int height = 768) {
        return std::shared_ptr<Stage>(new Stage(width, height));
    }

    int stageWidth() const { return _width; }
    int stageHeight() const { return _height; }
    void setStageSize(int w, int h) { _width = w, _height = h; }
    unsigned color() const { return _color; }
    void setColor(unsigned rgb) { _color = rgb; }

    // The topmost touchable object at a stage point; the stage itself where nothing else is.
    std::shared_ptr<DisplayObject> hitTest(Point local) override;
    // Sends "enterFrame" to the stage and every object below it that listens.
    void advanceFrame(double passedSeconds);
    // The stage's bounds are its size, whatever its children cover.
    Rectangle getBounds(const DisplayObject* targetSpace) const override;

private:
    Stage(int w, int h) : _width(w), _height(h) {}
    int _width, _height;
    unsigned _color = 0;
};

}  // namespace gyrfal
