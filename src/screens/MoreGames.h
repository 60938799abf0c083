// The more-games screen: a placeholder that is built with the others and never shown.
#pragma once

#include "screens/IScreens.h"

class ScreensManager;

class MoreGames : public IScreens {
public:
    explicit MoreGames(ScreensManager& manager) : _manager(manager) {}

    std::optional<std::string> id() const override;
    void initScreen() override;
    void play(const gyrfal::TouchEvent* = nullptr) override {}
    void exit(const gyrfal::TouchEvent* = nullptr) override {}
    void remove() override {}
    // Back to the main menu; no control calls it.
    void close(const gyrfal::TouchEvent* = nullptr);

private:
    ScreensManager& _manager;
};
