// Upper-casing of Latin and Cyrillic text for the text fields' upper-case mode.
#pragma once

#include <string>
#include <string_view>

namespace graphics {

char32_t toUpper(char32_t c);
// Upper-cases Latin (Basic, Latin-1, Extended-A) and Cyrillic letters; the rest is kept.
std::string toUpperText(std::string_view utf8);

}  // namespace graphics
