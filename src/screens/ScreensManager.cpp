// Screen switching behind the gate: one switch at a time, and a screen that fails to build
// still gets its gate opened.
#include "screens/ScreensManager.h"

#include <algorithm>
#include <exception>
#include <new>

#include "gyrfal/DisplayObjectContainer.h"
#include "gyrfal/Gyrfal.h"
#include "gyrfal/Quad.h"
#include "gyrfal/Stage.h"
#include "runtime/DebugLog.h"
#include "screens/HudPanel.h"
#include "screens/IScreens.h"
#include "screens/MoreGames.h"
#include "screens/ScreenCredits.h"
#include "screens/ScreenGame.h"
#include "screens/ScreenMainMenu.h"
#include "screens/ScreenMap.h"
#include "screens/ScreenMedals.h"
#include "screens/ScreenSelectClass.h"
#include "screens/ScreenShop.h"
#include "screens/ScreenSlots.h"
#include "screens/ScreenVictory.h"
#include "screens/elements/TextfieldCreator.h"
#include "settings/GV.h"

// Keeps one screen on show in a layer of its own and replaces it in steps driven by tweens.
// setScreen starts the gate's fade and returns; the end of that fade runs gateClosed, which swaps
// layer and screen while the gate covers the stage, and the end of the second fade runs
// gateOpened, which drops the gate and starts a waiting request. The switching flag spans all of
// this, so there is one gate and one next screen at a time. Screen objects are reused between
// visits, so each must be able to set up again after its remove.
ScreensManager::ScreensManager() {
    if (auto* framework = gyrfal::Gyrfal::current()) {
        _stage = framework->stage();
        _juggler = framework->juggler();
    } else {
        runtime::debugLog("ScreensManager() no display framework: screens cannot be shown");
    }

    _textfieldCreator = std::make_shared<TextfieldCreator>();
    // Built once, in this order; the main menu's base makes the HUD layer.
    _screenMainMenu = std::make_shared<ScreenMainMenu>(*this);
    _moreGames = std::make_shared<MoreGames>(*this);
    _screenGame = std::make_shared<ScreenGame>(*this);
    _screenSlot = std::make_shared<ScreenSlots>(*this);
    _screenSelectClass = std::make_shared<ScreenSelectClass>(*this);
    _screenMap = std::make_shared<ScreenMap>(*this);
    _screenShop = std::make_shared<ScreenShop>(*this);
    _screenMedals = std::make_shared<ScreenMedals>(*this);
    _screenCredits = std::make_shared<ScreenCredits>(*this);
    _screenVictory = std::make_shared<ScreenVictory>(*this);
}

ScreensManager::~ScreensManager() {
    // The tweens' callbacks hold a bare this, so they must leave the juggler before the object
    // goes. They were created with this as owner, which is how they are found here.
    if (_juggler) _juggler->removeByOwner(this);
    if (_gate) _gate->removeFromParent(true);
}

const std::shared_ptr<HudPanel>& ScreensManager::hudPanel() {
    if (!_hudPanel) {
        // The member is assigned before the panel's set-up runs, so a call to hudPanel() from
        // within that set-up gets this panel and does not make a second one.
        _hudPanel = HudPanel::create(*this);
        if (_stage) _stage->addChild(_hudPanel);
        _hudPanel->initTexture();
        _hudPanel->initScreen();
    }
    return _hudPanel;
}

void ScreensManager::setScreen(const std::shared_ptr<IScreens>& screen) {
    if (!screen) {
        runtime::debugLog("ScreensManager.setScreen() no such screen in this program: refused");
        return;
    }
    if (!_stage) {
        runtime::debugLog("ScreensManager.setScreen() no display framework: refused");
        return;
    }
    if (_switching) {
        // Two switches at once would dispose the layer the other is building.
        runtime::debugLog("ScreensManager.setScreen() a switch is running: the new screen waits for it");
        _pending = screen;
        return;
    }
    if (!_container) {
        showFirst(screen);
        return;
    }

    _switching = true;
    _next = screen;
    _gate = gyrfal::Sprite::create();
    _gate->setName("gate");
    _gate->addChild(gyrfal::Quad::create(static_cast<float>(_stage->stageWidth()),
                                         static_cast<float>(_stage->stageHeight()), 0x000000));
    _gate->setAlpha(0);
    _stage->addChild(_gate);
    _gateTween = _juggler->tween(_gate, GV::GATE_CLOSE_TIME, "easeOut", this);
    _gateTween->fadeTo(1);
    _gateTween->onComplete([this] { gateClosed(); });
}

void ScreensManager::showFirst(const std::shared_ptr<IScreens>& screen) {
    // There is no gate on the first show, but the flag is still raised: a setScreen call made from
    // within initScreen is queued and starts only in runPending.
    _switching = true;
    addContainer();
    _current = screen;
    guarded("initScreen", *screen, &IScreens::initScreen);
    _switching = false;
    runPending();
}

void ScreensManager::gateClosed() {
    _juggler->remove(_gateTween.get());
    _gate->setAlpha(1);

    // The old layer goes before the old screen's remove is called, so during remove container() is
    // empty and the layer has already left the stage.
    _container->removeFromParent(true);
    _container.reset();
    if (_current) guarded("remove", *_current, &IScreens::remove);

    addContainer();
    // The new screen becomes current before its set-up, so getScreen() already names it while
    // initScreen runs.
    _current = std::move(_next);
    guarded("initScreen", *_current, &IScreens::initScreen);

    _gateTween = _juggler->tween(_gate, GV::GATE_CLOSE_TIME, "easeIn", this);
    _gateTween->fadeTo(0);
    _gateTween->onComplete([this] { gateOpened(); });
}

void ScreensManager::gateOpened() {
    _juggler->remove(_gateTween.get());
    _gateTween.reset();
    _gate->removeFromParent(true);
    _gate.reset();
    // The flag must fall before runPending; otherwise setScreen would only queue the waiting
    // screen again.
    _switching = false;
    runPending();
}

void ScreensManager::addContainer() {
    _container = gyrfal::Sprite::create();
    _container->setName("container");
    // Index 1 lies just above the framework's root; never above the HUD layer.
    int index = 1;
    if (_hudPanel) {
        // A negative index means the HUD layer is not on the stage and sets no limit. With the HUD
        // at 0 the new layer gets min(1, 0) = 0 and pushes the HUD up to 1.
        int hud = _stage->getChildIndex(_hudPanel.get());
        if (hud >= 0) index = std::min(index, hud);
    }
    _stage->addChildAt(_container, index);
}

void ScreensManager::runPending() {
    // The request is taken out of its slot before setScreen runs, so the switch it starts does not
    // find it waiting again at its end.
    if (auto next = std::move(_pending)) {
        _pending.reset();
        setScreen(next);
    }
}

void ScreensManager::guarded(const char* operation, IScreens& screen, void (IScreens::*op)()) {
    try {
        (screen.*op)();
    } catch (const std::bad_alloc&) {
        // bad_alloc derives from std::exception, so this handler must stand before the general one
        // to let it through.
        throw;  // not a screen's error: the application stops with it
    } catch (const std::exception& e) {
        runtime::debugLog(std::string("ScreensManager.setScreen() ") + operation + " of " +
                          screen.id().value_or("(no id)") + " failed: " + e.what());
    } catch (...) {
        runtime::debugLog(std::string("ScreensManager.setScreen() ") + operation + " of " +
                          screen.id().value_or("(no id)") + " failed");
    }
}

void ScreensManager::nextForm() {
    if (_current) _current->play();
}

void ScreensManager::initScreen() {
    // This runs directly on the existing layer, with no remove first and no guard: an exception
    // from the screen reaches the caller.
    if (_current) _current->initScreen();
}
