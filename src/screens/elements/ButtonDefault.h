// The game's one concrete button: a touch that begins on it runs `release`, then plays the sound
// named after the button; it translates its label and disposes itself when removed.
#pragma once

#include <memory>
#include <string>

#include "screens/elements/CustomButton.h"

class ButtonDefault : public CustomButton {
public:
    // Null without an up skin.
    static std::shared_ptr<ButtonDefault> create(std::shared_ptr<gyrfal::Texture> skin1, const std::string& label = "",
                                                 std::shared_ptr<gyrfal::Texture> skin2 = nullptr);

    void init() override;

    int labelIndex = 0;

private:
    using CustomButton::CustomButton;
    void onTouch(runtime::Event& e);
    void onRemoved(runtime::Event& e);

    double _startX = 0;
    double _startY = 0;
    bool _inited = false;
};
