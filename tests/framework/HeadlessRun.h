// The facade on the headless runtime: the test's files, a native stage, "system" lines
// captured, and a clean facade before and after; on demand the display framework (recording
// renderer) with its first context, and taps through the real touch path.
#pragma once

#include <memory>
#include <string>

#include "GameEnv.h"
#include "backend/headless/HeadlessBackend.h"
#include "framework/HalcyardGameFrameworkAddons.h"
#include "framework/HalcyardGameFrameworkAddonsLocalisation.h"
#include "framework/HalcyardTraceModule.h"
#include "framework/host/GyrfalFrameworkHost.h"
#include "framework/host/RuntimeFrameworkHost.h"
#include "framework/host/RuntimeNativeLibrary.h"
#include "gyrfal/Gyrfal.h"
#include "gyrfal/RecordingRenderer.h"
#include "runtime/Application.h"
#include "runtime/DebugLog.h"
#include "runtime/Embedded.h"
#include "runtime/FileSource.h"
#include "runtime/native/NativeStage.h"

struct HeadlessRun {
    // The runtime as a device's installed program reports itself.
    struct DeviceHost : RuntimeFrameworkHost {
        DeviceHost(runtime::Application& app, std::string v) : RuntimeFrameworkHost(app), text(std::move(v)) {}
        std::string versionText() const override { return text; }
        std::string text;
    };

    // `services`: the platform services to run with (none: the headless ones).
    explicit HeadlessRun(std::shared_ptr<runtime::MemoryFileSource> files = std::make_shared<runtime::MemoryFileSource>(),
                         std::function<runtime::PlatformServices()> services = {}) {
        testing_support::GameEnv::reset();
        runtime::DebugLog::setQuiet(true);
        capture = std::make_unique<runtime::DebugLog::Capture>();
        HalcyardTraceModule::instance().enableCategory("system");
        runtime::Application::Options options;
        options.seed = 1;
        options.fixedStep = 1.0 / 64;
        options.files = std::move(files);
        options.services = std::move(services);
        auto b = std::make_unique<backend::HeadlessBackend>(1024, 768);
        backend = b.get();
        app = std::make_unique<runtime::Application>(std::move(b), options);
    }
    ~HeadlessRun() {
        if (HalcyardGameFrameworkAddons::exists()) HalcyardGameFrameworkAddons::instance().setGyrfal(nullptr);
        // The game's singletons hold the application: they go first.
        testing_support::GameEnv::reset();
        if (app) app->setGpuLayer(nullptr);
        gyrfalHost.reset();
        gyrfal.reset();
        capture.reset();
        runtime::DebugLog::setQuiet(false);
    }
    // Binds the facade to this runtime, with the runtime's library classes or none.
    HalcyardGameFrameworkAddons& bind(bool library = true) {
        host = version.empty() ? std::make_shared<RuntimeFrameworkHost>(*app) : std::make_shared<DeviceHost>(*app, version);
        host->setNativeStage(stage);
        HalcyardGameFrameworkAddons::bindHost(host, library ? std::make_shared<RuntimeNativeLibrary>(*app) : nullptr);
        return HalcyardGameFrameworkAddons::instance();
    }
    void ini(HalcyardGameFrameworkAddons::Picture preroll = {}) {
        HalcyardGameFrameworkAddons::instance().ini("1", std::move(preroll), {},
                                                    std::string(*runtime::embeddedFile("app/Vardemont-app.xml")));
    }
    // The display framework on a recording renderer, handed to the facade; its context is
    // announced at the next frame.
    void display() {
        gyrfal = gyrfal::Gyrfal::create(std::make_shared<gyrfal::RecordingRenderer>());
        app->setGpuLayer(gyrfal);
        gyrfalHost = std::make_shared<GyrfalFrameworkHost>(gyrfal, *app);
        HalcyardGameFrameworkAddons::instance().setGyrfal(gyrfalHost);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) app->runFrame();
    }
    // A press and release at a design-space point, through the backend's pointer events.
    void tap(float x, float y) {
        using K = runtime::BackendEvent::Kind;
        const auto& vp = gyrfal->viewport();
        auto p = vp.designToWindow(x, y, backend->windowWidth(), backend->windowHeight(), backend->drawableWidth(),
                                   backend->drawableHeight());
        for (K kind : {K::PointerDown, K::PointerUp}) {
            runtime::BackendEvent e{kind};
            e.x = p.x;
            e.y = p.y;
            app->injectEvent(e);
            app->runFrame();
        }
    }
    bool logged(const std::string& fragment) const { return count(fragment) > 0; }
    int count(const std::string& fragment) const {
        int n = 0;
        for (const auto& l : capture->lines()) n += l.find(fragment) != std::string::npos;
        return n;
    }

    // The runtime's version text the facade reads, for a run that stands for a device ("IOS 7,0");
    // empty: the runtime's own.
    std::string version;
    std::shared_ptr<runtime::NativeStage> stage = runtime::NativeStage::create();
    backend::HeadlessBackend* backend = nullptr;
    std::unique_ptr<runtime::Application> app;
    std::shared_ptr<RuntimeFrameworkHost> host;
    std::shared_ptr<gyrfal::Gyrfal> gyrfal;
    std::shared_ptr<GyrfalFrameworkHost> gyrfalHost;
    std::unique_ptr<runtime::DebugLog::Capture> capture;
};
