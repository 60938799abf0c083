// The framework's platform over the running application.
#include "framework/host/RuntimeFrameworkHost.h"


#include "framework/host/BridgePortalApi.h"
#include "framework/host/RuntimeNativeLibrary.h"

#include "runtime/DebugLog.h"

// Passes the application's frame and activation events on as the framework's own signals, and
// answers the framework's requests through the application's backend, loaders, class registry and
// page bridge. Native pictures and objects both go through place, which puts them on the stage and
// hands out the number that removeNative takes later. The stage arrives separately through
// setNativeStage, so the code here checks for it before each use.
RuntimeFrameworkHost::RuntimeFrameworkHost(runtime::Application& app) : _app(app) {
    _app.addEventListener(runtime::Application::EnterFrame, [this](runtime::Event&) { nativeFrame.dispatch(); }, this);
    _app.addEventListener(runtime::Application::Activate, [this](runtime::Event&) { activated.dispatch(); }, this);
    _app.addEventListener(runtime::Application::Deactivate, [this](runtime::Event&) { deactivated.dispatch(); }, this);
    _app.addEventListener(runtime::Application::Hide, [this](runtime::Event&) { hidden.dispatch(); }, this);
    _app.addEventListener(runtime::Application::Show, [this](runtime::Event&) { shown.dispatch(); }, this);
}

RuntimeFrameworkHost::~RuntimeFrameworkHost() {
    // The listeners, and the timeouts set through setTimeout, are registered with this host as
    // owner. Both calls are needed, or the application could call into a destroyed host.
    _app.removeEventListenersOf(this);
    _app.cancelOwner(this);
}

framework::PixelSize RuntimeFrameworkHost::screenSize() const {
    auto& backend = _app.backend();
    return {static_cast<double>(backend.drawableWidth()), static_cast<double>(backend.drawableHeight())};
}

bool RuntimeFrameworkHost::orientWindow(bool landscape) {
    auto& backend = _app.backend();
    const int w = backend.windowWidth(), h = backend.windowHeight();
    // A square window fits either orientation, and one already turned the right way is left alone.
    // Otherwise the sides are swapped: 800 x 600 asked for portrait becomes 600 x 800.
    if (w == h || (w > h) == landscape) return true;
    return backend.resizeWindow(h, w);
}

void RuntimeFrameworkHost::loadBytes(const std::string& address, BytesCallback done) {
    _app.loaders().loadBytes(framework::loaderPath(address), std::move(done));
}

void RuntimeFrameworkHost::loadCapped(const std::string& address, std::size_t maxBytes, BytesCallback done) {
    _app.loaders().loadBytes(framework::loaderPath(address), std::move(done), maxBytes);
}

framework::MemoryFigures RuntimeFrameworkHost::memory() const {
    auto m = runtime::memoryFigures();
    return {static_cast<double>(m.free), static_cast<double>(m.total)};
}

int RuntimeFrameworkHost::addNativePicture(framework::PicturePtr picture, double x, double y) {
    // The bitmap gets its own copy of the pixels, so the caller may release its picture
    // afterwards. The picture must not be null.
    auto pixels = std::make_shared<runtime::Picture>(runtime::Picture{picture->width, picture->height, picture->rgba});
    auto bitmap = runtime::NativeBitmap::create(pixels, true);
    bitmap->x = static_cast<float>(x);
    bitmap->y = static_cast<float>(y);
    return place(bitmap);
}

void RuntimeFrameworkHost::setNativeStageNoScale() {
    if (!_stage) return;
    _stage->setScaleMode(runtime::NativeStage::ScaleMode::NoScale);
    _stage->setAlign("TL");
}

int RuntimeFrameworkHost::addNativeObject(framework::NativeObjectPtr object) {
    auto native = RuntimeNativeLibrary::runtimeObject(object);
    // Only views made by RuntimeNativeLibrary have a runtime object behind them. Others give -1,
    // which is never a valid handle because handles count up from 1.
    return native ? place(native) : -1;
}

int RuntimeFrameworkHost::place(std::shared_ptr<runtime::NativeObject> object) {
    if (_stage) _stage->addChild(object);
    // The map shares ownership until removeNative. Numbers are not reused: after 1 and 2 are
    // placed and 1 is removed, the next is 3.
    _placed[_nextHandle] = std::move(object);
    return _nextHandle++;
}

void RuntimeFrameworkHost::removeNative(int handle) {
    auto it = _placed.find(handle);
    // An unknown handle, such as -1 or one already removed, is ignored.
    if (it == _placed.end()) return;
    it->second->removeFromParent();
    _placed.erase(it);
}

bool RuntimeFrameworkHost::createMainClass(const std::string& name) {
    auto main = _app.classes().create<runtime::NativeObject>(name);
    if (!main) return false;
    // The main object gets no handle, so removeNative cannot take it away.
    if (_stage) _stage->addChild(main);
    runtime::Event added("addedToStage");
    // Sent by hand after the object is added, and also when no stage is set.
    main->dispatchEvent(added);
    return true;
}

bool RuntimeFrameworkHost::bridgeAvailable() const { return _app.backend().pageBridge()->available(); }

bool RuntimeFrameworkHost::callPage(const std::string& name, const runtime::List& args) {
    // Success means that the bridge returned a result; the value itself is dropped.
    return _app.backend().pageBridge()->call(name, args).has_value();
}

bool RuntimeFrameworkHost::addPageCallback(const std::string& name, std::function<void()> fn) {
    // Arguments sent by the page are discarded, as the framework's handlers take none.
    return _app.backend().pageBridge()->addCallback(name, [fn](const runtime::List&) { fn(); });
}

void RuntimeFrameworkHost::allowDomain(const std::string& domain) { _app.backend().pageBridge()->allowDomain(domain); }

std::shared_ptr<framework::PortalApi> RuntimeFrameworkHost::findPortal(const std::vector<std::string>& classPaths) {
    return BridgePortalApi::find(_app.backend().pageBridge(), classPaths);
}

std::string RuntimeFrameworkHost::programAddress() const { return _app.backend().pageBridge()->pageAddress(); }
