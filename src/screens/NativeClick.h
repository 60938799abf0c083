// Browser builds open pages only from native clicks: this turns the runtime's click event into
// a hit test of a link button, through the gateway's test in native-stage pixels.
#pragma once

#include <memory>
#include <optional>
#include <utility>

namespace runtime {
class Event;
}
namespace gyrfal {
class DisplayObject;
}

class NativeClick {
public:
    // The click's point in native-stage (drawable) pixels; none for an event without one.
    static std::optional<std::pair<double, double>> point(const runtime::Event& click);
    // Whether the click lies on the button as it stands on the stage, edges included. A button
    // that is gone or off the stage is never hit.
    static bool hits(const std::shared_ptr<gyrfal::DisplayObject>& button, const runtime::Event& click);
};
