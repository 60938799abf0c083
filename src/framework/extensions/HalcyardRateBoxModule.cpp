// The rating prompt's module: the service's set-up, the request and the player's choices as
// log lines, analytics actions and "ratebox_rated".
#include "framework/extensions/HalcyardRateBoxModule.h"

#include "framework/HalcyardGameFrameworkAddons.h"
#include "framework/HalcyardGameFrameworkAddonsEvents.h"
#include "framework/HalcyardGameFrameworkAddonsLocalisation.h"
#include "framework/HalcyardTraceModule.h"
#include "framework/extensions/ExtensionBackends.h"

using framework::RateBoxNotice;

// Drives a rating prompt through a backend and reports the player's choice as a log line, an
// analytics action and RATEBOX_RATED. ini comes first: it creates the backend, gives it the texts
// and counts the launch. rate then shows the prompt if the backend's conditions are met and this
// version is unrated, and the choice returns through the listener to onNotice. With no usable
// backend, rate calls onNotice itself with Later.
struct HalcyardRateBoxModule::PrivateClass {};

namespace {
HalcyardGameFrameworkAddons& facade() { return HalcyardGameFrameworkAddons::instance(); }

framework::RateBoxBackend::Texts promptTexts() {
    using L = HalcyardGameFrameworkAddonsLocalisation;
    // The texts are matched by position, so their order must stay title, message, rate now, not
    // now, don't ask again.
    return {L::getTranslationByWordId("ratebox-title"), L::getTranslationByWordId("ratebox-message"),
            L::getTranslationByWordId("ratebox-rate-now"), L::getTranslationByWordId("ratebox-not-now"),
            L::getTranslationByWordId("ratebox-dont-ask-again")};
}
}  // namespace

std::unique_ptr<HalcyardRateBoxModule> HalcyardRateBoxModule::create() {
    return std::make_unique<HalcyardRateBoxModule>(PrivateClass{});
}

HalcyardRateBoxModule::HalcyardRateBoxModule(const PrivateClass&) {}

HalcyardRateBoxModule::~HalcyardRateBoxModule() {
    if (_extension) _extension->setListener(nullptr);
}

// Also false before ini has run, so a rate call that early counts as Later.
bool HalcyardRateBoxModule::available() const { return _extension && _extension->isSupported(); }

void HalcyardRateBoxModule::ini() {
    std::string error;
    _extension = framework::makeExtension<framework::RateBoxBackend>(framework::RateBoxBackend::classNames(), error);
    if (!_extension) {
        traceSystem("RateBox::Error INI RateBox System. Exctension should be in PACKAGE", error);
        return;
    }
    _extension->setListener([this](RateBoxNotice n) {
        _answers.deliver([this, n] {
            // _bListening is set at the end of ini, so notices delivered during the set-up are
            // dropped.
            if (_bListening) onNotice(n);
        });
    });
    if (_extension->isSupported()) {
        const std::string appId = facade().isAndroid() ? "" : facade().apple_id().value_or("");
        _answers.call([&] {
            _extension->setUp(appId, promptTexts(), {0, 0, 0, 0});
            // Switched off before the launch is counted, which leaves showing the prompt to rate.
            _extension->setAutoPrompt(false);
            _extension->incrementLaunches();
        });
    }
    if (available()) _bListening = true;
}

void HalcyardRateBoxModule::rate() {
    traceSystem("RateBox: rate");
    if (!available()) {
        onNotice(RateBoxNotice::Later);
        return;
    }
    facade().trackEvent("ratebox_open");
    const bool met = _extension->conditionsMet();
    const bool rated = _extension->currentVersionRated();
    traceSystem("RateBox: conditions met", met);
    traceSystem("RateBox: this version rated", rated);
    // The texts are fetched again rather than kept from ini, so the prompt follows the
    // translations in force now.
    if (met && !rated) _answers.call([this] { _extension->showPrompt(promptTexts()); });
}

void HalcyardRateBoxModule::onNotice(RateBoxNotice notice) {
    const char* line = nullptr;
    const char* action = nullptr;
    switch (notice) {
        // Being shown is not yet a choice, so it is only logged and raises no event.
        case RateBoxNotice::Shown: traceSystem("RateBox: displayed"); return;
        case RateBoxNotice::Rated: line = "RateBox: rated", action = "ratebox_rated"; break;
        case RateBoxNotice::Later: line = "RateBox: canceled", action = "ratebox_canceled"; break;
        case RateBoxNotice::Never: line = "RateBox: will never rate", action = "ratebox_never_rated"; break;
    }
    traceSystem(line);
    facade().trackEvent(action);
    // Raised for Rated, Later and Never alike, so a listener learns that the prompt is over, not
    // that a rating was given.
    dispatchEventWith(HalcyardGameFrameworkAddonsEvents::RATEBOX_RATED);
}
