// The framework's platform over the running application.
#include "framework/host/RuntimeFrameworkHost.h"

#include "runtime/DebugLog.h"

RuntimeFrameworkHost::RuntimeFrameworkHost(runtime::Application& app) : _app(app) {
    _app.addEventListener(runtime::Application::EnterFrame, [this](runtime::Event&) { nativeFrame.dispatch(); }, this);
    _app.addEventListener(runtime::Application::Activate, [this](runtime::Event&) { activated.dispatch(); }, this);
    _app.addEventListener(runtime::Application::Deactivate, [this](runtime::Event&) { deactivated.dispatch(); }, this);
}

RuntimeFrameworkHost::~RuntimeFrameworkHost() {
    _app.removeEventListenersOf(this);
    _app.cancelOwner(this);
}

framework::PixelSize RuntimeFrameworkHost::screenSize() const {
    auto& backend = _app.backend();
    return {static_cast<double>(backend.drawableWidth()), static_cast<double>(backend.drawableHeight())};
}

void RuntimeFrameworkHost::loadBytes(const std::string& address, BytesCallback done) {
    static const std::string kInstalled = "app:/";
    std::string path = address.rfind(kInstalled, 0) == 0 ? address.substr(kInstalled.size()) : address;
    _app.loaders().loadBytes(path, [done](std::shared_ptr<const std::string> bytes) {
        if (bytes) done(*bytes);
        else done(std::nullopt);
    });
}

framework::MemoryFigures RuntimeFrameworkHost::memory() const {
    auto m = runtime::memoryFigures();
    return {static_cast<double>(m.free), static_cast<double>(m.total)};
}

int RuntimeFrameworkHost::addNativePicture(framework::PicturePtr picture, double x, double y) {
    auto pixels = std::make_shared<runtime::Picture>(runtime::Picture{picture->width, picture->height, picture->rgba});
    auto bitmap = runtime::NativeBitmap::create(pixels, true);
    bitmap->x = static_cast<float>(x);
    bitmap->y = static_cast<float>(y);
    if (_stage) _stage->addChild(bitmap);
    _pictures[_nextHandle] = bitmap;
    return _nextHandle++;
}

void RuntimeFrameworkHost::removeNativePicture(int handle) {
    auto it = _pictures.find(handle);
    if (it == _pictures.end()) return;
    it->second->removeFromParent();
    _pictures.erase(it);
}

bool RuntimeFrameworkHost::createMainClass(const std::string& name) {
    auto main = _app.classes().create<runtime::NativeObject>(name);
    if (!main) return false;
    if (_stage) _stage->addChild(main);
    return true;
}
