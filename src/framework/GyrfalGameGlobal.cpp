// Runtime kind for the screens and popups.
#include "framework/GyrfalGameGlobal.h"

#include "framework/HalcyardGameFrameworkAddons.h"
#include "framework/host/DebugOutput.h"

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
    framework::writeDebugLine("GyrfalGameGlobal debug " + b(_bDebug));
    framework::writeDebugLine(dashes);
    framework::writeDebugLine("isAir " + b(air));
    framework::writeDebugLine("isFlashPlayer " + b(!air));
    framework::writeDebugLine("isBrowser " + b(browser));
    framework::writeDebugLine("isOther " + b(!air && !browser));
    framework::writeDebugLine(dashes);
    auto screen = host.screenSize();
    framework::writeDebugLine("screenResolutionX " + framework::plainNumber(screen.width));
    framework::writeDebugLine("screenResolutionY " + framework::plainNumber(screen.height));
    framework::writeDebugLine(dashes);
}

GyrfalGameGlobal& GyrfalGameGlobal::instance() {
    if (!slot()) slot() = std::make_unique<GyrfalGameGlobal>(PrivateClass{});
    return *slot();
}

void GyrfalGameGlobal::resetForTests() { slot().reset(); }

bool GyrfalGameGlobal::isAir() const { return HalcyardGameFrameworkAddons::instance().isAir(); }
