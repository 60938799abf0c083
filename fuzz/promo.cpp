// The downloaded promotion settings. Today the interstitial module only keeps the parsed
// document (showing a promotion is still to come): the document read as the facade reads it.
#include "Downloads.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto doc = fuzzing::downloadedXml(data, size);
    if (!doc) return 0;
    for (auto n : doc->document_element().children()) (void)n.name(), (void)n.child_value();
    return 0;
}
