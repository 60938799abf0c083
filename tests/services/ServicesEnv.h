// The facade on the headless runtime with the desktop's real web loader, aimed at a loopback
// HTTPS server that the test fills: the asset host is that server, its certificate trusted
// through the loader's test-only authority file.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "LoopbackHttps.h"
#include "WaitFor.h"
#include "backend/sdl/CurlWebLoader.h"
#include "framework/HeadlessRun.h"
#include "framework/ScriptedServices.h"
#include "framework/HalcyardGameFrameworkAddonsEvents.h"
#include "framework/extensions/PlatformExtensions.h"
#include "framework/host/LibraryXml.h"
#include "settings/EditionSettings.h"

namespace testing_support {

class ServicesTest : public ::testing::Test {
protected:
    using Events = HalcyardGameFrameworkAddonsEvents;

    void SetUp() override {
        std::string error;
        ASSERT_TRUE(server.ok(error)) << error;
    }
    void TearDown() override {
        run.reset();
        runtime::setStoreOpener({});
    }

    // A run bound to the facade, the display framework handed over; `bind` registers scripted
    // backends before the facade's ini. Stores live in `stores`, so a second start is a
    // second launch on the same machine.
    void start(const std::function<void(runtime::ClassRegistry&)>& bind = {}) {
        run.reset();
        EditionSettings::overrideForTests({{"assetHost", host.empty() ? server.base() : host}});
        const std::string ca = server.authorityFile();
        auto desktop = notifier;
        run = std::make_unique<HeadlessRun>(std::make_shared<runtime::MemoryFileSource>(), [ca, desktop] {
            auto web = std::make_shared<backend::CurlWebLoader>();
            web->setTestAuthorities(ca);
            auto services = runtime::PlatformServices::assemble(runtime::AudioSystem::openSilent({}), web, {});
            services.notifier = desktop;
            return services;
        });
        runtime::setStoreOpener([this](const std::string& name) {
            auto& s = stores[name];
            if (!s) s = std::make_shared<runtime::MemoryLocalStore>(name);
            return std::static_pointer_cast<runtime::LocalStore>(s);
        });
        ASSERT_TRUE(LibraryXml::registerClasses(run->app->classes()));
        framework::registerPlatformExtensions(run->app->classes(), notifier);
        analytics.clear();
        fakes::RecordingTracker::bind(run->app->classes(), analytics);
        if (bind) bind(run->app->classes());
        run->version = version;
        run->bind();
        listen();
        run->ini();
        run->display();
        run->frames(1);
    }
    // The events of the modules, in order.
    virtual void listen() {}

    // Frames until `done`, at most 20 s of wall time.
    template <class F>
    bool until(F done) {
        return runUntil([this] { run->app->runFrame(); }, done, 20);
    }
    void frames(int n) { run->frames(n); }
    bool tracked(const std::string& action) const { return fakes::tracked(analytics, action); }

    LoopbackHttps server;
    std::string host;  // the asset host; empty: the server
    std::string version;  // the runtime's version text ("IOS 7,0" for a phone); empty: the desktop's
    std::shared_ptr<runtime::DesktopNotifier> notifier;  // none: no desktop notifications
    std::unique_ptr<HeadlessRun> run;
    std::map<std::string, std::shared_ptr<runtime::MemoryLocalStore>> stores;
    std::vector<std::string> analytics;
};

}  // namespace testing_support
