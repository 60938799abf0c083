// The device class: the performance class that the asset scale reads, from the runtime's
// operating-system text.
#pragma once

#include <memory>
#include <string>

#include "framework/extensions/ModuleSupport.h"

class HalcyardDevicesModule : public framework::ModuleInstance<HalcyardDevicesModule> {
    struct PrivateClass;
    friend class framework::ModuleInstance<HalcyardDevicesModule>;
    static std::unique_ptr<HalcyardDevicesModule> create();

public:
    explicit HalcyardDevicesModule(const PrivateClass&);

    void ini();
    bool isHighDevicePerfomance() const;
    const std::string& deviceName() const { return _deviceName; }
    const std::string& performanceClass() const { return _performance; }

private:
    std::string _deviceName;
    std::string _performance = "ios_high_perf";
};
