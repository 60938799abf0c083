// The downloaded more-games catalogue through the module's own readers: the document read as
// the facade reads it, merged over a stored catalogue for each system kind, the merged record
// written to the store and read back, and each game's fields read as the game list and the notices read them.
#include "Downloads.h"
#include "FuzzSupport.h"
#include "framework/extensions/DownloadRules.h"
#include "framework/extensions/HalcyardMoreGamesModule.h"
#include "runtime/StoreJson.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto doc = fuzzing::downloadedXml(data, size);
    if (!doc) return 0;
    auto root = doc->document_element();
    if (std::string(root.name()) != "games") return 0;  // the module's rule: anything else is a failed load
    runtime::Map stored;
    for (const char* os : {"ios", "android", "web"}) {
        stored = HalcyardMoreGamesModule::mergeCatalogue(root, stored, os, 1.7e12, stored.empty());
        // What the next launch reads back from the store.
        runtime::Record tree;
        tree.set("games", stored);
        std::string error;
        auto back = runtime::decodeStore(runtime::encodeStore(tree), error);
        if (!back || !back->find("games") || !back->find("games")->map()) __builtin_trap();
        stored = HalcyardMoreGamesModule::restoreCatalogue(*back->find("games")->map());
        for (const auto& [id, value] : stored)
            if (auto game = HalcyardGameStructure::restore(value)) {
                // version() and url() read this group through the facade's system kind.
                auto group = game->game().child(os);
                (void)game->id(), (void)game->image(), (void)framework::safeLinkOrEmpty(group.child_value("url"));
                (void)HalcyardMoreGamesModule::newerVersion("1.0.0", framework::trimmed(group.child_value("version")));
            } else
                __builtin_trap();  // restoreCatalogue keeps only entries that restore
    }
    return 0;
}
