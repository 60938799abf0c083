// The HUD layer's few operations.
#include "screens/HudPanel.h"

std::shared_ptr<HudPanel> HudPanel::create(ScreensManager& manager) {
    auto panel = std::shared_ptr<HudPanel>(new HudPanel(manager));
    panel->setName("HUD");
    return panel;
}

void HudPanel::remove() {
    // The loop goes over the addresses of the two members, so the reset empties the members
    // themselves, not copies.
    for (auto* part : {&_panel, &_buttonExit}) {
        if (*part) (*part)->removeFromParent(true);
        part->reset();
    }
}
