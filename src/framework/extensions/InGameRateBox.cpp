// The in-game rating service: its state in the framework store and its dialog.
#include "framework/extensions/InGameRateBox.h"

#include "framework/HalcyardGameFrameworkAddons.h"
#include "framework/HalcyardTraceModule.h"
#include "framework/view/HalcyardRateBoxSprite.h"

namespace {
// Counts launches, decides when to ask for a rating, shows the dialog and records the player's
// choice. The framework store is the only memory of the launches, the rated version and the
// refusal: the state is loaded afresh where it is needed and saved whole, never cached between
// calls. setUp belongs before incrementLaunches, since until then the conditions are zero and the
// first launch already meets them.
HalcyardGameFrameworkAddons& facade() { return HalcyardGameFrameworkAddons::instance(); }
}  // namespace

InGameRateBox::InGameRateBox(std::string ratingPage) : _page(std::move(ratingPage)) {}

InGameRateBox::~InGameRateBox() {
    if (_dialog) _dialog->dispose();
}

InGameRateBox::State InGameRateBox::load() const {
    State state;
    const runtime::Value* stored = facade().getLocalStore(STORE_KEY);
    const runtime::Map* map = stored ? stored->map() : nullptr;
    if (!map) {
        if (stored) traceSystem("RateBox: the stored state is not a map; starting afresh");
        return state;
    }
    // A hand-edited store may hold anything: what is not of its type reads as its start.
    if (auto it = map->find("ratedVersion"); it != map->end() && it->second.text()) state.ratedVersion = *it->second.text();
    if (auto it = map->find("never"); it != map->end() && it->second.flag()) state.never = *it->second.flag();
    // A negative count is refused as well and reads as 0.
    if (auto it = map->find("launches"); it != map->end() && it->second.integer() && *it->second.integer() >= 0)
        state.launches = *it->second.integer();
    return state;
}

void InGameRateBox::save(const State& state) {
    runtime::Map map;
    map["ratedVersion"] = state.ratedVersion;
    map["never"] = state.never;
    map["launches"] = static_cast<std::int64_t>(state.launches);
    facade().setLocalStore(STORE_KEY, std::move(map));
}

void InGameRateBox::setUp(const std::string&, const Texts& texts, const std::array<double, 4>& conditions) {
    _texts = texts;
    _conditions = conditions;
}

// Saves before it asks, because conditionsMet reads the count back from the store: with a first
// condition of 5, the fifth launch itself can bring up the prompt.
void InGameRateBox::incrementLaunches() {
    State state = load();
    // The count stops at 2^53, up to which a double, as conditionsMet uses, holds whole numbers
    // exactly.
    if (state.launches < (1LL << 53)) ++state.launches;
    save(state);
    if (_autoPrompt && conditionsMet() && !currentVersionRated()) showPrompt(_texts);
}

bool InGameRateBox::conditionsMet() const {
    State state = load();
    return !state.never && static_cast<double>(state.launches) >= _conditions[0];
}

// An unknown or empty version never counts as rated; otherwise it would match the empty
// ratedVersion of a fresh state.
bool InGameRateBox::currentVersionRated() const {
    const auto version = facade().app_version();
    return version && !version->empty() && load().ratedVersion == *version;
}

void InGameRateBox::showPrompt(const Texts& texts) {
    if (_dialog) return;  // one prompt at a time
    std::weak_ptr<bool> alive = _alive;
    _dialog = HalcyardRateBoxSprite::show(
        texts,
        [this, alive](HalcyardRateBoxSprite::Choice choice) {
            // A choice that arrives after the box is destroyed stops here, before anything touches
            // `this`.
            if (alive.expired()) return;
            // Cleared before the answer goes out, so that the one-at-a-time check no longer finds
            // the closed dialog.
            _dialog.reset();
            State state = load();
            switch (choice) {
                case HalcyardRateBoxSprite::Choice::RateNow:
                    state.ratedVersion = facade().app_version().value_or("");
                    save(state);
                    facade().getUrl(_page);
                    answer(framework::RateBoxNotice::Rated);
                    break;
                // Nothing is stored, so with auto-prompt on the next launch asks again.
                case HalcyardRateBoxSprite::Choice::NotNow: answer(framework::RateBoxNotice::Later); break;
                case HalcyardRateBoxSprite::Choice::Never:
                    // Keeps conditionsMet false from now on, though a direct showPrompt call still
                    // opens the dialog.
                    state.never = true;
                    save(state);
                    answer(framework::RateBoxNotice::Never);
                    break;
            }
        });
    if (!_dialog) {
        // Nothing can be shown here: the player is taken to have said "not now".
        answer(framework::RateBoxNotice::Later);
        return;
    }
    answer(framework::RateBoxNotice::Shown);
}
