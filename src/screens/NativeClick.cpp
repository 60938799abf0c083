// Window pixels of the runtime's click to native-stage pixels, then the gateway's hit test.
#include "screens/NativeClick.h"

#include <algorithm>
#include <any>
#include <cmath>

#include "Preloader.h"
#include "gyrfal/Button.h"
#include "gyrfal/DisplayObject.h"
#include "gyrfal/Texture.h"
#include "runtime/Application.h"
#include "runtime/Event.h"

std::optional<std::pair<double, double>> NativeClick::point(const runtime::Event& click) {
    const auto* xy = std::any_cast<std::pair<float, float>>(&click.data());
    if (!xy) return std::nullopt;
    double x = xy->first, y = xy->second;
    // The viewport is in drawable pixels, which a high-density window has more of.
    if (auto* app = runtime::Application::current()) {
        auto& b = app->backend();
        if (b.windowWidth() > 0 && b.windowHeight() > 0) {
            x *= static_cast<double>(b.drawableWidth()) / b.windowWidth();
            y *= static_cast<double>(b.drawableHeight()) / b.windowHeight();
        }
    }
    return std::make_pair(x, y);
}

bool NativeClick::hits(const std::shared_ptr<gyrfal::DisplayObject>& button, const runtime::Event& click) {
    if (!button || button->disposed() || !button->stage()) return false;
    auto at = point(click);
    if (!at) return false;
    auto r = button->getBounds(nullptr);
    // The click comes with the release, while a pressed button still shows itself shrunk; the
    // link's area is the button at rest.
    if (auto* b = dynamic_cast<gyrfal::Button*>(button.get()); b && b->isDown() && b->upState()) {
        auto a = b->localToGlobal({0, 0});
        auto z = b->localToGlobal({b->upState()->width(), b->upState()->height()});
        r = {std::min(a.x, z.x), std::min(a.y, z.y), std::abs(z.x - a.x), std::abs(z.y - a.y)};
    }
    return Preloader::checkNativeClickOnButton({r.x, r.y, r.width, r.height}, at->first, at->second);
}
