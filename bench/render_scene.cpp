// Draw calls and CPU time per frame of a busy screen: 500 images from two atlases and 200
// short particle systems, through the GL renderer on an offscreen context.
#include <chrono>
#include <cstdio>
#include <random>
#include <string>

#include "backend/sdl/SdlBackend.h"
#include "gyrfal/GlRenderer.h"
#include "gyrfal/Image.h"
#include "gyrfal/Juggler.h"
#include "gyrfal/Painter.h"
#include "gyrfal/ParticleSystem.h"
#include "gyrfal/Stage.h"

using namespace gyrfal;

namespace {

// Makes an opaque grey sheet: every byte gets the shade, then each fourth byte, the alpha, becomes
// 255. A shade of 90 gives pixels of 90, 90, 90, 255.
std::shared_ptr<Texture> atlasTexture(std::uint8_t shade) {
    std::vector<std::uint8_t> px(512 * 512 * 4, shade);
    for (std::size_t i = 3; i < px.size(); i += 4) px[i] = 255;
    return Texture::fromPixels(512, 512, std::move(px));
}

}  // namespace

// Builds the scene, then advances, refills and draws it for 300 frames, and finally draws one
// frame of images alone. Returns 77 without a backend, 1 without a renderer or when the images
// alone need more than 10 draw calls, and otherwise 0.
int main() {
    std::string error;
    auto backend = backend::SdlBackend::create(true, 1024, 768, error);
    if (!backend) {
        std::fprintf(stderr, "bench_render_scene: %s\n", error.c_str());
        return 77;
    }
    // Comes after the backend, whose context it draws on; as a later local it also lets go of its
    // reference first.
    std::shared_ptr<GlRenderer> renderer = GlRenderer::create(error);
    if (!renderer) {
        std::fprintf(stderr, "bench_render_scene: %s\n", error.c_str());
        return 1;
    }
    renderer->setKeepPixels(false);
    auto stage = Stage::create();
    auto juggler = Juggler::create();
    // A fixed seed and one generator shared by the layout and the particle systems make runs of
    // the same build repeatable. Adding or moving a draw shifts all later values.
    std::mt19937 rng(1);
    auto uniform = [&rng] { return std::uniform_real_distribution<double>(0, 1)(rng); };

    // Two atlases; the screen's layers keep each atlas's pictures together, as screens do.
    for (auto shade : {std::uint8_t(90), std::uint8_t(160)}) {
        auto atlas = atlasTexture(shade);
        auto layer = Sprite::create();
        for (int i = 0; i < 250; ++i) {
            // The offsets stay below 448, so a 64 pixel square always fits in the 512 pixel sheet.
            // For i = 13 they are 33 and 241.
            const float sx = static_cast<float>((i * 37) % 448), sy = static_cast<float>((i * 53) % 448);
            auto img = Image::create(Texture::fromTexture(atlas, {sx, sy, 64, 64}));
            img->setPosition(static_cast<float>(uniform() * 960), static_cast<float>(uniform() * 704));
            img->setRotation(static_cast<float>(uniform() * 0.5));
            layer->addChild(img);
        }
        stage->addChild(layer);
    }

    auto spark = Texture::fromPixels(16, 16, std::vector<std::uint8_t>(16 * 16 * 4, 255));
    ParticleConfig puff;
    puff.maxParticles = 5;
    puff.lifespan = 0.4f;
    puff.lifespanVariance = 0.2f;
    puff.speed = 40;
    puff.angleVariance = 6.283f;
    puff.blendSource = 770;
    puff.blendDestination = 1;
    auto effects = Sprite::create();
    stage->addChild(effects);
    // Starts one short system at a random place. The juggler advances it and the effects layer
    // draws it, so it must join both.
    auto fire = [&] {
        auto ps = ParticleSystem::create(puff, spark, uniform);
        ps->setEmitterX(static_cast<float>(uniform() * 1024));
        ps->setEmitterY(static_cast<float>(uniform() * 768));
        // The system stores this listener, so a shared pointer in it would make the system own
        // itself and never be freed.
        std::weak_ptr<ParticleSystem> weak = ps;
        ps->addEventListener(events::Complete, [weak, &juggler](runtime::Event&) {
            // The locked pointer keeps the system alive while the juggler and the layer both let
            // go of it.
            if (auto self = weak.lock()) {
                juggler->remove(self.get());
                self->removeFromParent(true);
            }
        });
        // Emission lasts 0.15 seconds and a particle about 0.6 at most, so a system is done in
        // roughly 45 frames and the run covers several generations.
        ps->start(0.15);
        juggler->add(ps);
        effects->addChild(ps);
    };
    for (int i = 0; i < 200; ++i) fire();

    const auto frame = fitDesign(backend->drawableWidth(), backend->drawableHeight());
    const int frames = 300;
    int maxCalls = 0, maxQuads = 0;
    double cpu = 0;
    int imagesOnlyCalls = 0;
    for (int f = 0; f < frames; ++f) {
        const auto t0 = std::chrono::steady_clock::now();
        // Advancing comes before the refill, so systems that finish in this step are replaced
        // before the frame is drawn.
        juggler->advanceTime(1.0 / 60);
        // Keep about 200 systems alive: new ones replace those that completed.
        while (effects->numChildren() < 200) fire();
        Painter painter(renderer, 0);
        renderer->beginFrame(frame);
        stage->render(painter);
        renderer->endFrame();
        // Read before present(), which keeps presentation out of the figure.
        const auto t1 = std::chrono::steady_clock::now();
        cpu += std::chrono::duration<double, std::milli>(t1 - t0).count();
        maxCalls = std::max(maxCalls, renderer->drawCalls());
        maxQuads = std::max(maxQuads, renderer->quads());
        backend->present();
    }
    {
        // Hiding the effects isolates the images' draw calls. This extra frame is not timed and
        // leaves the maxima as they were.
        effects->setVisible(false);
        Painter painter(renderer, 0);
        renderer->beginFrame(frame);
        stage->render(painter);
        renderer->endFrame();
        imagesOnlyCalls = renderer->drawCalls();
    }
    std::printf("500 images (2 atlases): %d draw calls per frame (limit 10)\n", imagesOnlyCalls);
    std::printf("500 images + 200 particle systems: at most %d draw calls, %d quads per frame\n", maxCalls, maxQuads);
    std::printf("CPU time per frame (update + draw submission): %.3f ms over %d frames\n", cpu / frames, frames);
    // Only the images decide the exit code, and exactly 10 calls still pass; the particle figures
    // are just printed.
    if (imagesOnlyCalls > 10) {
        std::printf("OVER the draw-call limit\n");
        return 1;
    }
    return 0;
}
