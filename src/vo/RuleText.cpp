// Shortest round-trip number texts and lenient number reading for rule values.
#include "vo/RuleText.h"

#include "runtime/NumberText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

// Converts rule values between text and numbers. Reading is forgiving: bad text becomes 0 rather
// than an error, and toInteger and number both rely on toReal for that.
std::string RuleText::real(double value) { return runtime::numberText(value); }

std::optional<std::string> RuleText::of(const runtime::Value& value) {
    using T = runtime::Value::Type;
    switch (value.type()) {
        case T::Text: return *value.text();
        case T::Integer: return integer(*value.integer());
        case T::Real: return real(*value.number());
        case T::Flag: return *value.flag() ? "true" : "false";
        default: return std::nullopt;
    }
}

double RuleText::toReal(const std::string& text) {
    const char* begin = text.c_str();
    while (*begin == ' ' || *begin == '\t' || *begin == '\n' || *begin == '\r') ++begin;
    if (*begin == '\0') return 0;
    char* end = nullptr;
    double v = std::strtod(begin, &end);
    while (end && (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r')) ++end;
    // The whole text must be a finite number apart from surrounding blanks: " 12 " gives 12, while
    // "12px", "inf" and the overflowing "1e999" give 0.
    if (end == begin || (end && *end != '\0') || !std::isfinite(v)) return 0;
    return v;
}

int RuleText::toInteger(const std::string& text) {
    double v = std::trunc(toReal(text));
    // Clamped before the cast, since converting an out-of-range double to int is undefined: "3e9"
    // gives 2147483647, "-7.9" gives -7.
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

double RuleText::number(const runtime::Value& value) {
    if (auto n = value.number()) return *n;
    if (auto* t = value.text()) return toReal(*t);
    return 0;
}
