// Side selection, shown for an empty slot: the three playable sides with their portraits, names
// and life, defence and attack bars; a tap makes the side's new profile in the active slot.
#pragma once

#include <memory>
#include <string>

#include "screens/IScreens.h"
#include "screens/ScreenBase.h"

class ScreenSelectClass : public ScreenBase, public IScreens {
public:
    explicit ScreenSelectClass(ScreensManager& manager);

    std::optional<std::string> id() const override;
    void initScreen() override;
    // Makes the new profile of GV's side in the active slot, saves it (the reset's save, then
    // the whole profile) and opens the map. Nothing without a side.
    void play(const gyrfal::TouchEvent* event = nullptr) override;
    // To the main menu; writes nothing.
    void exit(const gyrfal::TouchEvent* event = nullptr) override;
    // Lets go of the visit's elements; nothing of the screen lives outside the display tree.
    void remove() override;

    // A tap on a side's frame: that side, then play.
    void selectClass(gyrfal::TouchEvent& e);

    // "Human", "Ork", "Elf" for n = 1 to 3.
    static std::string sideOf(int n);

private:
    // Side n's name label and its life, defence and attack bars.
    void createParams(int n);
};
