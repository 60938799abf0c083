// Wiring of the renderer, the framework and the native layer into the application's frame.
#include "gyrfal/DisplayHost.h"

#include "gyrfal/RendererFactory.h"

namespace gyrfal {

// Builds the renderer, the framework and the native stage, and hooks them into the application's
// GPU layer, draw and pointer signals. Pointer input goes to the native stage, and hand-cursor
// wishes from both layers meet in updateCursor(). The callbacks hold a bare pointer to the host,
// so the destructor has to undo the hooks.
std::shared_ptr<DisplayHost> DisplayHost::create(runtime::Application& app, std::string& error) {
    auto renderer = RendererFactory::create(app.backend().hasGL(), error);
    if (!renderer) return nullptr;
    std::shared_ptr<DisplayHost> host(new DisplayHost());
    host->_app = &app;
    host->_gyrfal = Gyrfal::create(renderer);
    host->_native = runtime::NativeStage::create();
    host->_native->setWindowSize(app.backend().windowWidth(), app.backend().windowHeight());
    host->_overlay = std::make_unique<NativeOverlay>(host->_native);
    // The weak reference keeps this callback from prolonging the stage's life; without a stage the
    // colour is 0.
    host->_gyrfal->setLetterboxColor([native = std::weak_ptr<runtime::NativeStage>(host->_native)] {
        auto stage = native.lock();
        return stage ? stage->color() : 0u;
    });
    app.setGpuLayer(host->_gyrfal);

    DisplayHost* self = host.get();  // the host disconnects in its destructor
    host->_drawToken = app.nativeDraw().add([self] {
        auto& b = self->_app->backend();
        if (!b.hasGL()) return;
        self->_overlay->draw(self->_gyrfal->renderer(), self->_gyrfal->contextGeneration(), b.windowWidth(),
                             b.windowHeight(), b.drawableWidth(), b.drawableHeight(), &self->_gyrfal->fonts());
    });
    host->_pointerToken = app.nativePointer().add([self](const runtime::PointerInput& p) {
        auto& stage = *self->_native;
        // The window may have changed size since the last input, so the size is renewed before the
        // coordinates are used.
        stage.setWindowSize(self->_app->backend().windowWidth(), self->_app->backend().windowHeight());
        using K = runtime::PointerInput::Kind;
        if (p.kind == K::Down) stage.pointerDown(p.x, p.y);
        else if (p.kind == K::Up) stage.pointerUp(p.x, p.y);
        // Sent after a press or release too, before the cursor is worked out from the stage.
        stage.pointerMove(p.x, p.y);
        self->updateCursor();
    });
    host->_gyrfal->setHandCursorHook([self](bool hand) {
        self->_gpuHand = hand;
        self->updateCursor();
    });
    return host;
}

DisplayHost::~DisplayHost() {
    if (!_app) return;
    _app->nativeDraw().remove(_drawToken);
    _app->nativePointer().remove(_pointerToken);
    // Another layer may have been set since; only the host's own is taken off.
    if (_app->gpuLayer() == _gyrfal) _app->setGpuLayer(nullptr);
    // The framework object is shared and may outlive the host this hook points to.
    _gyrfal->setHandCursorHook(nullptr);
}

void DisplayHost::updateCursor() {
    const bool hand = _gpuHand || _native->wantsHandCursor();
    // The backend is called only when the combined wish changes.
    if (hand == _cursorHand) return;
    _cursorHand = hand;
    _app->backend().setHandCursor(hand);
}

}  // namespace gyrfal
