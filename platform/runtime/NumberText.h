// Numbers as short text that reads back to the same double ("7.5", "12", "0.1"), the same in
// every build (the browser's library has no to_chars for doubles).
#pragma once

#include <string>

namespace runtime {
std::string numberText(double value);
}
