// The custom text field: upper-case mode applied to every text set, and its colour.
#include "screens/elements/CustomTextfield.h"

#include "gyrfal/TextCase.h"

// Makes a text field whose setText() changes the letter case before the framework field stores the
// text. The mode is off at construction, so the initial text is stored as given.
std::shared_ptr<CustomTextfield> CustomTextfield::create(int width, int height, const std::string& text,
                                                         const std::string& fontName, double fontSize,
                                                         std::uint32_t color, bool bold) {
    return std::shared_ptr<CustomTextfield>(new CustomTextfield(width, height, text, fontName, fontSize, color, bold));
}

CustomTextfield::CustomTextfield(int width, int height, const std::string& text, const std::string& fontName,
                                 double fontSize, std::uint32_t color, bool bold)
    : gyrfal::TextField(static_cast<float>(width), static_cast<float>(height), text,
                        gyrfal::TextFormat{fontName, static_cast<float>(fontSize), bold}, color),
      _fontColor(color) {}

// The case is applied only here: switching the mode later leaves the stored text as it is until
// the next setText(). The qualified call reaches the framework's version instead of recursing.
void CustomTextfield::setText(const std::string& text) {
    gyrfal::TextField::setText(_upperCase ? gyrfal::toUpperText(text) : text);
}

// Keeps the copy that fontColor() returns equal to the colour being drawn.
void CustomTextfield::setFontColor(std::uint32_t rgb) {
    _fontColor = rgb;
    setColor(rgb);
}
