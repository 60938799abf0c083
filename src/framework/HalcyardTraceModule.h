// The framework's debug log: a line is written only when its category has been enabled.
#pragma once

#include <string>
#include <type_traits>
#include <vector>

#include "framework/host/PlainNumber.h"
#include "runtime/DebugLog.h"
#include "util/GameState.h"

class HalcyardTraceModule : public GameSingleton<HalcyardTraceModule> {
public:
    static constexpr const char* SYSTEM = "system";

    explicit HalcyardTraceModule(Token) {}

    // Appends, also when the category is already listed.
    void enableCategory(const std::string& category);
    // Removes the first entry equal to the category.
    void disableCategory(const std::string& category);
    bool isEnabled(const std::string& category) const;

    // Writes "category value value ..." when the category is enabled.
    template <class... Values>
    void log(const std::string& category, const Values&... values) {
        if (!isEnabled(category)) return;
        std::string line = category;
        ((line += ' ', line += toText(values)), ...);
        runtime::debugLog(line);
    }

    template <class T>
    static std::string toText(const T& v) {
        if constexpr (std::is_same_v<T, bool>) return v ? "true" : "false";
        else if constexpr (std::is_arithmetic_v<T>) return framework::plainNumber(static_cast<double>(v));
        else if constexpr (std::is_same_v<T, std::nullptr_t>) return "null";
        else return std::string(v);
    }

private:
    std::vector<std::string> _categories;
};

// Shorthand for the framework's own lines, all under "system".
template <class... Values>
void traceSystem(const Values&... values) {
    HalcyardTraceModule::instance().log(HalcyardTraceModule::SYSTEM, values...);
}
