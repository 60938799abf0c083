// The guarded extension look-up, the answer gate, waiting requests and the busy form of the
// service modules.
#include "framework/extensions/ModuleSupport.h"

#include <algorithm>

#include "framework/HalcyardGameFrameworkAddons.h"
#include "framework/view/HalcyardBusySprite.h"

namespace framework {

// Gives the service modules their common handling of extensions, answers, time limits and the busy
// overlay. Work put off to a later frame or a timer holds only a weak reference to its owner's
// state, so it lapses once the owner is gone. Answers carry no identity: they are matched to
// requests by kind and age alone.
FrameworkHost& moduleHost() { return HalcyardGameFrameworkAddons::instance().host(); }

bool lookUpExtensionClasses(const std::vector<std::string>& classNames, std::string& missing) {
    auto& host = moduleHost();
    for (const auto& name : classNames)
        if (!host.hasClass(name)) {
            missing = "Error: class " + name + " is not registered";
            return false;
        }
    return true;
}

// --- answers ----------------------------------------------------------------------------------

AnswerGate::AnswerGate() : _alive(std::make_shared<bool>(true)) {}

// Outside any call the answer runs at once, before deliver returns; inside one, even a nested one,
// it is put off.
void AnswerGate::deliver(std::function<void()> answer) {
    if (_depth == 0) {
        answer();
        return;
    }
    std::weak_ptr<bool> alive = _alive;
    HalcyardGameFrameworkAddons::instance().delayNative([alive, answer] {
        if (!alive.expired()) answer();
    });
}

// --- waiting requests -------------------------------------------------------------------------

PendingRequests::PendingRequests() : _state(std::make_shared<State>()) {}

// Tickets tell requests of one kind apart: if tickets 1 and 2 wait and one answer comes, 1 is
// taken, its timer later finds nothing, and 2 still runs against its own time.
void PendingRequests::wait(const std::string& kind, double ms, std::function<void()> giveUp) {
    const int ticket = _state->next++;
    _state->waiting[kind].push_back(ticket);
    std::weak_ptr<State> state = _state;
    moduleHost().setTimeout(
        [state, kind, ticket, giveUp] {
            auto s = state.lock();
            if (!s) return;
            auto& queue = s->waiting[kind];
            auto it = std::find(queue.begin(), queue.end(), ticket);
            if (it == queue.end()) return;  // answered in time
            // Removed before giveUp runs, so that giveUp sees the request as settled and may wait
            // anew.
            queue.erase(it);
            giveUp();
        },
        ms);
}

bool PendingRequests::answered(const std::string& kind) {
    auto& queue = _state->waiting[kind];
    if (queue.empty()) return false;
    queue.pop_front();
    return true;
}

// A kind whose requests are all settled keeps its empty queue, hence the second test.
bool PendingRequests::waiting(const std::string& kind) const {
    auto it = _state->waiting.find(kind);
    return it != _state->waiting.end() && !it->second.empty();
}

// --- busy form --------------------------------------------------------------------------------

BusyForm::~BusyForm() { dispose(); }

// While a form is up a further call is ignored, even with another target.
void BusyForm::ini(std::shared_ptr<gyrfal::DisplayObjectContainer> target) {
    if (_form) return;
    _form = HalcyardBusySprite::create(std::move(target));
}

// The member is emptied before the form is disposed, so a call back into this object meanwhile
// finds no form up.
void BusyForm::dispose() {
    if (!_form) return;
    auto form = std::move(_form);
    _form.reset();
    form->dispose();
}

}  // namespace framework
