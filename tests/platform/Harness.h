// A headless application with the display framework on a recording renderer, stepped at a
// fixed 1/60 s: what behaviour tests of the platform stand on.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "backend/headless/HeadlessBackend.h"
#include "gyrfal/Gyrfal.h"
#include "gyrfal/RecordingRenderer.h"
#include "gyrfal/Texture.h"
#include "runtime/Application.h"

namespace testing_support {

struct Harness {
    backend::HeadlessBackend* backend = nullptr;  // owned by the application
    std::unique_ptr<runtime::Application> app;
    std::shared_ptr<gyrfal::RecordingRenderer> renderer;
    std::shared_ptr<gyrfal::Gyrfal> gyrfal;

    explicit Harness(int windowW = 1024, int windowH = 768, std::uint64_t seed = 1) {
        auto b = std::make_unique<backend::HeadlessBackend>(windowW, windowH);
        backend = b.get();
        runtime::Application::Options o;
        o.seed = seed;
        o.fixedStep = 1.0 / 60.0;
        app = std::make_unique<runtime::Application>(std::move(b), o);
        renderer = std::make_shared<gyrfal::RecordingRenderer>();
        gyrfal = gyrfal::Gyrfal::create(renderer);
        app->setGpuLayer(gyrfal);
    }
    ~Harness() {
        app->setGpuLayer(nullptr);
        gyrfal.reset();
        app.reset();
    }

    const std::shared_ptr<gyrfal::Stage>& stage() const { return gyrfal->stage(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) app->runFrame();
    }
    // A tap at a design-space point through the backend's pointer events (window pixels).
    void pointer(runtime::BackendEvent::Kind kind, float designX, float designY) {
        auto vp = gyrfal::Viewport::fit(backend->drawableWidth(), backend->drawableHeight());
        auto p = vp.designToWindow(designX, designY, backend->windowWidth(), backend->windowHeight(),
                                   backend->drawableWidth(), backend->drawableHeight());
        runtime::BackendEvent e{kind};
        e.x = p.x;
        e.y = p.y;
        backend->queue(e);
    }
};

// A solid texture of w x h pixels.
inline std::shared_ptr<gyrfal::Texture> solidTexture(int w, int h, float scale = 1) {
    return gyrfal::Texture::fromPixels(w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 4, 255), scale);
}

}  // namespace testing_support
