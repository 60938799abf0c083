// Touch relay between the stage's touch events and the bus's touch signal.
#include "proxy/TouchProxy.h"

#include "settings/GV.h"
#include "signals/GameSignals.h"

TouchProxy::TouchProxy() = default;
TouchProxy::~TouchProxy() { setTouched(false); }

void TouchProxy::setTouched(bool touched) {
    if (touched == _touched) return;
    _touched = touched;
}

void TouchProxy::onTouch(const std::shared_ptr<gyrfal::TouchEvent>& event) {
    if (_touched && GV::game_signals) GV::game_signals->touch.dispatch(event);
}
