// Cost of building a screen from layout keys: every picture record of the layout table made
// into a clip (prefix look-up in the shipped atlases each time), and the 64 text records into
// translated texts, then removed again, as a screen change does.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "../tests/WaitFor.h"
#include "../tests/HeadlessGame.h"
#include "LayoutTable.h"
#include "dep/GameAtlasDepositary.h"
#include "language/InitLanguage.h"
#include "runtime/Application.h"
#include "runtime/DebugLog.h"
#include "runtime/FileSource.h"
#include "screens/elements/CustomTextfield.h"
#include "screens/elements/ElementsCreator.h"
#include "settings/GV.h"
#include "vo/ElementVO.h"

namespace {

struct Shipped {
    std::unique_ptr<HeadlessGame> game;
    runtime::Application* app = nullptr;
    std::vector<std::string> pictures, texts;

    Shipped() {
        runtime::DebugLog::setQuiet(true);
        game = std::make_unique<HeadlessGame>(std::make_shared<runtime::DirectoryFileSource>("assets"), 1);
        app = game->app.get();
        InitLanguage::ini();
        GV::deserialization(LayoutTable::screenParams());
        GV::depositary = std::make_shared<GameAtlasDepositary>();
        const auto& atlases = *GV::depositary;
        if (!testing_support::runUntil([&] { app->runFrame(); }, [&] { return atlases.completed() || atlases.failed(); }) ||
            atlases.failed()) {
            std::fprintf(stderr, "the shipped atlases did not load: %s\n", atlases.failureReason().c_str());
            std::exit(1);
        }
        GV::elementsCreator = std::make_shared<ElementsCreator>();
        for (const auto& [key, vo] : GV::dicScreens) {
            if (vo->text()) texts.push_back(key);
            else if (!GV::depositary->getTextures(*vo->idTexture()).empty()) pictures.push_back(key);
        }
    }
    // The headless game goes through the one reset, before its application.
    ~Shipped() { game.reset(); }
};

void BM_WholeLayoutTable(benchmark::State& state) {
    static Shipped shipped;
    auto& f = *GV::elementsCreator;
    for (auto _ : state) {
        auto layer = gyrfal::Sprite::create();
        for (const auto& key : shipped.pictures) f.addClip(key, *layer);
        for (const auto& key : shipped.texts) f.addText(key, *layer);
        layer->removeChildren(0, -1, true);
    }
    state.counters["elements"] = static_cast<double>(shipped.pictures.size() + shipped.texts.size());
}
BENCHMARK(BM_WholeLayoutTable)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
