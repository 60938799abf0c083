// The touch relay: while touched, turns every touch event that reaches the stage into
// GV::game_signals->touch.
#pragma once

#include <memory>

#include "gyrfal/Stage.h"
#include "signal/Signal.h"

class TouchProxy : public std::enable_shared_from_this<TouchProxy> {
public:
    // Keeps the stage; a null stage gives a relay that never fires.
    explicit TouchProxy(std::shared_ptr<gyrfal::Stage> stage);
    ~TouchProxy();
    TouchProxy(const TouchProxy&) = delete;
    TouchProxy& operator=(const TouchProxy&) = delete;

    void start() { setTouched(true); }
    void stop() { setTouched(false); }
    bool touched() const { return _touched; }
    void setTouched(bool touched);

private:
    std::shared_ptr<gyrfal::Stage> _stage;
    signals::Token _listener;
    bool _touched = false;
};
