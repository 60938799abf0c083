// The device class from the runtime's operating-system description, and Android's device
// properties written to the log.
#include "framework/extensions/HalcyardDevicesModule.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>

#include "framework/HalcyardGameFrameworkAddons.h"
#include "framework/HalcyardTraceModule.h"
#include "framework/extensions/ExtensionBackends.h"

// Sorts the device into a model name, a performance class and a resolution class, kept in three
// strings that the getters read. ini() lower-cases the host's system text, takes its last word as
// the model id and follows the iOS or the Android branch as the facade decides; on neither
// platform the defaults from the header stand. Android also starts a property reader, whose answer
// is logged and changes no class. The content scale is read while ini() runs, so a later change of
// it does not alter the stored classes.
struct HalcyardDevicesModule::PrivateClass {};

namespace {

std::string lower(std::string s) {
    // The cast matters: std::tolower is undefined for negative values, which a plain char can hold
    // for bytes above 127.
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

const std::map<std::string, const char*>& iosModels() {
    using M = HalcyardDevicesModule;
    // Keys have to be lower case, because iosModelName lower-cases the id before its exact
    // look-up; a key with a capital letter would never match.
    static const std::map<std::string, const char*> table = {
        {"ipad1,1", M::IPAD1},      {"ipad2,1", M::IPAD2},      {"ipad2,2", M::IPAD2},     {"ipad2,3", M::IPAD2},
        {"ipad2,4", M::IPAD2},      {"ipad3,1", M::IPAD3},      {"ipad3,2", M::IPAD3},     {"ipad3,3", M::IPAD3},
        {"ipad3,4", M::IPAD4},      {"ipad3,5", M::IPAD4},      {"ipad3,6", M::IPAD4},     {"iphone1,1", M::IPHONE},
        {"iphone1,2", M::IPHONE3G}, {"iphone2,1", M::IPHONE3GS}, {"iphone3,1", M::IPHONE4}, {"iphone3,2", M::IPHONE4},
        {"iphone3,3", M::IPHONE4},  {"iphone4,1", M::IPHONE4S}, {"iphone5,1", M::IPHONE5}, {"iphone5,2", M::IPHONE5},
        {"iphone5,3", M::IPHONE5C}, {"iphone5,4", M::IPHONE5S}, {"ipod1,1", M::IPOD1G},    {"ipod2,1", M::IPOD2G},
        {"ipod3,1", M::IPOD3G},     {"ipod4,1", M::IPOD4G},     {"ipod5,1", M::IPOD5G},
    };
    return table;
}

bool highPerformanceIos(const std::string& model) {
    using M = HalcyardDevicesModule;
    // The unknown names of the three families are listed too, so a model the table lacks counts as
    // fast. IPAD1 and IPHONE4S, for example, are absent and so count as slow.
    static const char* kHigh[] = {M::IPHONE5, M::IPHONE5S, M::IPHONE5C, M::IPHONE_UNKNOWN, M::IPOD5G,
                                  M::IPOD_UNKNOWN, M::IPAD2, M::IPAD3, M::IPAD4, M::IPAD_UNKNOWN};
    return std::any_of(std::begin(kHigh), std::end(kHigh), [&](const char* m) { return model == m; });
}

HalcyardGameFrameworkAddons& facade() { return HalcyardGameFrameworkAddons::instance(); }

}  // namespace

std::unique_ptr<HalcyardDevicesModule> HalcyardDevicesModule::create() {
    return std::make_unique<HalcyardDevicesModule>(PrivateClass{});
}

HalcyardDevicesModule::HalcyardDevicesModule(const PrivateClass&) {}

HalcyardDevicesModule::~HalcyardDevicesModule() {
    // A reader that has not answered yet still holds a listener with a bare this, so it is
    // detached before the module goes.
    if (_reader) _reader->setListener(nullptr);
}

std::string HalcyardDevicesModule::iosModelName(const std::string& modelId) {
    const std::string id = lower(modelId);
    // The exact id goes first, since the family tests below would also match it: "iphone5,2" gives
    // IPHONE5 here, while "iphone9,1" is not in the table and falls through to IPHONE_UNKNOWN.
    if (auto it = iosModels().find(id); it != iosModels().end()) return it->second;
    if (id.find("iphone") != std::string::npos) return IPHONE_UNKNOWN;
    if (id.find("ipad") != std::string::npos) return IPAD_UNKNOWN;
    if (id.find("ipod") != std::string::npos) return IPOD_UNKNOWN;
    return {};
}

void HalcyardDevicesModule::ini() {
    const std::string description = lower(facade().host().osText());
    traceSystem(description);
    // A text ending in "6.1 iphone5,2" yields "iphone5,2". With no blank the whole text is the id;
    // with a blank at the very end the id is empty, which matches no family.
    const auto blank = description.find_last_of(' ');
    const std::string modelId = blank == std::string::npos ? description : description.substr(blank + 1);
    traceSystem(modelId);
    if (isIOs()) classifyIos(modelId);
    else if (isAndroid()) classifyAndroid();
}

void HalcyardDevicesModule::classifyIos(const std::string& modelId) {
    // An id of no known family leaves _stDevice as it was, at first IPAD2, which then counts as
    // high-performance.
    if (auto name = iosModelName(modelId); !name.empty()) _stDevice = name;
    if (!highPerformanceIos(_stDevice)) {
        // A small device keeps the default resolution class.
        _stPerfomance = OS_IOS_LOW_PERFOMANCE;
        // _stResolution is left untouched, so after a first ini() on an "ipad1,1"
        // isHighDevicePerfomance() answers false but isHighDeviceResolution() still answers true.
        return;
    }
    _stPerfomance = OS_IOS_HIGH_PERFOMANCE;
    // The exact comparison holds because scale() returns nothing but 0.5 or 1.
    _stResolution = scale() == 1 ? OS_IOS_HIGH_RESOLUTION : OS_IOS_LOW_RESOLUTION;
}

void HalcyardDevicesModule::classifyAndroid() {
    _stDevice = ANDROID_UNKNOWN;
    // On Android this one flag decides both classes; the model id plays no part.
    const bool full = scale() == 1;
    _stResolution = full ? OS_ANDROID_HIGH_RESOLUTION : OS_ANDROID_LOW_RESOLUTION;
    _stPerfomance = full ? OS_ANDROID_HIGH_PERFOMANCE : OS_ANDROID_LOW_PERFOMANCE;
    // The properties only reach the log; the classification does not wait for them.
    std::string error;
    _reader = framework::makeExtension<framework::DevicePropertiesReader>(
        framework::DevicePropertiesReader::classNames(), error);
    if (!_reader) return;
    // Set before read(), because an answer that finds no listener is dropped. The reader is kept
    // in a member so that it lives on until it answers.
    _reader->setListener([this](framework::DeviceProperties p) { onProperties(p); });
    _reader->read();
}

void HalcyardDevicesModule::onProperties(const framework::DeviceProperties& p) {
    // The local takes over ownership, so the reader stays alive while its answer is logged, and
    // the empty _reader leaves the destructor nothing to detach.
    auto reader = std::move(_reader);
    _reader.reset();
    if (reader) reader->setListener(nullptr);
    for (const auto& property : p.properties) traceSystem(property.label + " - " + property.value);
    // Memory comes in bytes and is logged in units of 1024 * 1024, so 536870912 is written as 512.
    constexpr double kMegabyte = 1024.0 * 1024.0;
    traceSystem("CPU usage - " + HalcyardTraceModule::toText(p.processorUsage));
    traceSystem("Total memory - " + HalcyardTraceModule::toText(p.totalMemoryBytes / kMegabyte));
    traceSystem("Free memory - " + HalcyardTraceModule::toText(p.freeMemoryBytes / kMegabyte));
}

bool HalcyardDevicesModule::isHighDevicePerfomance() const {
    // Before ini() this is true, as the fields start with the iOS high classes; the same goes for
    // isHighDeviceResolution().
    return _stPerfomance == OS_IOS_HIGH_PERFOMANCE || _stPerfomance == OS_ANDROID_HIGH_PERFOMANCE;
}

bool HalcyardDevicesModule::isHighDeviceResolution() const {
    return _stResolution == OS_IOS_HIGH_RESOLUTION || _stResolution == OS_ANDROID_HIGH_RESOLUTION;
}

// The facade's rule: the first word of the runtime's version text.
bool HalcyardDevicesModule::isIOs() const { return facade().isIOs(); }

bool HalcyardDevicesModule::isAndroid() const { return facade().isAndroid(); }

double HalcyardDevicesModule::scale() const {
    auto gyrfal = facade().gyrfal();
    // Before the display framework exists its content scale is the default, 1.
    double c = gyrfal ? gyrfal->contentScale() : 1;
    // Reduces any content scale to two steps: 0.25 and 0.5 give 0.5, while 0.75 and 2 give 1.
    return c <= 0.5 ? 0.5 : 1;
}
