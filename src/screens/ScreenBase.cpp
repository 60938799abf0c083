// The screens' shared set-up.
#include "screens/ScreenBase.h"

#include <stdexcept>

#include "gyrfal/DisplayObjectContainer.h"
#include "runtime/Application.h"
#include "screens/HudPanel.h"
#include "screens/ScreensManager.h"
#include "settings/GV.h"

ScreenBase::ScreenBase(ScreensManager& manager)
    : _manager(manager),
      _elementCreator(GV::elementsCreator),
      _hud(manager.hudPanel()),
      _stage(manager.stage()),
      _juggler(manager.juggler()) {}

void ScreenBase::rememberMade(const gyrfal::DisplayObjectContainer& layer) {
    // Replaces the earlier list, so call it once the layer is fully built; elements added later
    // are not covered.
    _made.assign(layer.children().begin(), layer.children().end());
}

void ScreenBase::disposeMade() {
    // The list is moved out before the loop, so a disposal that leads back here finds it empty.
    // Weak entries whose element has gone are skipped.
    auto made = std::move(_made);
    _made.clear();
    for (auto& weak : made)
        if (auto element = weak.lock()) {
            element->removeFromParent();
            element->dispose();
        }
}

runtime::EventDispatcher* ScreenBase::nativeClicks() { return runtime::Application::current(); }

const char* ScreenBase::nativeClickType() { return runtime::Application::Click; }

ElementsCreator& ScreenBase::factory() {
    // The constructor may have run before GV had its factory, so an empty pointer is filled again
    // here on first use.
    if (!_elementCreator) _elementCreator = GV::elementsCreator;
    if (!_elementCreator) throw std::runtime_error("ScreenBase: no element factory");
    return *_elementCreator;
}
