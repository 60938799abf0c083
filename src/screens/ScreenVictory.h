// The final victory screen, shown once the last level is won; it leads back to the main menu.
#pragma once

#include <memory>

#include "screens/IScreens.h"
#include "screens/ScreenBase.h"

namespace gyrfal {
class DisplayObject;
}

class ScreenVictory : public ScreenBase, public IScreens {
public:
    explicit ScreenVictory(ScreensManager& manager);

    std::optional<std::string> id() const override { return std::nullopt; }
    void initScreen() override;
    // To the main menu.
    void play(const gyrfal::TouchEvent* event = nullptr) override;
    void exit(const gyrfal::TouchEvent* = nullptr) override {}
    void remove() override;

};
