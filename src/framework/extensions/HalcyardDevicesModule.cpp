// The device class: the performance class that the asset scale reads, from the runtime's
#include "framework/extensions/HalcyardDevicesModule.h"

#include "framework/HalcyardGameFrameworkAddons.h"
#include "framework/HalcyardGameFrameworkAddonsEvents.h"
#include "framework/HalcyardTraceModule.h"
#include <cctype>

struct HalcyardDevicesModule::PrivateClass {};

std::unique_ptr<HalcyardDevicesModule> HalcyardDevicesModule::create() { return std::make_unique<HalcyardDevicesModule>(PrivateClass{}); }

HalcyardDevicesModule::HalcyardDevicesModule(const PrivateClass&) {}

void HalcyardDevicesModule::ini() {
    auto& facade = HalcyardGameFrameworkAddons::instance();
    std::string os = facade.host().versionText();
    auto blank = os.find_last_of(' ');
    std::string token = blank == std::string::npos ? os : os.substr(blank + 1);
    for (auto& c : token) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (facade.isIOs()) {
        // Models outside the small-device list count as fast.
        static const char* kSmall[] = {"iphone1,1", "iphone1,2", "iphone2,1", "iphone3,1", "iphone3,2", "iphone3,3", "iphone4,1",
                                       "ipod1,1", "ipod2,1", "ipod3,1", "ipod4,1", "ipad1,1"};
        _performance = "ios_high_perf";
        for (const char* model : kSmall)
            if (token == model) _performance = "ios_small_perf";
        _deviceName = token;
    } else if (facade.isAndroid()) {
        auto gyrfal = facade.gyrfal();
        // Before the display framework exists its content scale is the default, 1.
        double c = gyrfal ? gyrfal->contentScale() : 1;
        _performance = c > 0.5 ? "android_high_perf" : "android_small_perf";
        _deviceName = token;
    }
}

bool HalcyardDevicesModule::isHighDevicePerfomance() const {
    return _performance == "ios_high_perf" || _performance == "android_high_perf";
}
