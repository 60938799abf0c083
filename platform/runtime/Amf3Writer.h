// Writes a value tree in AMF3, the runtime's object serialisation format: null, flags, integers
// (29-bit integer marker when they fit, else double), reals, texts (repeated texts by
// reference), lists as dense arrays, maps and records as anonymous dynamic objects.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "runtime/Value.h"

namespace runtime {

class Amf3Writer {
public:
    static std::vector<std::uint8_t> encode(const Value& value);

    static constexpr std::uint8_t NULL_MARKER = 0x01, FALSE_MARKER = 0x02, TRUE_MARKER = 0x03,
                                  INTEGER_MARKER = 0x04, DOUBLE_MARKER = 0x05, STRING_MARKER = 0x06,
                                  ARRAY_MARKER = 0x09, OBJECT_MARKER = 0x0A;
    static constexpr std::int64_t INTEGER_MIN = -(std::int64_t{1} << 28), INTEGER_MAX = (std::int64_t{1} << 28) - 1;

private:
    void value(const Value& v);
    void member(const std::string& name, const Value& v);
    void u29(std::uint32_t n);
    void text(const std::string& s);
    void number(double d);

    std::vector<std::uint8_t> _out;
    std::map<std::string, std::uint32_t> _texts;  // reference index of each text already written
};

}  // namespace runtime
