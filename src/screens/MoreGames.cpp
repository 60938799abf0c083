// The placeholder's few operations.
#include "screens/MoreGames.h"

#include "screens/HudPanel.h"
#include "screens/ScreensManager.h"
#include "settings/GV.h"

std::optional<std::string> MoreGames::id() const { return GV::SCREEN_MORE_GAMES; }

// The HUD's hideButtonExit has an empty body, so entry changes nothing, but the manager must
// already hold a HUD layer.
void MoreGames::initScreen() { _manager.hudPanel()->hideButtonExit(); }

void MoreGames::close(const gyrfal::TouchEvent*) { _manager.setScreen(_manager.getScreenMainMenu()); }
