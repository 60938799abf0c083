// Runtime kind for the screens and popups.
#include "framework/GyrfalGameGlobal.h"

#include "framework/HalcyardGameFrameworkAddons.h"
#include "framework/host/PlainNumber.h"
#include "runtime/DebugLog.h"

namespace {
std::unique_ptr<GyrfalGameGlobal>& slot() {
    static std::unique_ptr<GyrfalGameGlobal> s;
    return s;
}
}  // namespace

GyrfalGameGlobal::GyrfalGameGlobal(PrivateClass) {
    auto& host = HalcyardGameFrameworkAddons::instance().host();
    auto player = host.playerType();
    bool air = player == "Desktop";
    bool browser = player == "PlugIn" || player == "ActiveX";
    auto b = [](bool v) { return std::string(v ? "true" : "false"); };
    const std::string dashes = "------------------------------";
    runtime::debugLog("GyrfalGameGlobal debug " + b(_bDebug));
    runtime::debugLog(dashes);
    runtime::debugLog("isAir " + b(air));
    runtime::debugLog("isFlashPlayer " + b(!air));
    runtime::debugLog("isBrowser " + b(browser));
    runtime::debugLog("isOther " + b(!air && !browser));
    runtime::debugLog(dashes);
    auto screen = host.screenSize();
    runtime::debugLog("screenResolutionX " + framework::plainNumber(screen.width));
    runtime::debugLog("screenResolutionY " + framework::plainNumber(screen.height));
    runtime::debugLog(dashes);
}

GyrfalGameGlobal& GyrfalGameGlobal::instance() {
    if (!slot()) slot() = std::make_unique<GyrfalGameGlobal>(PrivateClass{});
    return *slot();
}

void GyrfalGameGlobal::resetForTests() { slot().reset(); }

bool GyrfalGameGlobal::isAir() const { return HalcyardGameFrameworkAddons::instance().isAir(); }
