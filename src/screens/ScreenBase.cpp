// The screens' shared set-up.
#include "screens/ScreenBase.h"

#include "screens/HudPanel.h"
#include "screens/ScreensManager.h"
#include "settings/GV.h"

ScreenBase::ScreenBase(ScreensManager& manager)
    : _manager(manager),
      _elementCreator(GV::elementsCreator),
      _hud(manager.hudPanel()),
      _stage(manager.stage()),
      _juggler(manager.juggler()) {}
