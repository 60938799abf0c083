// Stage hit testing and the per-frame broadcast.
#include "gyrfal/Stage.h"

namespace gyrfal {

// Answers touches, frame ticks and bounds for the root of the tree. Children are tried before the
// stage itself, and a hidden or untouchable stage blocks them all.
std::shared_ptr<DisplayObject> Stage::hitTest(Point local) {
    if (!visible() || !touchable()) return nullptr;
    if (auto hit = DisplayObjectContainer::hitTest(local)) return hit;
    // The far edges are outside: at width 1024, x = 1023.5 hits and 1024 misses.
    if (local.x >= 0 && local.y >= 0 && local.x < static_cast<float>(_width) && local.y < static_cast<float>(_height))
        return shared_from_this();
    return nullptr;
}

void Stage::advanceFrame(double passedSeconds) {
    EnterFrameEvent e(passedSeconds);
    broadcastEvent(e);
}

Rectangle Stage::getBounds(const DisplayObject* targetSpace) const {
    Rectangle r{0, 0, static_cast<float>(_width), static_cast<float>(_height)};
    return getTransformationMatrix(targetSpace).transform(r);
}

}  // namespace gyrfal
