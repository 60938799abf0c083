// Number-to-text forms of rule values: a whole real prints as its digits ("12", "0"),
// a fraction keeps its decimal point ("7.5"), the shortest text that reads back the same.
#pragma once

#include <optional>
#include <string>

#include "runtime/Value.h"

class RuleText {
public:
    static std::string real(double value);
    static std::string integer(long long value) { return std::to_string(value); }
    // Text of a field value; none for a null value. Lists, maps and records have no text.
    static std::optional<std::string> of(const runtime::Value& value);
    // Decimal text as the rules files write numbers; 0 when it is not a number.
    static double toReal(const std::string& text);
    // A number read from a text that must be whole; the fraction is cut toward zero.
    static int toInteger(const std::string& text);
    // A value read as a number: numbers as they are, texts parsed, anything else 0.
    static double number(const runtime::Value& value);
};
