// The popup machinery (take-down first, lock, dropping panel), the help pages, and the two
// battle popups with the victory's bookkeeping and the ways on.
#include "singletons/POPUP.h"

#include <cmath>
#include <exception>

#include "Preloader.h"
#include "framework/GyrfalGameGlobal.h"
#include "framework/HalcyardGameFrameworkAddons.h"
#include "framework/extensions/HalcyardRateBoxModule.h"
#include "framework/host/PlainNumber.h"
#include "gyrfal/Gyrfal.h"
#include "gyrfal/Juggler.h"
#include "gyrfal/Quad.h"
#include "gyrfal/Stage.h"
#include "runtime/Application.h"
#include "runtime/DebugLog.h"
#include "saves/SaveGame.h"
#include "screens/IBattleScreen.h"
#include "screens/IScreens.h"
#include "screens/NativeClick.h"
#include "screens/ScreensManager.h"
#include "screens/elements/CustomButton.h"
#include "screens/elements/CustomClip.h"
#include "screens/elements/CustomImage.h"
#include "screens/elements/CustomSprite.h"
#include "screens/elements/CustomTextfield.h"
#include "screens/elements/ElementsCreator.h"
#include "settings/GV.h"
#include "settings/GameSettings.h"
#include "singletons/GAME_ENGINE.h"
#include "singletons/MoneyManagement.h"
#include "singletons/SOUND_MANAGER.h"
#include "vo/ElementVO.h"

namespace {

// Shows one popup at a time on the stage and carries out what its buttons lead to. A show method
// calls open, adds its controls, then calls placePanel and dropIn; placePanel measures the
// contents, so they must be complete by then. The battle popups also write the result into GV
// once, guarded by _battleBooked. Help closes through close, which runs the callback, while the
// ways on of a battle go through leave, which resets the battle and switches the screen.
constexpr double kDropSeconds = 1;
constexpr float kLockAlpha = 0.7f;

// The name of the control a handler was called for.
std::string pressedName(const gyrfal::TouchEvent& e) {
    // The object the listener sits on is asked, not a touched child inside it. If it is no display
    // object the name is empty, which turnPage treats like the right arrow.
    auto* control = dynamic_cast<gyrfal::DisplayObject*>(e.currentTarget());
    return control ? control->name() : std::string();
}

// Without settings the total is 0, so levelInRange turns down every level and nothing is counted.
int levelTotal() { return GV::gamesettings ? GV::gamesettings->getLevelTotal() : 0; }

}  // namespace

POPUP::~POPUP() { takeDown(); }

std::shared_ptr<gyrfal::DisplayObject> POPUP::control(const std::string& name) const {
    return _panel ? _panel->getChildByName(name) : nullptr;
}

// ---------------------------------------------------------------- machinery

bool POPUP::open(std::function<void()> callback, const std::string& panelKey, const char* sound) {
    // Comes first because takeDown also empties the stage and juggler members filled below. It is
    // takeDown and not remove, since _battleBooked must outlive a battle popup that is shown
    // again; clearing it here would count the battle twice. The callback of the replaced popup is
    // dropped without being run.
    takeDown();
    _callback = std::move(callback);
    if (sound) SOUND_MANAGER::instance().soundPlay(sound);
    auto manager = GV::screenManager;
    _stage = manager ? manager->stage() : nullptr;
    _juggler = manager ? manager->juggler() : nullptr;
    // If either part is missing, both are taken from the framework, so stage and juggler come from
    // the same source.
    if (auto* framework = gyrfal::Gyrfal::current(); framework && (!_stage || !_juggler)) {
        _stage = framework->stage();
        _juggler = framework->juggler();
    }
    // After a false return _panel and _lock are still null, so a show method must stop at once:
    // everything it does next goes through the panel.
    if (!_stage || !_juggler || !GV::elementsCreator) {
        runtime::debugLog("POPUP.open() no display or element factory: the popup " + panelKey + " is not shown");
        return false;
    }

    _lock = gyrfal::Sprite::create();
    _lock->setName("lock");
    _lock->addChild(gyrfal::Quad::create(static_cast<float>(_stage->stageWidth()),
                                         static_cast<float>(_stage->stageHeight()), 0x000000));
    // Starts invisible, as dropIn fades it to kLockAlpha. It goes on the stage before the panel
    // and therefore lies below it, but above what was there already.
    _lock->setAlpha(0);
    _stage->addChild(_lock);

    _panel = CustomSprite::create();
    _panel->setName("panel");
    GV::elementsCreator->addImage(panelKey, *_panel);
    _stage->addChild(_panel);
    return true;
}

void POPUP::placePanel() {
    // The size of the contents decides the pivot; where they start inside the panel does not.
    auto box = _panel->getBounds(_panel.get());
    // With the pivot at half the size, x and y give the middle of the panel. Contents 300 high
    // that start at the panel's origin then reach from −450 to −150 at y −300, wholly above the
    // stage.
    _panel->setPivotX(box.width / 2);
    _panel->setPivotY(box.height / 2);
    _panel->setX(static_cast<float>(_stage->stageWidth() / 2));
    _panel->setY(-box.height);
}

void POPUP::dropIn() {
    // The tweens live in the juggler, so a strong pointer to it in their handlers would make the
    // two keep each other alive. The panel is held weakly too, and a handler that finds its object
    // gone skips its work.
    std::weak_ptr<CustomSprite> panel = _panel;
    std::weak_ptr<gyrfal::Juggler> clock = _juggler;
    auto done = [clock](tween::Tween& t) {
        if (auto juggler = clock.lock()) juggler->remove(dynamic_cast<gyrfal::Animatable*>(&t));
    };
    // The last argument names this popup as the owner of the tween; takeDown stops both tweens
    // through it with removeByOwner.
    auto drop = _juggler->tween(_panel, kDropSeconds, "easeOut", this);
    drop->animate("y", _stage->stageHeight() / 2);
    drop->onCompleteWithSelf([panel, done](tween::Tween& t) {
        // Rounding waits for the end of the drop, so the movement itself stays smooth and the
        // panel still comes to rest on whole coordinates.
        if (auto p = panel.lock()) p->setPosition(std::round(p->x()), std::round(p->y()));
        done(t);
    });
    auto dim = _juggler->tween(_lock, kDropSeconds, "linear", this);
    dim->fadeTo(kLockAlpha);
    dim->onCompleteWithSelf(done);
}

// Unlike takeDown alone, this also forgets the booking, so the next battle popup counts again.
// Call it when the popup is left for good, not to swap one popup for another.
void POPUP::remove(const gyrfal::TouchEvent*) {
    takeDown();
    _battleBooked = false;
}

// May run with nothing shown, as each part is tested before it is used. The juggler is needed to
// stop the tweens and so is released after that. _callback stays untouched here.
void POPUP::takeDown() {
    if (_listening) {
        if (auto* app = runtime::Application::current())
            app->removeEventListener(runtime::Application::Click, this, &POPUP::checkNativeClick);
        _listening = false;
    }
    // A drop or dimming still running ends with its popup, so it cannot move the next one.
    if (_juggler) _juggler->removeByOwner(this);
    if (_panel) _panel->removeFromParent(true);
    if (_lock) _lock->removeFromParent(true);
    _panel.reset();
    _lock.reset();
    _pages.reset();
    _dots.reset();
    _links.clear();
    _stage.reset();
    _juggler.reset();
}

void POPUP::addText(const std::string& key, const std::string& text) {
    GV::elementsCreator->addText(key, *_panel, true, text, GV::FONT_ELPH_CHUBBA)->setName(key);
}

// ---------------------------------------------------------------- help

void POPUP::showHelp(std::function<void()> callback) {
    // The factory and the panel used below are certain to exist only once open has returned true.
    if (!open(std::move(callback), "help_bg")) return;
    auto& factory = *GV::elementsCreator;
    auto& panel = *_panel;
    addText("PopupHelp_tf_header", "help");
    factory.addButton("help_close", panel, [this](auto&) { close(); });
    auto left = factory.addButton("help_arrow_left", panel, [this](auto& e) { turnPage(e); });
    // Both arrows are made from the same element, and the negative scale mirrors this one. Their
    // names are what turnPage tells them apart by.
    left->setScaleX(-1);
    left->setName("left");
    auto right = factory.addButton("help_arrow_left", panel, [this](auto& e) { turnPage(e); });
    // Only the position is read from help_arrow_right; without that entry the button stays where
    // the factory put it.
    if (auto place = GV::getParamByElementName("help_arrow_right"))
        right->setPosition(static_cast<float>(std::round(place->x())), static_cast<float>(std::round(place->y())));
    right->setName("right");
    auto pages = factory.addClip("help_images", panel);
    auto dots = factory.addClip("help_radioButtons", panel);
    pages->setCurrentFrame(0);
    dots->setCurrentFrame(0);
    // Pictures only: a page's frame spans the panel and must not cover the arrows.
    pages->setTouchable(false);
    dots->setTouchable(false);
    _pages = pages;
    _dots = dots;
    placePanel();
    dropIn();
}

void POPUP::showHelpSpell(int n) {
    // The null callback replaces one that an earlier popup left in _callback; otherwise closing
    // this page would run it.
    if (!open(nullptr, "help_spell_bg")) return;
    auto& factory = *GV::elementsCreator;
    auto& panel = *_panel;
    addText("PopupHelpSpell_tf_header", "help");
    factory.addButton("help_spell_close", panel, [this](auto&) { close(); });
    auto pages = factory.addClip("help_spell_images", panel);
    pages->setCurrentFrame(n);
    pages->setTouchable(false);
    _pages = pages;
    placePanel();
    dropIn();
}

void POPUP::close() {
    // A copy is run because the callback may open a popup, and open assigns _callback while the
    // function is still executing. It runs after remove, or the popup it opens would be taken down
    // at once.
    auto callback = _callback;
    remove();
    // The callback stays for the next show to replace; it may itself open a popup.
    if (callback) callback();
}

void POPUP::turnPage(gyrfal::TouchEvent& e) {
    auto pages = _pages.lock();
    if (!pages) return;
    auto dots = _dots.lock();
    const int last = pages->numFrames() - 1;
    const int now = pages->currentFrame();
    // Paging wraps at both ends: with five pages, left goes from 0 to 4 and right from 4 to 0. The
    // dots follow with the same frame number.
    int next = pressedName(e) == "left" ? (now > 0 ? now - 1 : last) : (now < last ? now + 1 : 0);
    pages->setCurrentFrame(next);
    if (dots) dots->setCurrentFrame(next);
}

// ---------------------------------------------------------------- victory and fail

void POPUP::addBattleButtons(const std::string& prefix, bool victory) {
    auto& factory = *GV::elementsCreator;
    auto& panel = *_panel;
    // The two store buttons are named by the kind of popup, while the more-games button is named
    // by the prefix, as in victory_btn_more_games.
    const std::string apple = victory ? "VApple" : "FApple";
    const std::string google = victory ? "VGooglePlay" : "FGooglePlay";
    const std::string more = prefix + "_btn_more_games";
    if (!GyrfalGameGlobal::instance().isAir()) {
        // Pages may open only from inside a native click: these buttons get no touch action.
        if (auto* app = runtime::Application::current()) {
            app->addEventListener(runtime::Application::Click, this, &POPUP::checkNativeClick);
            // Set only when the listener was really added, so takeDown removes it in just that
            // case.
            _listening = true;
        }
        // The order is fixed, since checkNativeClick reads the places by number: 0 opens the iOS
        // version, 1 the Android version and 2 more games.
        _links.push_back(factory.addButton(apple, panel));
        _links.push_back(factory.addButton(google, panel));
        _links.push_back(factory.addButton(more, panel));
    } else {
        factory.addButton(more, panel, [](auto&) { GAME_ENGINE::instance().gotoMoreGame(); });
    }
}

bool POPUP::levelInRange(int level) {
    const int total = levelTotal();
    if (level < 1 || level > total) {
        runtime::debugLog("POPUP: level " + std::to_string(level) + " is not a level of the rules; nothing is counted");
        return false;
    }
    // The lists only grow, and new places start at 0. Once this method returns true, index level −
    // 1 is valid in both, which the popups rely on when they write there.
    if (GV::arrScore.size() < static_cast<std::size_t>(total)) GV::arrScore.resize(total, 0.0);
    if (GV::arrWalkthrough.size() < static_cast<std::size_t>(total)) GV::arrWalkthrough.resize(total, 0.0);
    return true;
}

void POPUP::showVictory(std::function<void()> callback) {
    Preloader::showMidRoll();
    if (!open(std::move(callback), "AssetFormVictoryBg", SOUND_MANAGER::LEVEL_VICTORY.c_str())) return;
    auto& factory = *GV::elementsCreator;
    auto& panel = *_panel;
    addBattleButtons("victory", true);
    factory.addButton("victory_btn_continue", panel, [this](auto& e) { goMap(e); });
    factory.addButton("victory_btn_map", panel, [this](auto& e) { mapGame(e); });
    factory.addButton("victory_btn_replay", panel, [this](auto& e) { replayGame(e); });
    addText("PopupVictory_tf_header", "victory");

    const int L = GV::currentLevel;
    const int R = GV::totalLevel;
    double earned = 0;
    // For a battle booked already the level test is skipped and earned stays 0, so the popup shows
    // 0 coins. Otherwise levelInRange must run before the writes below, because it sizes the
    // lists.
    const bool count = !_battleBooked && levelInRange(L);
    if (_battleBooked) runtime::debugLog("POPUP.showVictory() this battle is counted already");
    if (count) {
        auto& money = MoneyManagement::instance();
        const double score = std::ceil(money.getCurLevelsScore());
        // A lower score leaves the best alone. The new best is stored before getMoney, which pays
        // from it: an old best of 800, a new score of 1000 and one earlier finish give 850 coins.
        if (GV::arrScore[L - 1] < score) GV::arrScore[L - 1] = score;
        earned = std::ceil(money.getMoney());
        GV::coins += earned;
    }
    addText("PopupVictory_tf_money", framework::plainNumber(earned));
    if (count) {
        _battleBooked = true;
        // Raised only after score and coins are worked out, because both depend on the finishes
        // before this battle.
        GV::arrWalkthrough[L - 1] += 1;
        checkAchievs();
        // Only a win on the furthest level reached opens the next: with R 5, winning level 5 gives
        // 6, while winning level 3 again leaves 5.
        if (R == L) GV::totalLevel = R + 1;
        if (GV::playerClassID) Preloader::submitScore(*GV::playerClassID, MoneyManagement::instance().getTotalScore());
        // Comes after the changes to coins, finish count and reached level, so GV already holds
        // the new values when the profile is saved.
        SaveGame::instance().saveProfile();
    }
    placePanel();
    dropIn();
    // R still has the value from before the raise. On the first win of the last level it equals
    // the total, although GV::totalLevel is one higher by now.
    if (count && R == levelTotal()) HalcyardGameFrameworkAddons::instance().ratebox().rate();
}

// The three tests are independent, so one win can send several medals: level 22 won as Ork against
// Elf sends MEDAL_KING_OF_ORCS and MEDAL_ELF_ON_THE_WAY. An unset side, or a name outside the
// three, sends none. showVictory calls this for a counted battle only.
void POPUP::checkAchievs() {
    auto& engine = GAME_ENGINE::instance();
    const int L = GV::currentLevel;
    if (L == 11) engine.sendAchiev(Preloader::MEDAL_HALF_A_WAY);
    if (L == 22 && GV::playerClassID) {
        const std::string& side = *GV::playerClassID;
        if (side == "Ork") engine.sendAchiev(Preloader::MEDAL_KING_OF_ORCS);
        else if (side == "Human") engine.sendAchiev(Preloader::MEDAL_KING_OF_HUMANS);
        else if (side == "Elf") engine.sendAchiev(Preloader::MEDAL_KING_OF_ELVES);
    }
    if (GV::enemyClassID) {
        const std::string& enemy = *GV::enemyClassID;
        if (enemy == "Ork") engine.sendAchiev(Preloader::MEDAL_ORC_ON_THE_WAY);
        else if (enemy == "Human") engine.sendAchiev(Preloader::MEDAL_HUMAN_ON_THE_WAY);
        else if (enemy == "Elf") engine.sendAchiev(Preloader::MEDAL_ELF_ON_THE_WAY);
    }
}

void POPUP::showFail(std::function<void()> callback) {
    Preloader::showMidRoll();
    if (!open(std::move(callback), "AssetFormFailBg", SOUND_MANAGER::FAIL.c_str())) return;
    auto& factory = *GV::elementsCreator;
    auto& panel = *_panel;
    addText("PopupFail_tf_header", "fail");
    addBattleButtons("fail", false);
    factory.addButton("fail_btn_continue", panel, [this](auto& e) { goMap(e); });
    factory.addButton("fail_btn_map", panel, [this](auto& e) { menuGame(e); });
    factory.addButton("fail_btn_replay", panel, [this](auto& e) { replayGame(e); });
    placePanel();
    // Shares its flag with the victory, so a battle is counted once whichever popup comes first.
    // Best score, coins and reached level stay as they are, but the finish counts: a win after one
    // loss pays 15 % less.
    if (_battleBooked) {
        runtime::debugLog("POPUP.showFail() this battle is counted already");
    } else if (levelInRange(GV::currentLevel)) {
        _battleBooked = true;
        GV::arrWalkthrough[GV::currentLevel - 1] += 1;
        // No write now: the count goes to the store with the slot's next save.
        SaveGame::instance().markUnsaved();
    }
    dropIn();
}

void POPUP::checkNativeClick(runtime::Event& click) {
    // The list stays empty where the buttons have touch actions of their own; the test also guards
    // the three fixed places read below.
    if (_links.size() < 3) return;
    if (NativeClick::hits(_links[0].lock(), click)) {
        Preloader::viewiOsVersion();
    } else if (NativeClick::hits(_links[1].lock(), click)) {
        Preloader::viewAndroidVersion();
    } else if (NativeClick::hits(_links[2].lock(), click)) {
        if (!Preloader::parthner) Preloader::viewMoreGames();
    }
}

// ---------------------------------------------------------------- ways on

void POPUP::leave(const std::shared_ptr<IScreens>& next) {
    // The popup hangs on the stage and not inside a screen, so it is taken down here instead of
    // being left to the screen change. This also clears the booking for the next battle.
    remove();
    auto manager = GV::screenManager;
    if (!manager) {
        runtime::debugLog("POPUP: no screen manager to go on with");
        return;
    }
    // Every way out of a finished battle clears it before the next screen is built.
    if (auto battle = std::dynamic_pointer_cast<IBattleScreen>(manager->getScreenGame())) battle->resetParams();
    manager->setScreen(next);
}

void POPUP::goMap(gyrfal::TouchEvent& e) {
    auto manager = GV::screenManager;
    // With no manager there is no screen to go to, but the popup still comes down.
    if (!manager) return remove();
    // Victory and fail both lead here, so the level alone cannot decide: Continue after a loss on
    // the last level goes to the map. The name is read before leave takes the button down.
    const bool finalVictory = GV::currentLevel == levelTotal() && pressedName(e) == "victory_btn_continue";
    leave(finalVictory ? manager->getScreenVictory() : manager->getScreenMap());
}

void POPUP::mapGame(gyrfal::TouchEvent&) {
    if (auto manager = GV::screenManager) leave(manager->getScreenMap());
    else remove();
}

void POPUP::menuGame(gyrfal::TouchEvent&) {
    if (auto manager = GV::screenManager) leave(manager->getScreenMainMenu());
    else remove();
}

void POPUP::replayGame(gyrfal::TouchEvent&) {
    // The game screen is both the one that leave resets and the one it then sets, so the battle
    // starts over.
    if (auto manager = GV::screenManager) leave(manager->getScreenGame());
    else remove();
}
