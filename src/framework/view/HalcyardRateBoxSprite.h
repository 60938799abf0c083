// The in-game rating prompt of the desktop and browser builds: a dimming layer that holds the
// game's touches, and a panel with the prompt's title and message and its three choices, drawn
// above the game like the busy overlay. The texts are the framework's rating phrases.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "framework/extensions/ExtensionBackends.h"
#include "gyrfal/Button.h"
#include "gyrfal/DisplayObjectContainer.h"
#include "gyrfal/Quad.h"
#include "gyrfal/TextField.h"

class HalcyardRateBoxSprite : public gyrfal::Sprite {
public:
    enum class Choice { RateNow, NotNow, Never };

    using Texts = framework::RateBoxBackend::Texts;

    // Shown on the display framework's stage, above everything; none (nothing shown) without
    // the stage or the library's pictures. `choose` runs once, after the dialog has gone.
    static std::shared_ptr<HalcyardRateBoxSprite> show(const Texts& texts, std::function<void(Choice)> choose);

    void dispose() override;

    const std::shared_ptr<gyrfal::Quad>& lock() const { return _lock; }
    // The choice's button: rate now, not now, never.
    std::shared_ptr<gyrfal::Button> button(Choice choice) const;
    const std::shared_ptr<gyrfal::TextField>& title() const { return _title; }
    const std::shared_ptr<gyrfal::TextField>& message() const { return _message; }

private:
    HalcyardRateBoxSprite() = default;
    bool build(const Texts& texts);
    void choose(Choice choice);

    std::function<void(Choice)> _choose;
    std::shared_ptr<gyrfal::Quad> _lock;
    std::shared_ptr<gyrfal::TextField> _title, _message;
    std::shared_ptr<gyrfal::Button> _buttons[3];
};
