// Frame relay between the stage's "enterFrame" and the bus's timer signal.
#include "proxy/TimerProxy.h"

#include <any>

#include "gyrfal/DisplayObject.h"
#include "settings/GV.h"
#include "signals/GameSignals.h"

// Passes stage frames on to the bus while the relay is on; nothing is registered until
// setPlayed(true). Flag and stage together tell setPlayed and the destructor whether there is a
// listener to remove.
TimerProxy::TimerProxy(std::shared_ptr<gyrfal::Stage> stage) : _stage(std::move(stage)) {}

TimerProxy::~TimerProxy() {
    if (_played && _stage) _stage->removeEventListener(gyrfal::events::EnterFrame, _listener);
}

void TimerProxy::setPlayed(bool played) {
    if (played == _played) return;
    _played = played;
    if (!_stage) return;
    if (!played) {
        _stage->removeEventListener(gyrfal::events::EnterFrame, _listener);
        return;
    }
    // The listener holds the relay weakly, so the stage does not keep it alive. The relay must be
    // owned by a shared_ptr before it starts, or lock() finds nothing.
    std::weak_ptr<TimerProxy> self = weak_from_this();
    _listener = _stage->addEventListener(
        gyrfal::events::EnterFrame,
        [self](runtime::Event& e) {
            auto relay = self.lock();
            if (!relay || !relay->_played || !GV::game_signals) return;
            double passed = 0;
            if (auto* frame = dynamic_cast<gyrfal::EnterFrameEvent*>(&e)) passed = frame->passedTime();
            else if (auto* d = std::any_cast<double>(&e.data())) passed = *d;
            GV::game_signals->timer.dispatch(passed);
        },
        this);
}
