// The framework's platform over the running application: capabilities, loaders, stores, class
// look-up, pages and the runtime's frames and activation events.
#pragma once

#include <map>
#include <memory>

#include "framework/host/FrameworkHost.h"
#include "runtime/Application.h"

class RuntimeFrameworkHost : public framework::FrameworkHost {
public:
    explicit RuntimeFrameworkHost(runtime::Application& app);
    ~RuntimeFrameworkHost() override;

    std::string playerType() const override { return _app.capabilities().playerType; }
    std::string versionText() const override { return _app.capabilities().version; }
    std::string language() const override { return _app.capabilities().language; }
    // The drawable: on the desktop the window is the program's screen, in a page the canvas.
    framework::PixelSize screenSize() const override;
    framework::PixelSize stageSize() const override { return screenSize(); }
    void loadBytes(const std::string& address, BytesCallback done) override;
    bool openUrl(const std::string& url) override { return _app.openUrl(url); }
    bool hasClass(const std::string& fullName) const override { return _app.classes().has(fullName); }
    framework::MemoryFigures memory() const override;
    double randomFraction() override { return _app.random().random(runtime::RandomStream::Cosmetic); }
    double milliseconds() const override { return _app.time() * 1000; }
    // Kept for the native layer to draw above the display tree.
    int addNativePicture(framework::BitmapDataPtr picture, double x, double y) override;
    void removeNativePicture(int handle) override { _pictures.erase(handle); }
    struct Placed {
        framework::BitmapDataPtr picture;
        double x, y;
    };
    const std::map<int, Placed>& nativePictures() const { return _pictures; }

private:
    runtime::Application& _app;
    std::map<int, Placed> _pictures;
    int _nextHandle = 1;
};
