// The frame relay: while played, turns each of the stage's per-frame events into
// GV::game_signals->timer with the seconds since the previous frame.
#pragma once

#include <memory>

#include "gyrfal/Stage.h"
#include "signal/Signal.h"

class TimerProxy : public std::enable_shared_from_this<TimerProxy> {
public:
    // Keeps the stage; a null stage gives a relay that never fires.
    explicit TimerProxy(std::shared_ptr<gyrfal::Stage> stage);
    ~TimerProxy();
    TimerProxy(const TimerProxy&) = delete;
    TimerProxy& operator=(const TimerProxy&) = delete;

    void start() { setPlayed(true); }
    void stop() { setPlayed(false); }
    bool played() const { return _played; }
    // Writing the value it already has does nothing; true subscribes to the stage's frames,
    // false unsubscribes.
    void setPlayed(bool played);

private:
    std::shared_ptr<gyrfal::Stage> _stage;
    signals::Token _listener;
    bool _played = false;
};
