// The level map, the hub between battles: one button per level (won, next to win, locked), the
// finger over the next level, the two shops with their alerts, and the battle of a chosen level.
#pragma once

#include <map>
#include <memory>

#include "screens/IScreens.h"
#include "screens/ScreenBase.h"

class CustomClip;

class ScreenMap : public ScreenBase, public IScreens {
public:
    explicit ScreenMap(ScreensManager& manager);
    // Takes what it put on the frame clock off it.
    ~ScreenMap();

    std::optional<std::string> id() const override;
    void initScreen() override;
    void play(const gyrfal::TouchEvent* = nullptr) override {}
    // To the main menu.
    void exit(const gyrfal::TouchEvent* event = nullptr) override;
    // Drops the visit's elements and takes off the frame clock what the map put there, and
    // nothing else.
    void remove() override;

    // A won or next level: it becomes GV's current level, the slot is saved and the battle
    // screen builds that level.
    void levelSelect(gyrfal::TouchEvent& e);
    void goShop(gyrfal::TouchEvent* e = nullptr);
    void goMedals(gyrfal::TouchEvent* e = nullptr);

    // The clip of level n on this visit, or null.
    std::shared_ptr<CustomClip> levelClip(int n) const;
    std::shared_ptr<CustomClip> finger() const { return _finger.lock(); }

private:
    void showAlert(const std::shared_ptr<CustomClip>& alert, bool affordable);

    std::map<int, std::weak_ptr<CustomClip>> _levels;
    std::weak_ptr<CustomClip> _finger;
};
