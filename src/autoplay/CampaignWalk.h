// The campaign autoplay between battles: it looks at the screen on show once a frame and taps
// the control a player would, found on the display tree by its name. Main menu: Play. Slots:
// the stored slot of its side, else an empty one (a new game). Side selection: its side. Map:
// the spell shop when its alert shows, then the medal shop when its alert shows, then the next
// level. Spell shop: one level of the lowest of its three active spells that it can afford
// (no other spell is worth coins to it). Medal shop:
// one level of the lowest affordable medal. Final victory: back to the menu. It only reads the
// screens (frames, alphas, touchability) and touches them; it never calls a screen.
#pragma once

#include <memory>
#include <string>

#include "autoplay/Finger.h"

class GameDriver;
class IScreens;
namespace gyrfal {
class DisplayObject;
}

class CampaignWalk {
public:
    // `side` as the rules name it ("Human", "Ork", "Elf").
    CampaignWalk(GameDriver& driver, std::string side);

    // One frame of the walk; true once the battle screen is on show with no switch running (the
    // battle is the autoplay's again).
    bool frame();
    // Starts the walk from a finished battle's way on: the map visit's shopping starts afresh.
    void restart();
    // The screen on show and what the walk waits for there, for a stall's report.
    std::string where() const;

    // Frames a screen stands before the walk taps it (it has faded in, and a person would look).
    static constexpr int SETTLE_FRAMES = 12;

private:
    void act(const std::shared_ptr<IScreens>& screen);
    void mainMenu();
    void slots();
    void selectSide();
    void map();
    void spellShop();
    void medalShop();
    // Taps the control of that name on the current screen; false (and `_waiting` says why)
    // when it is not there or cannot be touched.
    bool tap(const std::string& name);
    bool tap(const std::shared_ptr<gyrfal::DisplayObject>& control, const std::string& name);
    std::shared_ptr<gyrfal::DisplayObject> control(const std::string& name) const;
    int frameOf(const std::string& name) const;

    GameDriver& _driver;
    std::string _side;
    Finger _finger;
    std::shared_ptr<IScreens> _screen;  // the screen the settle count belongs to
    int _settle = 0;
    bool _shopVisited = false, _medalsVisited = false;
    bool _bought = false;  // one purchase per shop visit
    std::string _waiting;
};
