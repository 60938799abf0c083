// Scripted platform for the framework's tests: files, stores, pages and frames under the test's
// control, a recording display framework, and hand-built library display objects.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "GameEnv.h"
#include "framework/HalcyardGameFrameworkAddons.h"
#include "framework/host/PlainNumber.h"
#include "runtime/DebugLog.h"
#include "framework/host/FrameworkHost.h"
#include "framework/host/GyrfalHost.h"
#include "framework/host/NativeLibrary.h"
#include "framework/host/PortalApi.h"
#include "runtime/DebugLog.h"
#include "runtime/LocalStore.h"
#include "runtime/native/NativeStage.h"
#include "vo/RuleText.h"

namespace fakes {

class FakeHost : public framework::FrameworkHost {
public:
    std::string player = "Desktop";
    std::string version = "LNX 1,0,0,0";
    std::string lang = "en";
    framework::PixelSize screen{1024, 768}, stage{1024, 768};
    std::map<std::string, std::string> files;  // by address
    std::vector<std::string> requested;
    std::vector<std::string> opened;
    bool refuseUrls = false;
    // Extension backends by class name; a recording analytics tracker from the start.
    runtime::ClassRegistry registry;
    std::vector<std::string> analytics;  // account|category|action
    std::string os = "Linux 6.1.0";
    bool turns = true;  // a device's screen, as the fits of the tests are written for
    bool bridge = false;
    std::vector<std::string> pageCalls;
    struct Shown {
        framework::PicturePtr picture;
        double x, y;
    };
    std::map<int, Shown> pictures;
    int nextHandle = 1;
    double ms = 0;
    // Stores outlive a facade, as they outlive a launch.
    std::map<std::string, std::shared_ptr<runtime::MemoryLocalStore>> stores;

    std::string playerType() const override { return player; }
    std::string versionText() const override { return version; }
    std::string osText() const override { return os; }
    bool screenTurns() const override { return turns; }
    std::string language() const override { return lang; }
    framework::PixelSize screenSize() const override { return screen; }
    framework::PixelSize stageSize() const override { return stage; }
    void loadBytes(const std::string& address, BytesCallback done) override;
    // Counts the pictures decoded.
    int decoded = 0;
    void decodePicture(Bytes bytes, std::function<void(framework::PicturePtr, const std::string&)> done) override {
        ++decoded;
        framework::FrameworkHost::decodePicture(std::move(bytes), std::move(done));
    }
    bool openUrl(const std::string& url) override;
    std::shared_ptr<runtime::LocalStore> openStore(const std::string& name) override;
    runtime::ClassRegistry& classes() override { return registry; }
    FakeHost();
    double randomFraction() override { return 0.25; }
    double milliseconds() const override { return ms; }
    // Timers fire in frame() once `ms` has reached them.
    void setTimeout(std::function<void()> fn, double after) override { timers.push_back({ms + after, std::move(fn)}); }
    std::vector<std::pair<double, std::function<void()>>> timers;
    std::string address = "app:/Vardemont";
    double loaded = 1, total = 1;
    std::map<std::string, std::function<void()>> pageCallbacks;
    std::vector<std::string> allowedDomains;
    std::shared_ptr<framework::PortalApi> portal;
    std::vector<std::string> portalLookups;
    int mainClasses = 0;
    std::string programAddress() const override { return address; }
    double programBytesLoaded() const override { return loaded; }
    double programBytesTotal() const override { return total; }
    bool addPageCallback(const std::string& name, std::function<void()> fn) override {
        pageCallbacks[name] = std::move(fn);
        return bridge;
    }
    void allowDomain(const std::string& domain) override { allowedDomains.push_back(domain); }
    std::shared_ptr<framework::PortalApi> findPortal(const std::vector<std::string>& paths) override {
        portalLookups = paths;
        return portal;
    }
    bool createMainClass(const std::string& name) override {
        if (name == "Vardemont") ++mainClasses;
        return name == "Vardemont";
    }
    bool bridgeAvailable() const override { return bridge; }
    bool refuseCalls = false;
    bool callPage(const std::string& name, const runtime::List& args) override {
        pageCalls.push_back(args.empty() ? name : name + " " + RuleText::of(args[0]).value_or("?"));
        return bridge && !refuseCalls;
    }
    int addNativePicture(framework::PicturePtr picture, double x, double y) override {
        pictures[nextHandle] = {std::move(picture), x, y};
        return nextHandle++;
    }
    std::map<int, framework::NativeObjectPtr> objects;  // library objects on the native stage
    int addNativeObject(framework::NativeObjectPtr object) override {
        objects[nextHandle] = std::move(object);
        return nextHandle++;
    }
    void removeNative(int handle) override {
        pictures.erase(handle);
        objects.erase(handle);
    }
    unsigned nativeColor = 0;
    unsigned nativeStageColor() const override { return nativeColor; }
    void setNativeStageColor(unsigned rgb) override { nativeColor = rgb; }
    std::shared_ptr<runtime::NativeStage> native;  // none unless a test sets one
    std::shared_ptr<runtime::NativeStage> nativeStage() const override { return native; }
    // Stepped by 1/60 s each frame.
    tween::TweenEngine engine;
    tween::TweenEngine& tweens() override { return engine; }

    // One runtime frame: the loads answered since the last frame, then the frame listeners.
    void frame();

private:
    std::deque<std::function<void()>> _pending;
};

class FakeGyrfal : public framework::GyrfalHost {
public:
    double stageW = 0, stageH = 0;
    framework::ViewRect view;
    bool running = false;

    void setStageSize(double w, double h) override {
        stageW = w;
        stageH = h;
    }
    double stageWidth() const override { return stageW; }
    void setViewPort(const framework::ViewRect& v) override { view = v; }
    framework::ViewRect viewPort() const override { return view; }
    int starts = 0, stops = 0;
    void start() override {
        running = true;
        ++starts;
    }
    void stop() override {
        running = false;
        ++stops;
    }
    bool rendering() const override { return running; }
    unsigned color = 0;
    unsigned stageColor() const override { return color; }
    void setStageColor(unsigned rgb) override { color = rgb; }
    // The stage as drawStage answers it (none: no pixels to read); counts the drawings.
    framework::PicturePtr picture;
    int drawings = 0;
    framework::PicturePtr drawStage() override {
        ++drawings;
        return picture;
    }
    // The last configure call, if any.
    struct Configured {
        bool multitouch, errorChecking;
        int antiAliasing;
    };
    std::optional<Configured> configured;
    void configure(bool multitouch, bool errorChecking, int antiAliasing) override {
        configured = Configured{multitouch, errorChecking, antiAliasing};
    }
    // False: a GPU that records only, as the headless one does.
    bool pixels = true;
    bool drawsPixels() const override { return pixels; }
    // One GPU frame, only while rendering runs.
    void frame() {
        if (running) framework::GyrfalHost::frame.dispatch();
    }
};

// A library display object built by hand: a filled rectangle of its own, children, frames.
class FakeObject : public framework::NativeDisplayObject {
public:
    Kind k = Kind::Clip;
    std::string n, cls;
    double px = 0, py = 0, sx = 1, sy = 1, rot = 0, alp = 1;
    framework::ViewRect box;  // own bounds
    std::uint32_t color = 0;  // fill of `inner`, 0 draws nothing
    framework::ViewRect inner;
    bool shown = true;
    std::vector<std::shared_ptr<FakeObject>> kids;
    int frames = 1, current = 1;
    nlohmann::json params = nullptr, classNameProp = nullptr, own = nlohmann::json::object();
    std::string txt, font;
    double size = 0, fcolor = 0;
    std::string align;
    std::vector<nlohmann::json> filterList;
    std::shared_ptr<FakeObject> up, down;

    Kind kind() const override { return k; }
    std::string name() const override { return n; }
    std::string qualifiedClassName() const override { return cls; }
    double x() const override { return px; }
    double y() const override { return py; }
    double scaleX() const override { return sx; }
    double scaleY() const override { return sy; }
    double rotation() const override { return rot; }
    void setRotation(double d) override { rot = d; }
    void setX(double v) override { px = v; }
    void setY(double v) override { py = v; }
    void setScale(double a, double b) override {
        sx = a;
        sy = b;
    }
    // Rotation makes the size in the parent grow, as a rotated box does.
    double width() const override { return box.width * sx + (rot != 0 ? 10 : 0); }
    double height() const override { return box.height * sy + (rot != 0 ? 10 : 0); }
    framework::ViewRect bounds(bool) const override { return box; }
    void setVisible(bool v) override { shown = v; }
    bool visible() const override { return shown; }
    double alpha() const override { return alp; }
    std::vector<std::shared_ptr<framework::NativeDisplayObject>> children() const override {
        return {kids.begin(), kids.end()};
    }
    int totalFrames() const override { return frames; }
    void gotoAndStop(int f) override { current = f; }
    nlohmann::json paramsProperty() const override { return params; }
    nlohmann::json classNameProperty() const override { return classNameProp; }
    nlohmann::json ownProperties() const override { return own; }
    std::string text() const override { return txt; }
    void setText(const std::string& t) override { txt = t; }
    std::string fontName() const override { return font; }
    double fontSize() const override { return size; }
    double fontColor() const override { return fcolor; }
    std::string fontAlign() const override { return align; }
    std::vector<nlohmann::json> filters() const override { return filterList; }
    std::shared_ptr<framework::NativeDisplayObject> upState() const override { return up; }
    std::shared_ptr<framework::NativeDisplayObject> downState() const override { return down; }
    void drawInto(runtime::Picture& target, double dx, double dy) const override;
};

class FakeLibrary : public framework::NativeLibrary {
public:
    std::map<std::string, std::function<std::shared_ptr<FakeObject>()>> objects;
    std::map<std::string, std::function<framework::PicturePtr()>> bitmaps;
    std::set<std::string> sounds;
    bool libraryLoads = true;
    std::vector<std::string> libraryRequests;
    std::deque<std::function<void()>>* pending = nullptr;

    framework::NativeObjectPtr createDisplayObject(const std::string& name) override {
        auto it = objects.find(name);
        return it == objects.end() ? nullptr : it->second();
    }
    framework::PicturePtr createBitmap(const std::string& name) override {
        auto it = bitmaps.find(name);
        return it == bitmaps.end() ? nullptr : it->second();
    }
    void loadSoundLibrary(const std::string& address, std::function<void(bool)> done) override;
    framework::MediaSoundPtr createSound(const std::string& className) override;
};

class FakePortal : public framework::PortalApi {
public:
    std::vector<std::string> calls;
    bool fail = false;
    std::function<void()> initialised;
    bool ini(const std::string& portal, const std::optional<std::string>& partner, const std::string& key, bool a,
             bool b, bool c) override {
        calls.push_back("ini " + portal + " " + partner.value_or("null") + " " + key + " " + (a ? "1" : "0") +
                        (b ? "1" : "0") + (c ? "1" : "0"));
        return !fail;
    }
    bool onceInitialised(std::function<void()> handler) override {
        initialised = std::move(handler);
        return !fail;
    }
    bool navigateTo(const std::string& link) override {
        calls.push_back("navigateTo " + link);
        return !fail;
    }
    bool sendTemporaryScore(const std::string& code, const std::string& title, double total) override;
    bool unlockMedal(const std::string& code, const std::string& name) override {
        calls.push_back("unlockMedal " + code + " " + name);
        return !fail;
    }
    bool onceSendScoreCanceled(std::function<void()>) override {
        calls.push_back("onceSendScoreCanceled");
        return !fail;
    }
};

// PNG bytes of a w x h picture filled with one colour (0xAARRGGBB).
std::string pngBytes(int w, int h, std::uint32_t argb);
// An atlas description with sub-textures of these names, each 10 x 10 at (0, 0).
std::string atlasXml(const std::vector<std::string>& names);

// The game environment with a fresh fake platform bound and the "system" category enabled, as
// the document class does first.
class FrameworkTest : public testing_support::GameTest {
protected:
    void SetUp() override;

    HalcyardGameFrameworkAddons& facade() { return HalcyardGameFrameworkAddons::instance(); }
    // ini with the shipped descriptor and no preroll pictures.
    void iniFacade(const std::string& scale = "all");
    // Hands a display framework to the facade and reports its first context.
    void createContext();
    // Runs n frames of the runtime and of the display framework.
    void frames(int n = 1);
    bool logged(const std::string& fragment) const { return env->logged(fragment); }
    int loggedCount(const std::string& fragment) const { return env->loggedCount(fragment); }
    // A new launch on the same machine: the one reset, then the same platform bound again.
    void relaunch();

    std::shared_ptr<FakeHost> host;
    std::shared_ptr<FakeLibrary> library;
    std::shared_ptr<FakeGyrfal> gyrfal;
    // What was logged since SetUp (or the last clearLog).
    std::vector<std::string> lines() const { return env->lines(); }
    void clearLog() { env->clearLog(); }

private:
    void bind();
};

}  // namespace fakes
