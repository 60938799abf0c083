// Touch relay between the stage's bubbling "touch" events and the bus's touch signal.
#include "proxy/TouchProxy.h"

#include "gyrfal/TouchEvent.h"
#include "settings/GV.h"
#include "signals/GameSignals.h"

// Forwards stage touches to the bus from setTouched(true) until setTouched(false). Flag and stage
// together tell whether a listener is registered, which the destructor relies on.
TouchProxy::TouchProxy(std::shared_ptr<gyrfal::Stage> stage) : _stage(std::move(stage)) {}

TouchProxy::~TouchProxy() {
    if (_touched && _stage) _stage->removeEventListener(gyrfal::events::Touch, _listener);
}

void TouchProxy::setTouched(bool touched) {
    if (touched == _touched) return;
    _touched = touched;
    if (!_stage) return;
    if (!touched) {
        _stage->removeEventListener(gyrfal::events::Touch, _listener);
        return;
    }
    // A weak pointer keeps the listener from prolonging the relay's life, but it needs a
    // shared_ptr owner before the start.
    std::weak_ptr<TouchProxy> self = weak_from_this();
    _listener = _stage->addEventListener(
        gyrfal::events::Touch,
        [self](runtime::Event& e) {
            auto relay = self.lock();
            auto* touch = dynamic_cast<gyrfal::TouchEvent*>(&e);
            if (!relay || !relay->_touched || !touch || !GV::game_signals) return;
            GV::game_signals->touch.dispatch(*touch);
        },
        this);
}
