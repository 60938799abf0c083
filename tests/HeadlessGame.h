// The game's runtime without a window: a headless application, the framework facade bound to
// it with the runtime's library, and the display framework on a recording renderer. Made on a
// game at its start (the one reset); torn down through the one reset, which drops the game's
// singletons before the application they hold. Used by the toolkit and screen tests, the
// picture tests and the benchmark.
#pragma once

#include <memory>

#include "backend/headless/HeadlessBackend.h"
#include "framework/HalcyardGameFrameworkAddons.h"
#include "framework/host/GyrfalFrameworkHost.h"
#include "framework/host/RuntimeFrameworkHost.h"
#include "framework/host/RuntimeNativeLibrary.h"
#include "gyrfal/Gyrfal.h"
#include "gyrfal/RecordingRenderer.h"
#include "runtime/Application.h"
#include "runtime/Embedded.h"
#include "runtime/FileSource.h"
#include "util/GameState.h"

struct HeadlessGame {
    backend::HeadlessBackend* backend = nullptr;  // owned by the application
    std::unique_ptr<runtime::Application> app;
    std::shared_ptr<gyrfal::Gyrfal> gyrfal;

    explicit HeadlessGame(std::shared_ptr<runtime::FileSource> files, std::uint64_t seed = 7) {
        auto b = std::make_unique<backend::HeadlessBackend>(1024, 768);
        backend = b.get();
        runtime::Application::Options options;
        options.seed = seed;
        options.fixedStep = 1.0 / 64;
        options.files = std::move(files);
        app = std::make_unique<runtime::Application>(std::move(b), options);
        HalcyardGameFrameworkAddons::bindHost(std::make_shared<RuntimeFrameworkHost>(*app),
                                              std::make_shared<RuntimeNativeLibrary>(*app));
        auto& facade = HalcyardGameFrameworkAddons::instance();
        facade.ini("1", {}, {}, std::string(*runtime::embeddedFile("app/Vardemont-app.xml")));
        gyrfal = gyrfal::Gyrfal::create(nullptr);
        app->setGpuLayer(gyrfal);
        facade.setGyrfal(std::make_shared<GyrfalFrameworkHost>(gyrfal, *app));
        gyrfal->setRenderer(std::make_shared<gyrfal::RecordingRenderer>());
    }
    ~HeadlessGame() {
        if (HalcyardGameFrameworkAddons::exists()) HalcyardGameFrameworkAddons::instance().setGyrfal(nullptr);
        GameState::resetAll();
        app->setGpuLayer(nullptr);
        gyrfal.reset();
        app.reset();
    }
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;
};
