// The game's one popup window: a lock that dims the stage and takes every touch, and a panel
// that drops in from above with the popup's controls. Help with its pages, the spell help, and
// the victory and fail popups, whose victory does the whole bookkeeping of a won level.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "util/GameState.h"

class ScreensManager;
class CustomClip;
class CustomSprite;
namespace runtime {
class Event;
}
namespace gyrfal {
class DisplayObject;
class Juggler;
class Sprite;
class Stage;
class TouchEvent;
}  // namespace gyrfal

class POPUP : public GameSingleton<POPUP> {
public:
    explicit POPUP(Token) {}
    // Takes down a popup that is still up.
    ~POPUP();
    POPUP(const POPUP&) = delete;
    POPUP& operator=(const POPUP&) = delete;

    // Closing it runs `callback` (the battle's start on level 1), if there is one.
    void showHelp(std::function<void()> callback = nullptr);
    // On page `n`: spell id 0 to 8, the frame of the spell's help picture. Closing runs nothing.
    void showHelpSpell(int n = 0);
    // The end of a won battle: the advertisement, then score, coins, finish count, achievements,
    // the next level, the leaderboard and the save, all before the panel drops; then the rating
    // prompt while the reached level is the last. `callback` is kept; no control runs it.
    void showVictory(std::function<void()> callback = nullptr);
    // The end of a lost battle: the advertisement and the finish count, which waits in GV for
    // the slot's next save; nothing is written.
    void showFail(std::function<void()> callback = nullptr);
    // Takes down whatever popup is up; nothing when none is.
    void remove(const gyrfal::TouchEvent* event = nullptr);

    // The ways on of the two battle popups: each takes the popup down and resets the battle
    // before it switches screens. Continue: the final victory screen after the last level's
    // victory, else the map. Map (victory): the map. Map (fail): the main menu. Replay: the
    // same battle again.
    void goMap(gyrfal::TouchEvent& e);
    void mapGame(gyrfal::TouchEvent& e);
    void menuGame(gyrfal::TouchEvent& e);
    void replayGame(gyrfal::TouchEvent& e);
    // Browser build: the store and more-games buttons answer native clicks only.
    void checkNativeClick(runtime::Event& click);
    // The victory's achievements for GV's current level, player side and enemy side.
    void checkAchievs();

    bool isShown() const { return _panel != nullptr; }
    const std::shared_ptr<gyrfal::Sprite>& lock() const { return _lock; }
    const std::shared_ptr<CustomSprite>& panel() const { return _panel; }
    // The panel's control of that name, or null.
    std::shared_ptr<gyrfal::DisplayObject> control(const std::string& name) const;

private:
    // Steps every show shares up to its controls: take-down, callback, the popup's sound, stage,
    // lock and panel. False (nothing shown, logged) without a display.
    bool open(std::function<void()> callback, const std::string& panelKey, const char* sound = nullptr);
    // A text of the panel in the game font, upper-cased, named after its key.
    void addText(const std::string& key, const std::string& text);
    void placePanel();
    void dropIn();
    void takeDown();
    void close();
    void turnPage(gyrfal::TouchEvent& e);
    void addBattleButtons(const std::string& prefix, bool victory);
    // Ensures the level lists reach level `level`; false (logged) for a level the rules lack.
    static bool levelInRange(int level);
    void leave(const std::shared_ptr<class IScreens>& next);

    std::shared_ptr<gyrfal::Stage> _stage;
    std::shared_ptr<gyrfal::Juggler> _juggler;
    std::shared_ptr<gyrfal::Sprite> _lock;
    std::shared_ptr<CustomSprite> _panel;
    std::function<void()> _callback;
    std::weak_ptr<CustomClip> _pages, _dots;
    // The browser's link buttons, in the order a click tests them.
    std::vector<std::weak_ptr<gyrfal::DisplayObject>> _links;
    bool _listening = false;
    // The finished battle's results are in GV: a battle popup asked for again before a way on
    // shows without counting the battle a second time.
    bool _battleBooked = false;
};
