// Frame relay between the stage's per-frame event and the bus's timer signal.
#include "proxy/TimerProxy.h"

#include "settings/GV.h"
#include "signals/GameSignals.h"

TimerProxy::TimerProxy() = default;
TimerProxy::~TimerProxy() { setPlayed(false); }

void TimerProxy::setPlayed(bool played) {
    if (played == _played) return;
    _played = played;
}

void TimerProxy::onEnterFrame(double passedSeconds) {
    if (_played && GV::game_signals) GV::game_signals->timer.dispatch(passedSeconds);
}
