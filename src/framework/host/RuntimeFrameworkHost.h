// The framework's platform over the running application: capabilities, loaders, stores, class
// look-up, pages and the runtime's frames and activation events.
#pragma once

#include <map>
#include <memory>

#include "framework/host/FrameworkHost.h"
#include "runtime/Application.h"
#include "runtime/native/NativeBitmap.h"
#include "runtime/native/NativeStage.h"

class RuntimeFrameworkHost : public framework::FrameworkHost {
public:
    explicit RuntimeFrameworkHost(runtime::Application& app);
    ~RuntimeFrameworkHost() override;

    std::string playerType() const override { return _app.capabilities().playerType; }
    std::string versionText() const override { return _app.capabilities().version; }
    std::string osText() const override { return _app.capabilities().os; }
    std::string language() const override { return _app.capabilities().language; }
    // The drawable: on the desktop the window is the program's screen, in a page the canvas.
    framework::PixelSize screenSize() const override;
    framework::PixelSize stageSize() const override { return screenSize(); }
    // The desktop's window is the program's own: it can be turned. A page's canvas is not.
    bool orientWindow(bool landscape) override;
    void loadBytes(const std::string& address, BytesCallback done) override;
    // Through the runtime's loaders: worker threads, or the browser's own decoder.
    void decodePicture(Bytes bytes, std::function<void(framework::PicturePtr, const std::string&)> done) override {
        _app.loaders().decodePicture(std::move(bytes), std::move(done));
    }
    void loadCapped(const std::string& address, std::size_t maxBytes, BytesCallback done) override;
    bool openUrl(const std::string& url) override { return _app.openUrl(url); }
    runtime::ClassRegistry& classes() override { return _app.classes(); }
    framework::MemoryFigures memory() const override;
    double randomFraction() override { return _app.random().random(runtime::RandomStream::Cosmetic); }
    double milliseconds() const override { return _app.time() * 1000; }
    double epochMilliseconds() const override { return _app.epochMilliseconds(); }
    void setTimeout(std::function<void()> fn, double ms) override { _app.setTimeout(std::move(fn), ms, this); }
    // The hosting page, through the backend's page bridge.
    bool bridgeAvailable() const override;
    bool callPage(const std::string& name, const runtime::List& args) override;
    bool addPageCallback(const std::string& name, std::function<void()> fn) override;
    void allowDomain(const std::string& domain) override;
    std::shared_ptr<framework::PortalApi> findPortal(const std::vector<std::string>& classPaths) override;
    // The page's address in a browser; the program arrives whole there and on the desktop.
    std::string programAddress() const override;
    // The main class is a native display object registered under its name; it goes on the
    // native stage.
    bool createMainClass(const std::string& name) override;
    // Pictures go on the native stage, above the display tree, once it is set.
    void setNativeStage(std::shared_ptr<runtime::NativeStage> stage) { _stage = std::move(stage); }
    std::shared_ptr<runtime::NativeStage> nativeStage() const override { return _stage; }
    int addNativePicture(framework::PicturePtr picture, double x, double y) override;
    int addNativeObject(framework::NativeObjectPtr object) override;
    void setNativeStageNoScale() override;
    void removeNative(int handle) override;
    unsigned nativeStageColor() const override { return _stage ? _stage->color() : 0; }
    void setNativeStageColor(unsigned rgb) override {
        if (_stage) _stage->setColor(rgb);
    }
    tween::TweenEngine& tweens() override { return _app.tweens(); }

private:
    runtime::Application& _app;
    std::shared_ptr<runtime::NativeStage> _stage;
    int place(std::shared_ptr<runtime::NativeObject> object);
    std::map<int, std::shared_ptr<runtime::NativeObject>> _placed;
    int _nextHandle = 1;
};
