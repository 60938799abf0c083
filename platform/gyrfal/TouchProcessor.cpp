// Hit testing and dispatch of the one touch.
#include "gyrfal/TouchProcessor.h"

#include <utility>

namespace gyrfal {

void TouchProcessor::enqueue(Input input, float x, float y) { _queue.push_back({input, x, y}); }

void TouchProcessor::dispatch(Touch touch) {
    auto target = touch.target.lock();
    _lastTarget = target;
    if (!target) return;
    TouchEvent event({touch});
    target->dispatchEvent(event);
}

void TouchProcessor::process(double timestamp) {
    // Handlers may queue more input for the next frame. The two queues trade storage, so
    // neither grows again; a nested call meanwhile finds no spare and makes its own.
    auto queue = std::exchange(_spare, {});
    queue.swap(_queue);
    for (auto& q : queue) {
        // The touch held down, moved on to this input.
        auto advance = [&](TouchPhase phase) {
            Touch next = _current;
            next.previousGlobalX = _current.globalX;
            next.previousGlobalY = _current.globalY;
            next.globalX = q.x;
            next.globalY = q.y;
            next.timestamp = timestamp;
            next.phase = phase;
            return next;
        };
        Touch t;
        t.globalX = q.x;
        t.globalY = q.y;
        t.timestamp = timestamp;
        switch (q.input) {
            case Input::Down: {
                if (_down) {
                    // The release was lost (the window lost focus, rendering stopped): end the
                    // old touch where it was, so the new press is not swallowed.
                    Touch end = _current;
                    end.phase = TouchPhase::Ended;
                    end.previousGlobalX = end.globalX;
                    end.previousGlobalY = end.globalY;
                    end.timestamp = timestamp;
                    dispatch(end);
                }
                _down = true;
                t.id = ++_nextId;
                t.phase = TouchPhase::Began;
                t.previousGlobalX = q.x;
                t.previousGlobalY = q.y;
                t.tapCount = 1;
                t.target = _stage->hitTest({q.x, q.y});
                _current = t;
                dispatch(t);
                break;
            }
            case Input::Move:
            case Input::Hover: {
                if (_down) {
                    _current = advance(TouchPhase::Moved);
                    dispatch(_current);
                } else {
                    t.id = 0;
                    t.phase = TouchPhase::Hover;
                    t.previousGlobalX = q.x;
                    t.previousGlobalY = q.y;
                    t.target = _stage->hitTest({q.x, q.y});
                    dispatch(t);
                }
                break;
            }
            case Input::Up: {
                if (!_down) continue;
                _down = false;
                dispatch(advance(TouchPhase::Ended));
                break;
            }
        }
    }
    queue.clear();
    _spare = std::move(queue);
}

}  // namespace gyrfal
