// Owns every screen for the whole run and the layer of the one on show, and switches screens
// behind a black full-stage gate that fades in, swaps the layer and fades out again.
#pragma once

#include <memory>
#include <string>

class IScreens;
class HudPanel;
class TextfieldCreator;
namespace gyrfal {
class Juggler;
class Sprite;
class Stage;
class Tween;
}  // namespace gyrfal

class ScreensManager {
public:
    // Takes the display framework's current stage and frame clock and builds every screen
    // whose class is in the program, once. Shows nothing yet.
    ScreensManager();
    ~ScreensManager();
    ScreensManager(const ScreensManager&) = delete;
    ScreensManager& operator=(const ScreensManager&) = delete;

    // The first call shows `screen` at once in a new layer at stage index 1. Every later call
    // fades the gate in, disposes the old layer, calls the old screen's remove, shows `screen`
    // in a new layer and fades the gate out. A call made while a switch runs waits for it to
    // end (only the newest waiting screen is kept); a null screen is refused.
    void setScreen(const std::shared_ptr<IScreens>& screen);
    // The screen on show; none before the first setScreen.
    const std::shared_ptr<IScreens>& getScreen() const { return _current; }
    // The current screen's layer; none before the first setScreen.
    const std::shared_ptr<gyrfal::Sprite>& container() const { return _container; }
    // True from a switch's start until its gate has gone.
    bool switching() const { return _switching; }

    std::shared_ptr<IScreens> getScreenMainMenu() const { return _screenMainMenu; }
    std::shared_ptr<IScreens> getMoreGames() const { return _moreGames; }
    std::shared_ptr<IScreens> getScreenGame() const { return _screenGame; }
    std::shared_ptr<IScreens> getScreenSlot() const { return _screenSlot; }
    std::shared_ptr<IScreens> getScreenSelectClass() const { return _screenSelectClass; }
    std::shared_ptr<IScreens> getScreenMap() const { return _screenMap; }
    std::shared_ptr<IScreens> getScreenShop() const { return _screenShop; }
    std::shared_ptr<IScreens> getScreenMedals() const { return _screenMedals; }
    std::shared_ptr<IScreens> getScreenCredits() const { return _screenCredits; }
    std::shared_ptr<IScreens> getScreenVictory() const { return _screenVictory; }
    // Puts another battle screen in its place (tests stand one in, or none).
    void setScreenGame(std::shared_ptr<IScreens> screen) { _screenGame = std::move(screen); }

    // The HUD layer: made, put on top of the stage and set up on the first call.
    const std::shared_ptr<HudPanel>& hudPanel();
    const std::shared_ptr<TextfieldCreator>& textfieldCreator() const { return _textfieldCreator; }
    const std::shared_ptr<gyrfal::Stage>& stage() const { return _stage; }
    const std::shared_ptr<gyrfal::Juggler>& juggler() const { return _juggler; }

    // The current screen's forward action and set-up again.
    void nextForm();
    void initScreen();

private:
    void showFirst(const std::shared_ptr<IScreens>& screen);
    void gateClosed();
    void gateOpened();
    void addContainer();
    void runPending();
    // Runs a screen operation; a failure is logged and the switch goes on.
    void guarded(const char* operation, IScreens& screen, void (IScreens::*op)());

    std::shared_ptr<gyrfal::Stage> _stage;
    std::shared_ptr<gyrfal::Juggler> _juggler;
    std::shared_ptr<gyrfal::Sprite> _container;
    std::shared_ptr<gyrfal::Sprite> _gate;
    std::shared_ptr<gyrfal::Tween> _gateTween;
    std::shared_ptr<HudPanel> _hudPanel;
    std::shared_ptr<TextfieldCreator> _textfieldCreator;

    std::shared_ptr<IScreens> _current;
    std::shared_ptr<IScreens> _next;     // the screen the running switch goes to
    std::shared_ptr<IScreens> _pending;  // asked for while a switch ran
    bool _switching = false;

    // Screens, in the order they are built. A slot a test has emptied answers none, and
    // setScreen refuses it.
    std::shared_ptr<IScreens> _screenMainMenu;
    std::shared_ptr<IScreens> _moreGames;
    std::shared_ptr<IScreens> _screenGame;         // the battle
    std::shared_ptr<IScreens> _screenSlot;         // save slots
    std::shared_ptr<IScreens> _screenSelectClass;  // side selection
    std::shared_ptr<IScreens> _screenMap;          // level map
    std::shared_ptr<IScreens> _screenShop;         // spell shop
    std::shared_ptr<IScreens> _screenMedals;       // medal shop
    std::shared_ptr<IScreens> _screenCredits;
    std::shared_ptr<IScreens> _screenVictory;
};
