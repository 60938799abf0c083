// An alternative text factory keyed by the current screen's id: the screen manager makes one and
// nothing uses it.
#pragma once

#include <memory>
#include <string>

#include "gyrfal/DisplayObjectContainer.h"

class CustomTextfield;

class TextfieldCreator {
public:
    // The record "<screenId>_<id>", as ElementsCreator::addText would build it but in "Arial".
    std::shared_ptr<CustomTextfield> addText(const std::string& screenId, const std::string& id,
                                             gyrfal::DisplayObjectContainer& target, bool upperCase = true);
};
