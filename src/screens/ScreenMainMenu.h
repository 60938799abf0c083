// The main menu, first screen of every run: new game, credits, the sound and music switches,
// and the maker's links (touch handlers when installed, native clicks in a browser).
#pragma once

#include <memory>

#include "screens/IScreens.h"
#include "screens/ScreenBase.h"

namespace runtime {
class Event;
}
namespace gyrfal {
class DisplayObject;
}

class ScreenMainMenu : public ScreenBase, public IScreens {
public:
    explicit ScreenMainMenu(ScreensManager& manager);
    // Stops listening to native clicks if the screen is still shown.
    ~ScreenMainMenu() override;

    std::optional<std::string> id() const override;
    void initScreen() override;
    // To the save slots.
    void play(const gyrfal::TouchEvent* event = nullptr) override;
    // Nothing but a debug line.
    void exit(const gyrfal::TouchEvent* event = nullptr) override;
    void remove() override;

    void credits(const gyrfal::TouchEvent* event = nullptr);
    // Browser: the first link button the click lies on opens its page.
    void checkNativeClick(runtime::Event& click);

private:
    // The link buttons this build shows (non-owning: the screen layer holds them).
    std::weak_ptr<gyrfal::DisplayObject> _btnMoreGames, _btnTopScore, _btnWalk;
};
