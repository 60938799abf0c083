// The touch relay: while touched, turns every touch event that reaches the stage into
// GV::game_signals->touch.
#pragma once

#include <memory>

namespace gyrfal {
class TouchEvent;
}

class TouchProxy {
public:
    TouchProxy();
    ~TouchProxy();
    TouchProxy(const TouchProxy&) = delete;
    TouchProxy& operator=(const TouchProxy&) = delete;

    void start() { setTouched(true); }
    void stop() { setTouched(false); }
    bool touched() const { return _touched; }
    void setTouched(bool touched);

    void onTouch(const std::shared_ptr<gyrfal::TouchEvent>& event);

private:
    bool _touched = false;
};
