// The framework's own depositary: no atlases, only the program's library classes.
#pragma once

#include "framework/depositary/HalcyardGameFrameworkAbstractAtlasDepositary.h"

class AddonsDepositary : public HalcyardGameFrameworkAbstractAtlasDepositary {
public:
    static constexpr const char* NAME = "addon_atlas";
    AddonsDepositary() : HalcyardGameFrameworkAbstractAtlasDepositary(NAME, {}, {}) {}
};
