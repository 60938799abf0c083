// Turns pointer input (one touch: the mouse or the first finger) into touch events on the
// display tree. A touch that began on an object stays with it until it ends; hover touches
// are hit-tested at every move.
#pragma once

#include <memory>
#include <vector>

#include "gyrfal/Stage.h"
#include "gyrfal/TouchEvent.h"

namespace gyrfal {

class TouchProcessor {
public:
    enum class Input { Down, Move, Up, Hover };

    explicit TouchProcessor(std::shared_ptr<Stage> stage) : _stage(std::move(stage)) {}

    // Stage coordinates. Kept until process().
    void enqueue(Input input, float x, float y);
    // Hit-tests and dispatches what was queued, in order, against the tree as it is now.
    void process(double timestamp);
    bool touching() const { return _down; }
    // The object the last hover or touch went to (for the hand cursor), or null.
    std::shared_ptr<DisplayObject> lastTarget() const { return _lastTarget.lock(); }
    void clearQueue() { _queue.clear(); }

private:
    struct Queued {
        Input input;
        float x, y;
    };
    void dispatch(Touch touch);

    std::shared_ptr<Stage> _stage;
    std::vector<Queued> _queue;
    std::vector<Queued> _spare;  // the storage process() walks the queue in
    bool _down = false;
    Touch _current;
    int _nextId = 0;
    std::weak_ptr<DisplayObject> _lastTarget;
};

}  // namespace gyrfal
