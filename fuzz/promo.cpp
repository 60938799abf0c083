// The downloaded promotion settings through the interstitial module's own reader: the document
// read as the facade reads it, then what it says for each system kind and edition.
#include "Downloads.h"
#include "FuzzSupport.h"
#include "framework/extensions/HalcyardInterstitialModule.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto doc = fuzzing::downloadedXml(data, size);
    if (!doc) return 0;
    for (const char* os : {"ios", "android", "web"})
        for (bool lite : {false, true}) {
            auto p = HalcyardInterstitialModule::readPromotion(doc.get(), "1.0.0", os, lite);
            (void)p.matched();
        }
    return 0;
}
