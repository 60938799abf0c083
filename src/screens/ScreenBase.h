// What every screen but the more-games placeholder starts from: the manager that built it, the
// shared element factory, the HUD layer, the display stage and the frame clock, and the layout
// keys several screens share.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "gyrfal/DisplayObject.h"
#include "runtime/EventDispatcher.h"

class ScreensManager;
class ElementsCreator;
class HudPanel;
namespace gyrfal {
class DisplayObjectContainer;
class Stage;
class Juggler;
}  // namespace gyrfal

class ScreenBase {
public:
    static inline const std::string ASSET_BACK_BG = "AssetBackBg";
    static inline const std::string ASSET_BG_PANELDOWN = "SlotPanelDown";
    static inline const std::string ASSET_BG_PANELDOWN2 = "AssetBgPanelDown2";
    static inline const std::string ASSET_BG_DRAGON_LEFT = "SlotDragonLeft";
    static inline const std::string ASSET_BG_DRAGON_RIGHT = "SlotDragonRight";

protected:
    // Takes the factory from GV (none before GV::init), the manager's HUD layer (creating it on
    // the first screen), and the manager's stage and frame clock.
    explicit ScreenBase(ScreensManager& manager);
    ~ScreenBase() = default;

    // The element factory; taken from GV when it came after this screen. Throws without one.
    ElementsCreator& factory();
    // Remembers (without owning) every element now on `layer` as made by this visit, for disposeMade.
    void rememberMade(const gyrfal::DisplayObjectContainer& layer);
    // Takes down and disposes every remembered element that is still there; safe to repeat.
    void disposeMade();

    // The native stage's clicks to `check` of this screen (browser link buttons), and back off;
    // nothing without a running application. Adding twice keeps one listener.
    template <class T>
    void listenNativeClicks(void (T::*check)(runtime::Event&)) {
        if (auto* app = nativeClicks()) app->addEventListener(nativeClickType(), static_cast<T*>(this), check);
    }
    template <class T>
    void stopNativeClicks(void (T::*check)(runtime::Event&)) {
        if (auto* app = nativeClicks()) app->removeEventListener(nativeClickType(), static_cast<T*>(this), check);
    }

    ScreensManager& _manager;  // owns this screen for the whole run
    std::shared_ptr<ElementsCreator> _elementCreator;
    std::shared_ptr<HudPanel> _hud;
    std::shared_ptr<gyrfal::Stage> _stage;
    std::shared_ptr<gyrfal::Juggler> _juggler;

private:
    static runtime::EventDispatcher* nativeClicks();
    static const char* nativeClickType();

    std::vector<std::weak_ptr<gyrfal::DisplayObject>> _made;
};
