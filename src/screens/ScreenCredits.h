// The credits: the makers' lines over the shared backdrop, and the maker's logo as a link.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "screens/IScreens.h"
#include "screens/ScreenBase.h"

namespace runtime {
class Event;
}
namespace gyrfal {
class DisplayObject;
}

class ScreenCredits : public ScreenBase, public IScreens {
public:
    // Layout key and text of each line, in the order they are added.
    static const std::vector<std::pair<std::string, std::string>>& creditLines();

    explicit ScreenCredits(ScreensManager& manager);
    // Stops listening to native clicks if the screen is still shown.
    ~ScreenCredits() override;

    std::optional<std::string> id() const override { return std::nullopt; }
    void initScreen() override;
    void play(const gyrfal::TouchEvent* = nullptr) override {}
    // Back to the main menu.
    void exit(const gyrfal::TouchEvent* event = nullptr) override;
    void remove() override;
    // Browser: a click on the logo opens the maker's games page (not on the partner portal).
    void checkNativeClick(runtime::Event& click);

private:
    std::weak_ptr<gyrfal::DisplayObject> _logo;  // non-owning: the screen layer holds it
};
