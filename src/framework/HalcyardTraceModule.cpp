// The framework's category log.
#include "framework/HalcyardTraceModule.h"

#include <algorithm>

// Keeps the enabled categories as a plain list that may hold duplicates, so a category enabled
// twice stays enabled until it has been disabled twice.
void HalcyardTraceModule::enableCategory(const std::string& category) { _categories.push_back(category); }

void HalcyardTraceModule::disableCategory(const std::string& category) {
    auto it = std::find(_categories.begin(), _categories.end(), category);
    if (it != _categories.end()) _categories.erase(it);
}

bool HalcyardTraceModule::isEnabled(const std::string& category) const {
    return std::find(_categories.begin(), _categories.end(), category) != _categories.end();
}
