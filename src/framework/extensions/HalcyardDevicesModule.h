// The device class: the model name, its performance and resolution class, and whether the
// device counts as high-performance (the asset scale asks). On Android the device's
// properties are read into the log.
#pragma once

#include <memory>
#include <string>

#include "framework/extensions/ModuleSupport.h"
#include "runtime/EventDispatcher.h"

namespace framework {
class DevicePropertiesReader;
struct DeviceProperties;
}  // namespace framework

class HalcyardDevicesModule : public runtime::EventDispatcher,
                              public framework::ModuleInstance<HalcyardDevicesModule> {
    struct PrivateClass;
    friend class framework::ModuleInstance<HalcyardDevicesModule>;
    static std::unique_ptr<HalcyardDevicesModule> create();

public:
    static constexpr const char* IPAD1 = "ipad1";
    static constexpr const char* IPAD2 = "ipad2";
    static constexpr const char* IPAD3 = "ipad3";
    static constexpr const char* IPAD4 = "ipad4";
    static constexpr const char* IPAD_UNKNOWN = "ipad_unknown";
    static constexpr const char* IPHONE = "iphone";
    static constexpr const char* IPHONE3G = "iphone3g";
    static constexpr const char* IPHONE3GS = "iphone3gs";
    static constexpr const char* IPHONE4 = "iphone4";
    static constexpr const char* IPHONE4S = "iphone4s";
    static constexpr const char* IPHONE5 = "iphone5";
    static constexpr const char* IPHONE5S = "iphone5s";
    static constexpr const char* IPHONE5C = "iphone5c";
    static constexpr const char* IPHONE_UNKNOWN = "iphone_unknown";
    static constexpr const char* IPOD1G = "ipod1g";
    static constexpr const char* IPOD2G = "ipod2g";
    static constexpr const char* IPOD3G = "ipod3g";
    static constexpr const char* IPOD4G = "ipod4g";
    static constexpr const char* IPOD5G = "ipod5g";
    static constexpr const char* IPOD_UNKNOWN = "ipod_unknown";
    static constexpr const char* ANDROID_UNKNOWN = "android_unknown";

    static constexpr const char* OS_IOS_HIGH_PERFOMANCE = "ios_high_perf";
    static constexpr const char* OS_IOS_LOW_PERFOMANCE = "ios_small_perf";
    static constexpr const char* OS_ANDROID_HIGH_PERFOMANCE = "android_high_perf";
    static constexpr const char* OS_ANDROID_LOW_PERFOMANCE = "android_small_perf";
    static constexpr const char* OS_IOS_HIGH_RESOLUTION = "ios_high_res";
    static constexpr const char* OS_IOS_LOW_RESOLUTION = "ios_small_res";
    static constexpr const char* OS_ANDROID_HIGH_RESOLUTION = "android_high_res";
    static constexpr const char* OS_ANDROID_LOW_RESOLUTION = "android_small_res";

    explicit HalcyardDevicesModule(const PrivateClass&);
    ~HalcyardDevicesModule() override;

    // Classifies the device from the runtime's operating-system description; once, from the
    // facade's ini.
    void ini();
    bool isHighDevicePerfomance() const;
    bool isHighDeviceResolution() const;
    // Both answer the model name.
    const std::string& os() const { return _stDevice; }
    const std::string& device() const { return _stDevice; }
    const std::string& performanceClass() const { return _stPerfomance; }
    const std::string& resolutionClass() const { return _stResolution; }
    bool isIOs() const;
    bool isAndroid() const;
    // 0.5 when the display framework's content scale is 0.5 or less, else 1.
    double scale() const;

    // The model name of an iOS model id ("iphone5,2"), by the table and then by family; none
    // when the id names no family.
    static std::string iosModelName(const std::string& modelId);

private:
    void classifyIos(const std::string& modelId);
    void classifyAndroid();
    void onProperties(const framework::DeviceProperties& properties);

    std::string _stDevice = IPAD2;
    std::string _stPerfomance = OS_IOS_HIGH_PERFOMANCE;
    std::string _stResolution = OS_IOS_HIGH_RESOLUTION;
    std::shared_ptr<framework::DevicePropertiesReader> _reader;
};
