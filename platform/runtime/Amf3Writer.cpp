// AMF3 encoding of value trees; value trees never share containers, so objects are always
// written inline and only texts go by reference.
#include "runtime/Amf3Writer.h"

#include <cstring>

namespace runtime {

std::vector<std::uint8_t> Amf3Writer::encode(const Value& v) {
    Amf3Writer w;
    w.value(v);
    return std::move(w._out);
}

void Amf3Writer::u29(std::uint32_t n) {
    n &= 0x1FFFFFFF;
    if (n < 0x80) {
        _out.push_back(static_cast<std::uint8_t>(n));
    } else if (n < 0x4000) {
        _out.push_back(static_cast<std::uint8_t>(((n >> 7) & 0x7F) | 0x80));
        _out.push_back(static_cast<std::uint8_t>(n & 0x7F));
    } else if (n < 0x200000) {
        _out.push_back(static_cast<std::uint8_t>(((n >> 14) & 0x7F) | 0x80));
        _out.push_back(static_cast<std::uint8_t>(((n >> 7) & 0x7F) | 0x80));
        _out.push_back(static_cast<std::uint8_t>(n & 0x7F));
    } else {
        // The fourth byte carries eight bits.
        _out.push_back(static_cast<std::uint8_t>(((n >> 22) & 0x7F) | 0x80));
        _out.push_back(static_cast<std::uint8_t>(((n >> 15) & 0x7F) | 0x80));
        _out.push_back(static_cast<std::uint8_t>(((n >> 8) & 0x7F) | 0x80));
        _out.push_back(static_cast<std::uint8_t>(n & 0xFF));
    }
}

void Amf3Writer::text(const std::string& s) {
    // The empty text is never entered in the reference table.
    if (s.empty()) {
        u29(1);
        return;
    }
    auto it = _texts.find(s);
    if (it != _texts.end()) {
        u29(it->second << 1);
        return;
    }
    std::uint32_t index = static_cast<std::uint32_t>(_texts.size());
    _texts.emplace(s, index);
    u29(static_cast<std::uint32_t>(s.size() << 1) | 1);
    _out.insert(_out.end(), s.begin(), s.end());
}

void Amf3Writer::number(double d) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &d, sizeof bits);
    _out.push_back(DOUBLE_MARKER);
    for (int shift = 56; shift >= 0; shift -= 8) _out.push_back(static_cast<std::uint8_t>(bits >> shift));
}

void Amf3Writer::member(const std::string& name, const Value& v) {
    // An empty name ends an object's members: such a member cannot be written.
    if (name.empty()) return;
    text(name);
    value(v);
}

void Amf3Writer::value(const Value& v) {
    switch (v.type()) {
        case Value::Type::Null: _out.push_back(NULL_MARKER); return;
        case Value::Type::Flag: _out.push_back(*v.flag() ? TRUE_MARKER : FALSE_MARKER); return;
        case Value::Type::Integer: {
            std::int64_t i = *v.integer();
            if (i < INTEGER_MIN || i > INTEGER_MAX) {
                number(static_cast<double>(i));
                return;
            }
            _out.push_back(INTEGER_MARKER);
            u29(static_cast<std::uint32_t>(i));
            return;
        }
        case Value::Type::Real: number(*v.number()); return;
        case Value::Type::Text:
            _out.push_back(STRING_MARKER);
            text(*v.text());
            return;
        case Value::Type::List:
            _out.push_back(ARRAY_MARKER);
            u29(static_cast<std::uint32_t>(v.list()->size() << 1) | 1);
            u29(1);  // no associative part
            for (const auto& e : *v.list()) value(e);
            return;
        case Value::Type::Map:
        case Value::Type::Record:
            _out.push_back(OBJECT_MARKER);
            u29(0x0B);  // inline traits of a dynamic class with no sealed members
            u29(1);     // the anonymous class's empty name
            if (const Map* m = v.map())
                for (const auto& [name, e] : *m) member(name, e);
            else
                for (const auto& [name, e] : v.record()->fields()) member(name, e);
            u29(1);
            return;
    }
}

}  // namespace runtime
