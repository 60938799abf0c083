// Plain JSON for the page bridge, and the domain test for calls from other origins.
#include "runtime/PageBridge.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace runtime {

namespace {
// Converts value trees to JSON text and back for a web page, and tests whether a host belongs to a
// domain. Both directions walk the tree recursively. The trip is not fully symmetrical: records
// and maps both become JSON objects, and an object comes back as a map. Text that does not parse
// answers none, which differs from the valid text "null", a null value.
nlohmann::json toJson(const Value& v) {
    switch (v.type()) {
        case Value::Type::Null: return nullptr;
        case Value::Type::Flag: return *v.flag();
        case Value::Type::Integer: return *v.integer();
        case Value::Type::Real: {
            double d = *v.number();
            // JSON has no NaN or infinity, so they are sent as null.
            return std::isfinite(d) ? nlohmann::json(d) : nlohmann::json(nullptr);
        }
        case Value::Type::Text: return *v.text();
        case Value::Type::List: {
            auto a = nlohmann::json::array();
            for (auto& e : *v.list()) a.push_back(toJson(e));
            return a;
        }
        case Value::Type::Map: {
            auto o = nlohmann::json::object();
            for (auto& [k, e] : *v.map()) o[k] = toJson(e);
            return o;
        }
        case Value::Type::Record: {
            auto o = nlohmann::json::object();
            for (auto& [k, e] : v.record()->fields()) o[k] = toJson(e);
            return o;
        }
    }
    return nullptr;
}

Value fromJson(const nlohmann::json& j, int depth) {
    // The root is depth 0, so 64 levels of nesting are kept and whatever lies deeper becomes null
    // while the rest of the tree survives.
    if (depth > 64) return Value();  // a hostile page gets no stack overflow
    if (j.is_null()) return Value();
    if (j.is_boolean()) return Value(j.get<bool>());
    // Must come before the signed test below, which is also true for unsigned numbers.
    // 9223372036854775807 still fits and stays an integer; one more becomes a double.
    if (j.is_number_unsigned()) {
        // Past the signed range it stays a number rather than wrapping negative.
        auto u = j.get<std::uint64_t>();
        if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return Value(static_cast<std::int64_t>(u));
        return Value(static_cast<double>(u));
    }
    if (j.is_number_integer()) return Value(j.get<std::int64_t>());
    if (j.is_number()) return Value(j.get<double>());
    if (j.is_string()) return Value(j.get<std::string>());
    if (j.is_array()) {
        List l;
        for (auto& e : j) l.push_back(fromJson(e, depth + 1));
        return Value(std::move(l));
    }
    // Only an object is left at this point.
    Map m;
    for (auto it = j.begin(); it != j.end(); ++it) m[it.key()] = fromJson(it.value(), depth + 1);
    return Value(std::move(m));
}
}  // namespace

// Text that is not UTF-8 is replaced, never thrown across the frame.
std::string toPageJson(const Value& v) {
    // -1 writes everything on one line, and false leaves non-ASCII characters as UTF-8 without
    // escaping them.
    return toJson(v).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<Value> fromPageJson(const std::string& text) {
    // The false turns off exceptions: a syntax error gives a discarded value, checked next.
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) return std::nullopt;
    return fromJson(j, 0);
}

// Accepts the domain itself and names below it. An empty domain matches nothing, so an unset one
// does not let all hosts in.
bool hostInDomain(const std::string& host, const std::string& domain) {
    if (domain.empty() || host.empty()) return false;
    if (host == domain) return true;
    // The length test needs at least one character before the dot and keeps the subtractions from
    // wrapping. For domain "example", "play.example" has its dot at 12 - 7 - 1 = 4 and passes;
    // "myexample" ends the same way but has 'y' at index 1 and fails.
    return host.size() > domain.size() + 1 && host.compare(host.size() - domain.size(), domain.size(), domain) == 0 &&
           host[host.size() - domain.size() - 1] == '.';
}

}  // namespace runtime
