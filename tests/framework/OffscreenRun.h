// The facade over an offscreen window with the real GL renderer, for the framework's picture
// tests: open, bind, ini and hand over the display framework, run frames, read the window.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "backend/sdl/SdlBackend.h"
#include "framework/HalcyardGameFrameworkAddons.h"
#include "framework/host/GyrfalFrameworkHost.h"
#include "framework/host/RuntimeFrameworkHost.h"
#include "framework/host/RuntimeNativeLibrary.h"
#include "GameEnv.h"
#include "gyrfal/GlRenderer.h"
#include "gyrfal/Gyrfal.h"
#include "runtime/Application.h"
#include "runtime/DebugLog.h"
#include "runtime/Embedded.h"

struct OffscreenRun {
    // False, with the reason, where no offscreen GL can be had.
    bool open(int width, int height, std::string& error) {
        auto sdl = backend::SdlBackend::create(true, width, height, error);
        if (!sdl) return false;
        testing_support::GameEnv::reset();
        runtime::DebugLog::setQuiet(true);
        runtime::Application::Options options;
        options.seed = 1;
        options.fixedStep = 1.0 / 64;
        app = std::make_unique<runtime::Application>(std::move(sdl), options);
        std::shared_ptr<gyrfal::Renderer> renderer = gyrfal::GlRenderer::create(error);
        if (!renderer) return false;
        gyrfal = gyrfal::Gyrfal::create(renderer);
        app->setGpuLayer(gyrfal);
        return true;
    }
    ~OffscreenRun() {
        if (HalcyardGameFrameworkAddons::exists()) HalcyardGameFrameworkAddons::instance().setGyrfal(nullptr);
        // The game's singletons hold the application: they go first.
        testing_support::GameEnv::reset();
        if (app) app->setGpuLayer(nullptr);
        gyrfal.reset();
        app.reset();
        runtime::DebugLog::setQuiet(false);
    }
    // The facade on this runtime (with the runtime's library classes or none), set up with the
    // shipped descriptor, turned portrait when asked.
    HalcyardGameFrameworkAddons& ini(bool library, const std::string& scale = "all", bool portrait = false) {
        HalcyardGameFrameworkAddons::bindHost(std::make_shared<RuntimeFrameworkHost>(*app),
                                              library ? std::make_shared<RuntimeNativeLibrary>(*app) : nullptr);
        std::string descriptor(*runtime::embeddedFile("app/Vardemont-app.xml"));
        if (portrait) descriptor.replace(descriptor.find("landscape"), 9, "portrait");
        auto& facade = HalcyardGameFrameworkAddons::instance();
        facade.ini("1", {}, {}, descriptor, false, scale);
        return facade;
    }
    // The display framework handed to the facade; its first context comes with the next frame.
    void display() {
        HalcyardGameFrameworkAddons::instance().setGyrfal(std::make_shared<GyrfalFrameworkHost>(gyrfal, *app));
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) app->runFrame();
    }
    // Reads the window into `px`; the picture is kept as build/pictures/NAME.png.
    bool read(const std::string& name) {
        if (!app->backend().readPixels(px, w, h)) return false;
        std::filesystem::create_directories("build/pictures");
        runtime::writePng("build/pictures/" + name + ".png", px, w, h);
        return true;
    }
    const std::uint8_t* at(int x, int y) const { return &px[(static_cast<std::size_t>(y) * w + x) * 4]; }

    std::unique_ptr<runtime::Application> app;
    std::shared_ptr<gyrfal::Gyrfal> gyrfal;
    std::vector<std::uint8_t> px;
    int w = 0, h = 0;
};
