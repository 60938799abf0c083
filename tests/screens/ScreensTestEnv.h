// Shared set-up of the screen tests: the headless runtime and display framework, the facade on a
// runtime host whose build kind the test picks and which records the pages it opens, the layout
// table, the game atlases from assets/, a memory save store, and the manager on the main menu.
#pragma once

#include <gtest/gtest.h>

#include "WaitFor.h"

#include "GameEnv.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Preloader.h"
#include "LayoutTable.h"
#include "backend/headless/HeadlessBackend.h"
#include "backend/sdl/SdlBackend.h"
#include "dep/GameAtlasDepositary.h"
#include "framework/GyrfalGameGlobal.h"
#include "framework/HalcyardGameFrameworkAddons.h"
#include "framework/HalcyardTraceModule.h"
#include "framework/host/GyrfalFrameworkHost.h"
#include "framework/host/PortalApi.h"
#include "framework/host/RuntimeFrameworkHost.h"
#include "gyrfal/DisplayHost.h"
#include "gyrfal/Gyrfal.h"
#include "gyrfal/RecordingRenderer.h"
#include "runtime/Application.h"
#include "runtime/DebugLog.h"
#include "runtime/Embedded.h"
#include "runtime/FileSource.h"
#include "runtime/LocalStore.h"
#include "save/Cookie.h"
#include "screens/IScreens.h"
#include "screens/ScreensManager.h"
#include "screens/elements/ElementsCreator.h"
#include "settings/EditionSettings.h"
#include "settings/GV.h"
#include "singletons/GAME_ENGINE.h"
#include "singletons/SOUND_MANAGER.h"

namespace screens_test {

// The runtime's host with the build kind chosen by the test; pages are recorded, not opened.
class RecordingHost : public RuntimeFrameworkHost {
public:
    RecordingHost(runtime::Application& app, std::string player, std::string version)
        : RuntimeFrameworkHost(app), _player(std::move(player)), _version(std::move(version)) {}
    std::string playerType() const override { return _player; }
    std::string versionText() const override { return _version; }
    bool openUrl(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
    std::vector<std::string> opened;

private:
    std::string _player, _version;
};

class RecordingPortal : public framework::PortalApi {
public:
    bool ini(const std::string&, const std::optional<std::string>&, const std::string&, bool, bool, bool) override {
        return true;
    }
    bool onceInitialised(std::function<void()>) override { return true; }
    bool navigateTo(const std::string& link) override {
        calls.push_back("navigateTo " + link);
        return true;
    }
    bool sendTemporaryScore(const std::string&, const std::string&, double) override { return true; }
    bool unlockMedal(const std::string&, const std::string&) override { return true; }
    bool onceSendScoreCanceled(std::function<void()>) override { return true; }
    std::vector<std::string> calls;
};

enum class Build { Installed, Browser, Partner };

class ScreensTest : public ::testing::Test {
public:
    static constexpr int kSwitchFrames = 62;  // both halves of the gate at 60 frames a second

    void TearDown() override { stop(); }

    // A fresh run of the given build up to the main menu. `stored` is the save store's content
    // from earlier runs (entries without the "key_" prefix). With `gl` the display draws through
    // the GL renderer into an offscreen window (false, with the reason, when there is none).
    bool start(Build build, const std::map<std::string, runtime::Value>& stored = {}, bool gl = false) {
        stop();
        env.emplace();
        // The run reads its embedded files with the test's overrides (the fresh environment
        // has just dropped any earlier ones).
        for (const auto& [name, text] : embeddedOverrides) runtime::overrideEmbeddedFile(name, text);

        runtime::Application::Options options;
        options.seed = 1;
        options.fixedStep = 1.0 / 60;
        options.files = std::make_shared<runtime::DirectoryFileSource>("assets");
        std::unique_ptr<runtime::Backend> b;
        if (gl) {
            b = backend::SdlBackend::create(true, 1024, 768, glError);
            if (!b) return false;
        } else {
            b = std::make_unique<backend::HeadlessBackend>(windowWidth, windowHeight);
        }
        backend = b.get();
        app = std::make_unique<runtime::Application>(std::move(b), options);
        env->useStores();
        host = std::make_shared<RecordingHost>(*app, build == Build::Installed ? "Desktop" : "PlugIn",
                                               build == Build::Installed ? "LNX 1,0,0,0" : "WEB 1,0,0,0");
        HalcyardGameFrameworkAddons::bindHost(host, nullptr);
        HalcyardTraceModule::instance().enableCategory("system");
        auto descriptor = runtime::embeddedFile("app/Vardemont-app.xml");
        EXPECT_TRUE(descriptor);
        if (!descriptor) return false;
        HalcyardGameFrameworkAddons::instance().ini("1", {}, {}, std::string(*descriptor));
        if (gl) {
            displayHost = gyrfal::DisplayHost::create(*app, glError);
            if (!displayHost) return false;
            display = displayHost->gyrfal();
            HalcyardGameFrameworkAddons::instance().setGyrfal(std::make_shared<GyrfalFrameworkHost>(display, *app));
        } else {
            display = gyrfal::Gyrfal::create(nullptr);
            app->setGpuLayer(display);
            HalcyardGameFrameworkAddons::instance().setGyrfal(std::make_shared<GyrfalFrameworkHost>(display, *app));
            display->setRenderer(std::make_shared<gyrfal::RecordingRenderer>());
        }
        display->stage()->addChild(gyrfal::Sprite::create());  // the framework's root object
        if (build == Build::Partner) Preloader::parthner = "gykc";

        GV::saveCookie = std::make_shared<Cookie>("Vardemont");
        for (auto& [key, value] : stored) GV::saveCookie->put(key, value);
        GV::elementsCreator = std::make_shared<ElementsCreator>();
        SOUND_MANAGER::instance().init();
        GV::deserialization(LayoutTable::screenParams());
        // The atlases take seconds to decode; runs without GL share one loaded set.
        static std::shared_ptr<GameAtlasDepositary> shared;
        if (!gl && shared) {
            // Each start has a display framework of its own, which needs the game font too.
            GV::depositary = shared;
            shared->loadFonts();
            testing_support::runUntil([&] { app->runFrame(); },
                                      [&] { return display->fonts().defaultFamily() == GV::FONT_DEFAULT; });
        } else {
            GV::depositary = std::make_shared<GameAtlasDepositary>();
            testing_support::runUntil([&] { app->runFrame(); },
                                      [] { return GV::depositary->completed() && GV::depositary->fontReady(); });
            EXPECT_TRUE(GV::depositary->completed());
            if (!gl && GV::depositary->completed()) shared = GV::depositary;
        }
        EXPECT_EQ(display->fonts().defaultFamily(), GV::FONT_DEFAULT);

        manager = std::make_shared<ScreensManager>();
        GV::screenManager = manager;
        manager->setScreen(manager->getScreenMainMenu());
        return true;
    }

    void stop() {
        manager.reset();
        if (HalcyardGameFrameworkAddons::exists()) HalcyardGameFrameworkAddons::instance().setGyrfal(nullptr);
        if (app) app->setGpuLayer(nullptr);
        // The one reset, before the application that the game's singletons hold goes.
        env.reset();
        display.reset();
        displayHost.reset();
        host.reset();
        app.reset();
        backend = nullptr;
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) app->runFrame();
    }
    // The element of that name in the current screen layer, or null.
    std::shared_ptr<gyrfal::DisplayObject> find(const std::string& name) const {
        return manager->container() ? manager->container()->getChildByName(name) : nullptr;
    }
    gyrfal::Rectangle bounds(const std::string& name) const {
        auto e = find(name);
        EXPECT_TRUE(e) << name;
        return e ? e->getBounds(nullptr) : gyrfal::Rectangle{};
    }
    void pointer(runtime::BackendEvent::Kind kind, float x, float y) {
        runtime::BackendEvent e{kind};
        e.x = x;
        e.y = y;
        app->injectEvent(e);
    }
    // A finger down and up at one window point (the design point in a 1024 x 768 window): a
    // touch, then a click.
    void tap(float x, float y) {
        pointer(runtime::BackendEvent::Kind::PointerDown, x, y);
        frames(1);
        pointer(runtime::BackendEvent::Kind::PointerUp, x, y);
        frames(1);
    }
    void tapElement(const std::string& name) {
        auto r = bounds(name);
        tap(r.x + r.width / 2, r.y + r.height / 2);
    }
    std::string page(const char* role) const { return EditionSettings::instance().page(role); }
    bool logged(const std::string& part) const { return env && env->logged(part); }

    int windowWidth = 1024, windowHeight = 768;  // of headless runs, set before start
    runtime::Backend* backend = nullptr;  // owned by the application
    std::shared_ptr<gyrfal::DisplayHost> displayHost;
    std::string glError;
    std::unique_ptr<runtime::Application> app;
    std::shared_ptr<RecordingHost> host;
    std::shared_ptr<gyrfal::Gyrfal> display;
    std::shared_ptr<ScreensManager> manager;
    std::optional<testing_support::GameEnv> env;
    // Embedded files the next start() reads in place of the built-in ones.
    std::map<std::string, std::string> embeddedOverrides;
};

}  // namespace screens_test
