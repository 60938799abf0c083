// The factory's text field: it shows the translation of its label (or of its text key), or the
// label or key itself when the language tables have none.
#pragma once

#include <memory>
#include <string>

#include "screens/elements/CustomTextfield.h"

class TextDefault : public CustomTextfield {
public:
    static std::shared_ptr<TextDefault> create(int width, int height, const std::string& text,
                                               const std::string& fontName = "", double fontSize = 12,
                                               std::uint32_t color = 0, bool bold = false);
    void translate() override;

private:
    using CustomTextfield::CustomTextfield;
};
