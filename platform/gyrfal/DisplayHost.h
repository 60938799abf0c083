// Puts the display on an application: the renderer for its backend (GL or recording), the
// framework instance as its GPU step, and the native stage drawn above it with its clicks and
// the hand cursor over buttons of either layer.
#pragma once

#include <memory>
#include <string>

#include "gyrfal/Gyrfal.h"
#include "gyrfal/NativeOverlay.h"
#include "runtime/Application.h"
#include "runtime/native/NativeStage.h"

namespace gyrfal {

class DisplayHost {
public:
    // None, with the reason, when the backend has a GL context the renderer cannot use.
    static std::shared_ptr<DisplayHost> create(runtime::Application& app, std::string& error);
    ~DisplayHost();

    const std::shared_ptr<Gyrfal>& gyrfal() const { return _gyrfal; }
    const std::shared_ptr<runtime::NativeStage>& nativeStage() const { return _native; }
    NativeOverlay& overlay() { return *_overlay; }

private:
    DisplayHost() = default;
    void updateCursor();

    runtime::Application* _app = nullptr;
    std::shared_ptr<Gyrfal> _gyrfal;
    std::shared_ptr<runtime::NativeStage> _native;
    std::unique_ptr<NativeOverlay> _overlay;
    signals::Token _drawToken, _pointerToken;
    bool _gpuHand = false, _cursorHand = false;
};

}  // namespace gyrfal
