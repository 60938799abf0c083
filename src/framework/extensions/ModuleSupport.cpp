// The guarded extension look-up of the service modules.
#include "framework/extensions/ModuleSupport.h"

#include "framework/HalcyardGameFrameworkAddons.h"

namespace framework {

bool lookUpExtensionClasses(const std::vector<std::string>& classNames, std::string& missing) {
    auto& host = HalcyardGameFrameworkAddons::instance().host();
    for (const auto& name : classNames)
        if (!host.hasClass(name)) {
            missing = "Error: class " + name + " is not registered";
            return false;
        }
    return true;
}

}  // namespace framework
