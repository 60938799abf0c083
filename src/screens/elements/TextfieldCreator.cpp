// The unused text factory keyed by screen id.
#include "screens/elements/TextfieldCreator.h"

#include "screens/elements/ElementsCreator.h"
#include "screens/elements/CustomTextfield.h"
#include "settings/GV.h"

// Joins screen id and element id into one key, so "_screenMap" and "title" become
// "_screenMap_title", and passes the work to a temporary ElementsCreator.
std::shared_ptr<CustomTextfield> TextfieldCreator::addText(const std::string& screenId, const std::string& id,
                                                           gyrfal::DisplayObjectContainer& target, bool upperCase) {
    ElementsCreator creator;
    return creator.addText(screenId + "_" + id, target, upperCase, "", GV::FONT_ARIAL);
}
