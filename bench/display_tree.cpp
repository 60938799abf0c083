// Cost of one headless frame: advancing and drawing a tree of 2,000 display objects while 200
// tweens run, through the application loop on the recording renderer.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "backend/headless/HeadlessBackend.h"
#include "gyrfal/Gyrfal.h"
#include "gyrfal/Image.h"
#include "gyrfal/MovieClip.h"
#include "gyrfal/RecordingRenderer.h"
#include "gyrfal/TextureAtlas.h"
#include "runtime/Application.h"

namespace {

// Builds the tree once and keeps it busy, because each tween starts its successor when it
// completes. The callbacks capture this, so a Scene must stay where it was built. The application
// is declared first and so is destroyed last.
struct Scene {
    std::unique_ptr<runtime::Application> app;
    std::shared_ptr<gyrfal::Gyrfal> gyrfal;
    std::shared_ptr<gyrfal::RecordingRenderer> renderer;
    std::vector<std::shared_ptr<gyrfal::DisplayObject>> tweened;

    Scene() {
        runtime::Application::Options o;
        o.seed = 1;
        o.fixedStep = 1.0 / 60;
        app = std::make_unique<runtime::Application>(std::make_unique<backend::HeadlessBackend>(), o);
        renderer = std::make_shared<gyrfal::RecordingRenderer>();
        gyrfal = gyrfal::Gyrfal::create(renderer);
        app->setGpuLayer(gyrfal);
        auto sheet = gyrfal::Texture::fromPixels(512, 512, std::vector<std::uint8_t>(512 * 512 * 4, 200));
        auto atlas = gyrfal::TextureAtlas::create(sheet);
        // Sixteen cells of 32 pixels fill the sheet's 512 pixel width. Numbering from 1000 keeps
        // the names equal in length, so their alphabetical order is also the numeric one.
        for (int i = 0; i < 16; ++i)
            atlas->addRegion("AssetCell" + std::to_string(1000 + i), {static_cast<float>(i * 32), 0, 32, 32});
        auto cells = atlas->getTextures("AssetCell");
        // 100 groups of one sprite and 19 children: 2,000 objects below the stage.
        int made = 0;
        for (int g = 0; g < 100; ++g) {
            auto group = gyrfal::Sprite::create();
            // The integer division picks the row before the cast: g = 37 gives column 7, row 3, so
            // 700, 225.
            group->setPosition(static_cast<float>(g % 10) * 100, static_cast<float>(g / 10) * 75);
            gyrfal->stage()->addChild(group);
            ++made;
            for (int c = 0; c < 19; ++c, ++made) {
                std::shared_ptr<gyrfal::DisplayObject> child;
                // True for c = 0, 6, 12 and 18, so each group has 4 clips, which need the juggler
                // to advance, and 15 still images.
                if (c % 6 == 0) {
                    auto clip = gyrfal::MovieClip::create(cells, 12);
                    gyrfal->juggler()->add(clip);
                    child = clip;
                } else {
                    child = gyrfal::Image::create(cells[static_cast<std::size_t>(c) % cells.size()]);
                }
                child->setPosition(static_cast<float>(c % 5) * 18, static_cast<float>(c / 5) * 18);
                group->addChild(child);
                // Odd children are never clips, so the tweens move images only. Nine qualify per
                // group: 22 groups give 198 and the next gives the last two.
                if (tweened.size() < 200 && c % 2 == 1) tweened.push_back(child);
            }
        }
        for (auto& t : tweened) startTween(t);
    }
    // Detaches the layer from the application before this reference to it is dropped.
    ~Scene() {
        app->setGpuLayer(nullptr);
        gyrfal.reset();
    }
    void startTween(const std::shared_ptr<gyrfal::DisplayObject>& target) {
        // The callback holds a weak reference, so it does not itself keep the target alive; once
        // the target is gone the chain ends.
        std::weak_ptr<gyrfal::DisplayObject> weak = target;
        // Alternates the goal, so a target that finished at 0.2 heads for 1.0 next and always has
        // a distance to cover.
        const float to = target->alpha() > 0.5f ? 0.2f : 1.0f;
        gyrfal->juggler()->tween(target, 1.5, "easeOut")->animate("alpha", to).animate("rotation", to).onComplete([this, weak] {
            if (auto t = weak.lock()) startTween(t);
        });
    }
};

void BM_HeadlessFrame(benchmark::State& state) {
    // Built outside the timed loop, so only runFrame() is measured.
    Scene scene;
    for (auto _ : state) scene.app->runFrame();
    state.counters["quads"] = static_cast<double>(scene.renderer->quads().size());
    state.counters["drawCalls"] = scene.renderer->drawCalls();
    state.counters["tweens"] = static_cast<double>(scene.tweened.size());
}
BENCHMARK(BM_HeadlessFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
