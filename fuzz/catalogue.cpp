// The downloaded more-games catalogue. Today the module only parses it (the merge into the
// stored record is still to come): the document read as the facade reads it, and each game's
// fields of every system group read as the merge will read them.
#include "Downloads.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto doc = fuzzing::downloadedXml(data, size);
    if (!doc) return 0;
    for (const char* os : {"ios", "android", "web"})
        for (auto group : doc->select_nodes((std::string("//") + os).c_str())) {
            auto game = group.node().parent();
            (void)game.child_value("id"), (void)game.child_value("image");
            (void)group.node().child_value("version"), (void)group.node().child_value("url");
        }
    return 0;
}
