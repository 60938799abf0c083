// Reading and writing a store's JSON: both must grow in step with the file. A catalogue record
// of 200 000 entries once took minutes to read, since every name was looked up one by one.
#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

#include "runtime/StoreJson.h"

namespace {

runtime::Record catalogue(int entries) {
    std::vector<std::pair<std::string, runtime::Value>> games;
    for (int i = 0; i < entries; ++i) {
        runtime::Record game;
        game.set("xml", std::string("<game><id>g").append(std::to_string(i)).append("</id></game>"));
        game.set("active", i % 2 == 0);
        game.set("index", i);
        games.emplace_back(std::string("g").append(std::to_string(i)), std::move(game));
    }
    runtime::Record root;
    root.set("games", runtime::Record::fromUniqueFields(std::move(games)));
    return root;
}

void readCatalogue(benchmark::State& state) {
    const std::string text = runtime::encodeStore(catalogue(static_cast<int>(state.range(0))));
    std::string error;
    for (auto _ : state) {
        auto tree = runtime::decodeStore(text, error);
        benchmark::DoNotOptimize(tree);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(readCatalogue)->RangeMultiplier(2)->Range(2000, 32000)->Complexity();

void writeCatalogue(benchmark::State& state) {
    const runtime::Record tree = catalogue(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto text = runtime::encodeStore(tree);
        benchmark::DoNotOptimize(text);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(writeCatalogue)->RangeMultiplier(2)->Range(2000, 32000)->Complexity();

}  // namespace

BENCHMARK_MAIN();
