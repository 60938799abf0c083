// The framework's view of the display framework instance.
#include "framework/host/GyrfalFrameworkHost.h"

#include "gyrfal/DisplayObject.h"

GyrfalFrameworkHost::GyrfalFrameworkHost(std::shared_ptr<gyrfal::Gyrfal> gyrfal, runtime::Application& app)
    : _gyrfal(std::move(gyrfal)), _app(app) {
    _gyrfal->addEventListener(gyrfal::Gyrfal::ContextCreated, [this](runtime::Event&) {
        _announceLate = false;
        contextCreated.dispatch();
    }, this);
    _gyrfal->addEventListener(gyrfal::Gyrfal::ContextError, [this](runtime::Event&) { contextError.dispatch(); }, this);
    _gyrfal->stage()->addEventListener(gyrfal::events::EnterFrame, [this](runtime::Event&) {
        if (_announceLate) {
            _announceLate = false;
            contextCreated.dispatch();
        }
        frame.dispatch();
    }, this);
    _app.addEventListener(runtime::Application::Resize, [this](runtime::Event&) { stageResized.dispatch(); }, this);
    // A display framework whose context came before this view (the browser starts the game
    // once the library's pictures are in, a partner's page whenever it likes) is announced at
    // the next GPU frame ahead of that frame, as a new context would be: what the listeners
    // do for a context (the main class queues its particles) comes before what they asked
    // to run at that frame (the depositary manager's first load step).
    _announceLate = _gyrfal->contextAnnounced();
}

GyrfalFrameworkHost::~GyrfalFrameworkHost() {
    _gyrfal->removeEventListenersOf(this);
    _gyrfal->stage()->removeEventListenersOf(this);
    _app.removeEventListenersOf(this);
}

void GyrfalFrameworkHost::setStageSize(double width, double height) {
    _gyrfal->stage()->setStageSize(static_cast<int>(width), static_cast<int>(height));
}

void GyrfalFrameworkHost::setViewPort(const framework::ViewRect& viewPort) {
    _view = viewPort;
    _gyrfal->setViewPort(gyrfal::Rectangle{static_cast<float>(viewPort.x), static_cast<float>(viewPort.y),
                                           static_cast<float>(viewPort.width), static_cast<float>(viewPort.height)});
}

framework::ViewRect GyrfalFrameworkHost::viewPort() const {
    if (_view) return *_view;
    const auto& v = _gyrfal->viewport();
    auto stage = _gyrfal->stage();
    return {v.offsetX, v.offsetY, stage->stageWidth() * v.scale, stage->stageHeight() * v.scale};
}
