// The translating text field.
#include "screens/elements/TextDefault.h"

#include "framework/HalcyardGameFrameworkAddonsLocalisation.h"
#include "language/LanguageDictionary.h"

// Builds the field through a shared pointer and fills it from the language dictionary. translate()
// sets the dictionary to the current language before each lookup, so calling it again after a
// language change refreshes the text.
std::shared_ptr<TextDefault> TextDefault::create(int width, int height, const std::string& text,
                                                 const std::string& fontName, double fontSize, std::uint32_t color,
                                                 bool bold) {
    return std::shared_ptr<TextDefault>(new TextDefault(width, height, text, fontName, fontSize, color, bold));
}

void TextDefault::translate() {
    LanguageDictionary::setLanguage(HalcyardGameFrameworkAddonsLocalisation::language());
    const std::string key = !textLabel().empty() ? textLabel() : textId();
    // An empty result counts as no translation; the key is then shown in its place.
    const std::string text = LanguageDictionary::getTranslationByName(key);
    // The setter upper-cases in upper-case mode, the translation and the key alike.
    setText(text.empty() ? key : text);
}
