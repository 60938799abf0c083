// The frame relay: while played, turns each stage frame into GV::game_signals->timer with the
// seconds since the previous frame.
#pragma once

class TimerProxy {
public:
    TimerProxy();
    ~TimerProxy();
    TimerProxy(const TimerProxy&) = delete;
    TimerProxy& operator=(const TimerProxy&) = delete;

    void start() { setPlayed(true); }
    void stop() { setPlayed(false); }
    bool played() const { return _played; }
    // Writing the value it already has does nothing; true subscribes to the stage's frames.
    void setPlayed(bool played);

    // One stage frame of `passedSeconds`.
    void onEnterFrame(double passedSeconds);

private:
    bool _played = false;
};
