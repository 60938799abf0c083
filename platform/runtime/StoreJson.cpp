// JSON form of the value tree. Maps are written as {"$map": {...}}; record fields whose name
// begins with "$" get a second "$" so that they can never be taken for that marker.
#include "runtime/StoreJson.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace runtime {

namespace {
using Json = nlohmann::ordered_json;
constexpr const char* kMapKey = "$map";

Json toJson(const Value& v);

Json recordToJson(const Record& r) {
    Json o = Json::object();
    for (auto& [k, v] : r.fields()) o[!k.empty() && k[0] == '$' ? "$" + k : k] = toJson(v);
    return o;
}

Json toJson(const Value& v) {
    switch (v.type()) {
        case Value::Type::Null: return nullptr;
        case Value::Type::Flag: return *v.flag();
        case Value::Type::Integer: return *v.integer();
        case Value::Type::Real: {
            double d = *v.number();
            if (!std::isfinite(d)) return nullptr;  // JSON has no such numbers
            return d;
        }
        case Value::Type::Text: return *v.text();
        case Value::Type::List: {
            Json a = Json::array();
            for (auto& e : *v.list()) a.push_back(toJson(e));
            return a;
        }
        case Value::Type::Map: {
            Json inner = Json::object();
            for (auto& [k, e] : *v.map()) inner[k] = toJson(e);
            Json o = Json::object();
            o[kMapKey] = std::move(inner);
            return o;
        }
        case Value::Type::Record: return recordToJson(*v.record());
    }
    return nullptr;
}

Value fromJson(const Json& j, int depth, bool& ok);

Record recordFromJson(const Json& j, int depth, bool& ok) {
    Record r;
    for (auto it = j.begin(); it != j.end(); ++it) {
        std::string k = it.key();
        if (k.size() >= 2 && k[0] == '$' && k[1] == '$') k.erase(0, 1);
        r.set(k, fromJson(it.value(), depth + 1, ok));
    }
    return r;
}

Value fromJson(const Json& j, int depth, bool& ok) {
    if (depth > 200) {  // a hostile file must not exhaust the stack
        ok = false;
        return {};
    }
    switch (j.type()) {
        case Json::value_t::null: return {};
        case Json::value_t::boolean: return j.get<bool>();
        case Json::value_t::number_integer: return j.get<std::int64_t>();
        case Json::value_t::number_unsigned: {
            auto u = j.get<std::uint64_t>();
            if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
                return static_cast<std::int64_t>(u);
            return static_cast<double>(u);
        }
        case Json::value_t::number_float: return j.get<double>();
        case Json::value_t::string: return j.get<std::string>();
        case Json::value_t::array: {
            List l;
            for (auto& e : j) l.push_back(fromJson(e, depth + 1, ok));
            return l;
        }
        case Json::value_t::object: {
            if (j.size() == 1 && j.begin().key() == kMapKey && j.begin().value().is_object()) {
                Map m;
                for (auto it = j.begin().value().begin(); it != j.begin().value().end(); ++it)
                    m[it.key()] = fromJson(it.value(), depth + 1, ok);
                return m;
            }
            return recordFromJson(j, depth, ok);
        }
        default: ok = false; return {};
    }
}
}  // namespace

std::string encodeStore(const Record& root) {
    return recordToJson(root).dump(1, '\t', false, Json::error_handler_t::replace);
}

std::optional<Record> decodeStore(const std::string& text, std::string& error) {
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        error = "not JSON";
        return std::nullopt;
    }
    if (!j.is_object() || (j.size() == 1 && j.begin().key() == kMapKey)) {
        error = "the top level is not a record";
        return std::nullopt;
    }
    bool ok = true;
    Record r = recordFromJson(j, 0, ok);
    if (!ok) {
        error = "nested too deeply or of an unknown kind";
        return std::nullopt;
    }
    return r;
}

}  // namespace runtime
