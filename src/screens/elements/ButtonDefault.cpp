// The default button: label from the language tables, press handling on touch begin, its sound
// after the handler, and self-disposal on removal.
#include "screens/elements/ButtonDefault.h"

#include "framework/HalcyardGameFrameworkAddonsLocalisation.h"
#include "gyrfal/TextCase.h"
#include "language/LanguageDictionary.h"
#include "runtime/DebugLog.h"
#include "settings/GV.h"
#include "singletons/SOUND_MANAGER.h"

#include <algorithm>

// Builds a button in two steps: create() makes it, and the caller then sets its name, label key
// and letter case before init(), which reads them and adds the touch and removal listeners. From
// then on a touch that begins on the button goes to `release`, and removal from the parent ends in
// dispose() unless the button's name is in GV::_vecSavedCashingTextures. The name therefore serves
// as fallback label key, sound id and keep mark.
std::shared_ptr<ButtonDefault> ButtonDefault::create(std::shared_ptr<gyrfal::Texture> skin1, const std::string& label,
                                                     std::shared_ptr<gyrfal::Texture> skin2) {
    if (!skin1) return nullptr;
    std::shared_ptr<ButtonDefault> b(new ButtonDefault(std::move(skin1), label, std::move(skin2)));
    b->initButton();
    return b;
}

void ButtonDefault::init() {
    // A second call stops here, so neither listener is added twice.
    if (_inited) return;
    _inited = true;
    setUseHandCursor(true);
    LanguageDictionary::setLanguage(HalcyardGameFrameworkAddonsLocalisation::language());
    // A missing or empty label key falls back to the button's name.
    const std::string key = _textLabel && !_textLabel->empty() ? *_textLabel : name();
    std::string label = LanguageDictionary::getTranslationByName(key);
    if (_upperCase) label = gyrfal::toUpperText(label);
    if (_textLabel) label = *_textLabel;
    setText(label);
    _startX = x();
    _startY = y();
    addEventListener(gyrfal::events::Touch, this, &ButtonDefault::onTouch);
    addEventListener(gyrfal::events::Removed, this, &ButtonDefault::onRemoved);
}

void ButtonDefault::onTouch(runtime::Event& e) {
    auto* touchEvent = dynamic_cast<gyrfal::TouchEvent*>(&e);
    if (!touchEvent || touchEvent->touches().empty()) return;
    // Only the first touch of the event counts; its later phases, such as moving or ending, do
    // nothing.
    if (touchEvent->touches().front().phase != gyrfal::TouchPhase::Began) return;
    if (!enabled() || !release) return;
    // The handler may remove (and so dispose) the button: keep it and its name for the sound.
    auto keep = shared_from_this();
    const std::string soundId = name();
    // Calling a copy keeps the running function alive even if the handler assigns a new `release`.
    auto handler = release;
    handler(*touchEvent);
    SOUND_MANAGER::instance().soundPlay(soundId);
}

void ButtonDefault::onRemoved(runtime::Event& e) {
    // A removal event aimed at another object must not dispose this button.
    if (e.target() != this) return;
    removeEventListener(gyrfal::events::Removed, this, &ButtonDefault::onRemoved);
    removeEventListener(gyrfal::events::Touch, this, &ButtonDefault::onTouch);
    const auto& kept = GV::_vecSavedCashingTextures;
    if (std::find(kept.begin(), kept.end(), name()) != kept.end()) return;
    runtime::debugLog("ButtonDefault.removeElement(e) " + name());
    dispose();
}
