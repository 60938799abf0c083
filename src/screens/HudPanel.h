// The HUD layer above every screen container: an empty placeholder layer in this game, kept so
// the stage's layer order stays the one screens and popups expect.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "gyrfal/DisplayObjectContainer.h"
#include "vo/ItemVO.h"

class ScreensManager;

class HudPanel : public gyrfal::Sprite {
public:
    static std::shared_ptr<HudPanel> create(ScreensManager& manager);

    std::string id() const { return "HUD"; }
    void initTexture() {}
    void initScreen() {}
    void clearAll() {}
    void hideButtonExit() {}
    void showButtonExit() {}
    // Disposes the panel and exit button; this game never makes either.
    void remove();

    ScreensManager& manager() const { return *_manager; }
    std::vector<std::shared_ptr<ItemVO>> vecItems;  // always empty
    std::shared_ptr<ItemVO> selectedItem;          // always none

private:
    explicit HudPanel(ScreensManager& manager) : _manager(&manager) {}

    ScreensManager* _manager;  // owns the screens that own us through the stage; never null
    std::shared_ptr<gyrfal::DisplayObject> _panel, _buttonExit;
};
