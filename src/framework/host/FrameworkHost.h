// What the framework needs of the application runtime: capabilities, files, pages, stores,
// class look-up, analytics, the page bridge, the native stage and the runtime's own frames.
// The platform provides one; tests provide a scripted one.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/host/NativeLibrary.h"
#include "framework/host/PictureOps.h"
#include "framework/host/PortalApi.h"
#include "runtime/ClassRegistry.h"
#include "runtime/LocalStore.h"
#include "runtime/Value.h"
#include "signal/Signal.h"
#include "tween/TweenEngine.h"

namespace runtime {
class NativeStage;
}

namespace framework {

struct PixelSize {
    double width = 0, height = 0;
};

struct MemoryFigures {
    double freeBytes = 0, totalBytes = 0;
};

// The runtime loaders' path for an address: they read the installation's assets folder
// already, so its "app:/" prefix goes.
inline std::string loaderPath(const std::string& address) {
    static const std::string kInstalled = "app:/";
    return address.rfind(kInstalled, 0) == 0 ? address.substr(kInstalled.size()) : address;
}

class FrameworkHost {
public:
    // A loaded file, shared with the runtime's loaders rather than copied; null when it failed.
    using Bytes = std::shared_ptr<const std::string>;
    using BytesCallback = std::function<void(Bytes bytes)>;

    virtual ~FrameworkHost() = default;

    // "Desktop" for the installed program, "PlugIn" or "ActiveX" in a page.
    virtual std::string playerType() const = 0;
    // The runtime's version text: its first token names the system ("LNX", "WEB", "AND", "IOS").
    virtual std::string versionText() const = 0;
    // The operating system's own description; on a phone it ends with the model id
    // ("iPhone OS 7.0 iPhone5,2").
    virtual std::string osText() const { return {}; }
    // The installed runtime's own version, empty where there is none.
    virtual std::string runtimeVersion() const { return {}; }
    // The device's language code ("en", "ru-RU"), empty when unknown.
    virtual std::string language() const = 0;
    // The whole display. On the desktop this is the game window's drawable size: the window is
    // the program's screen there.
    virtual PixelSize screenSize() const = 0;
    // The native stage's current size (in a browser, the canvas).
    virtual PixelSize stageSize() const = 0;
    // Whether the screen turns to the application's orientation, as a phone's does. A desktop
    // window and a page's area do not: the game is fitted into them as they stand.
    virtual bool screenTurns() const { return false; }
    // Where the program shapes its own window (the desktop), lays it out in the orientation: a
    // window the other way round is turned. False where the window is not the program's.
    virtual bool orientWindow(bool landscape) {
        (void)landscape;
        return false;
    }

    // Loads a file. `address` is "app:/" plus a path inside the installation's assets folder, a
    // path relative to the page, or an "https://" address. Calls back once, never inside this
    // call, with the bytes or with none.
    virtual void loadBytes(const std::string& address, BytesCallback done) = 0;
    // Decodes PNG bytes (anything else is refused) into a picture, away from the game thread where the platform
    // can; calls back once with it, or with none and the reason. Here: at once, on this thread.
    virtual void decodePicture(Bytes bytes, std::function<void(PicturePtr picture, const std::string& error)> done) {
        std::string error;
        auto picture = bytes ? runtime::Picture::decode(*bytes, error) : nullptr;
        done(std::move(picture), error);
    }
    // The same with a cap on the file's size: a longer one loads as none (a web load stops at
    // the cap where the platform can stop it).
    virtual void loadCapped(const std::string& address, std::size_t maxBytes, BytesCallback done) {
        loadBytes(address, [done, maxBytes](Bytes bytes) { done(bytes && bytes->size() <= maxBytes ? bytes : nullptr); });
    }
    // Opens a page in a new window; false when the platform refuses.
    virtual bool openUrl(const std::string& url) = 0;
    virtual std::shared_ptr<runtime::LocalStore> openStore(const std::string& name) {
        return runtime::openLocalStore(name);
    }
    // Classes by full name: the backends of the native extensions and the analytics tracker,
    // filled per build.
    virtual runtime::ClassRegistry& classes() = 0;
    bool hasClass(const std::string& fullName) { return classes().has(fullName); }
    virtual MemoryFigures memory() const { return {}; }
    // A fraction in [0, 1) from the runtime's seeded cosmetic stream.
    virtual double randomFraction() = 0;
    // Milliseconds of the runtime's clock since start.
    virtual double milliseconds() const = 0;
    // The runtime's calendar clock: milliseconds since the Unix epoch.
    virtual double epochMilliseconds() const { return milliseconds(); }

    // The hosting page's bridge: absent on the installed program.
    virtual bool bridgeAvailable() const { return false; }
    // Calls a function of the page; false when the call failed.
    virtual bool callPage(const std::string& name, const runtime::List& args) {
        (void)name, (void)args;
        return false;
    }

    // A one-shot timer of the runtime's clock.
    virtual void setTimeout(std::function<void()> fn, double ms) = 0;

    // The program file: where it was loaded from, and how much of it has arrived.
    virtual std::string programAddress() const { return {}; }
    virtual double programBytesLoaded() const { return 1; }
    virtual double programBytesTotal() const { return 1; }
    // Lets the page call `name`; false without a bridge.
    virtual bool addPageCallback(const std::string& name, std::function<void()> fn) {
        (void)name, (void)fn;
        return false;
    }
    // Permits calls into the program from that domain only.
    virtual void allowDomain(const std::string& domain) { (void)domain; }
    // The portal interface the page supplies, found by its five class paths (PellucorApi,
    // PellucorApiEvent, PellucorApiPortals, NumberCrypto, PellucorApiLinks); none when any
    // class is missing.
    virtual std::shared_ptr<PortalApi> findPortal(const std::vector<std::string>& classPaths) {
        (void)classPaths;
        return nullptr;
    }
    // Makes the main class of that name and puts it on the stage; false when there is none.
    virtual bool createMainClass(const std::string& name) {
        (void)name;
        return false;
    }

    // The native stage, above the GPU layer: pictures, and objects of the library classes
    // placed where they stand. Each answers a handle for removal, negative when the object
    // cannot be shown.
    virtual int addNativePicture(PicturePtr picture, double x, double y) = 0;
    virtual int addNativeObject(NativeObjectPtr object) = 0;
    // The native stage at one stage pixel per window pixel, aligned top-left.
    virtual void setNativeStageNoScale() {}
    virtual void removeNative(int handle) = 0;
    // The native stage's colour (0xRRGGBB), behind both layers: the window shows it around the
    // design space.
    virtual unsigned nativeStageColor() const { return 0; }
    virtual void setNativeStageColor(unsigned rgb) { (void)rgb; }
    // The native stage itself, for the modules that place their own views; none where the
    // platform has not set one.
    virtual std::shared_ptr<runtime::NativeStage> nativeStage() const { return nullptr; }

    // The tweening library's running tweens, stepped once per runtime frame.
    virtual tween::TweenEngine& tweens() = 0;

    // Dispatched by the platform: every frame of the runtime (also before any GPU context),
    // and the installed program's activation, deactivation and suspension; `hidden` and
    // `shown` when its window leaves the screen (minimised or hidden) and comes back, which a
    // focus change alone does not do.
    signals::Signal<> nativeFrame;
    signals::Signal<> activated;
    signals::Signal<> deactivated;
    signals::Signal<> suspended;
    signals::Signal<> hidden;
    signals::Signal<> shown;
};

}  // namespace framework
