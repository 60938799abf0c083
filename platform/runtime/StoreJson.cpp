// JSON form of the value tree. Maps are written as {"$map": {...}}; record fields whose name
// begins with "$" get a second "$" so that they can never be taken for that marker.
//
// Both directions take time in proportion to the text: the reader builds the tree from the
// parser's events with a name index per object (a DOM of ordered objects would look every key
// up by a linear search), and the writer writes text directly.
#include "runtime/StoreJson.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <unordered_map>

namespace runtime {

namespace {
using Json = nlohmann::json;
constexpr const char* kMapKey = "$map";
// Deeper files are refused: the second pass below recurses once per level.
constexpr int kMaxDepth = 200;

// --- writing ----------------------------------------------------------------------------------

void quoted(std::string& out, const std::string& s) {
    // Text that is not UTF-8 is replaced rather than thrown across the frame.
    out += Json(s).dump(-1, ' ', false, Json::error_handler_t::replace);
}

void newline(std::string& out, int depth) {
    out += '\n';
    out.append(static_cast<std::size_t>(depth), '\t');
}

void write(std::string& out, const Value& v, int depth);

template <class Fields, class Name>
void writeObject(std::string& out, const Fields& fields, int depth, Name name) {
    if (fields.empty()) {
        out += "{}";
        return;
    }
    out += '{';
    bool first = true;
    for (auto& [k, e] : fields) {
        if (!first) out += ',';
        first = false;
        newline(out, depth + 1);
        quoted(out, name(k));
        out += ": ";
        write(out, e, depth + 1);
    }
    newline(out, depth);
    out += '}';
}

void writeRecord(std::string& out, const Record& r, int depth) {
    writeObject(out, r.fields(), depth, [](const std::string& k) { return !k.empty() && k[0] == '$' ? "$" + k : k; });
}

void write(std::string& out, const Value& v, int depth) {
    switch (v.type()) {
        case Value::Type::Null: out += "null"; return;
        case Value::Type::Flag: out += *v.flag() ? "true" : "false"; return;
        case Value::Type::Integer: out += std::to_string(*v.integer()); return;
        case Value::Type::Real: {
            double d = *v.number();
            out += std::isfinite(d) ? Json(d).dump() : "null";  // JSON has no such numbers
            return;
        }
        case Value::Type::Text: quoted(out, *v.text()); return;
        case Value::Type::List: {
            const List& l = *v.list();
            if (l.empty()) {
                out += "[]";
                return;
            }
            out += '[';
            for (std::size_t i = 0; i < l.size(); ++i) {
                if (i) out += ',';
                newline(out, depth + 1);
                write(out, l[i], depth + 1);
            }
            newline(out, depth);
            out += ']';
            return;
        }
        case Value::Type::Map: {
            out += '{';
            newline(out, depth + 1);
            quoted(out, kMapKey);
            out += ": ";
            writeObject(out, *v.map(), depth + 1, [](const std::string& k) { return k; });
            newline(out, depth);
            out += '}';
            return;
        }
        case Value::Type::Record: writeRecord(out, *v.record(), depth); return;
    }
}

// --- reading ----------------------------------------------------------------------------------

// First pass: the parser's events become a tree in which every JSON object is a record under
// its names as written. A name given twice keeps its first place and its last value.
class TreeBuilder : public nlohmann::json_sax<Json> {
public:
    std::optional<Value> root;
    bool tooDeep = false;

    bool null() override { return put(Value()); }
    bool boolean(bool b) override { return put(Value(b)); }
    bool number_integer(number_integer_t i) override { return put(Value(static_cast<std::int64_t>(i))); }
    bool number_unsigned(number_unsigned_t u) override {
        if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return put(Value(static_cast<std::int64_t>(u)));
        return put(Value(static_cast<double>(u)));
    }
    bool number_float(number_float_t d, const string_t&) override {
        // The parser refuses numbers no double holds; should one come through, it reads as the
        // null the writer would write for it.
        return put(std::isfinite(d) ? Value(d) : Value());
    }
    bool string(string_t& s) override { return put(Value(std::move(s))); }
    bool binary(binary_t&) override { return false; }
    bool start_object(std::size_t) override { return open(true); }
    bool key(string_t& k) override {
        _stack.back().key = std::move(k);
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(false); }
    bool end_array() override { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    struct Open {
        bool object;
        std::vector<std::pair<std::string, Value>> fields;
        std::unordered_map<std::string, std::size_t> index;
        List items;
        std::string key;
    };

    bool open(bool object) {
        if (static_cast<int>(_stack.size()) >= kMaxDepth) {
            tooDeep = true;
            return false;
        }
        _stack.push_back(Open{object, {}, {}, {}, {}});
        return true;
    }

    bool close() {
        Open done = std::move(_stack.back());
        _stack.pop_back();
        if (done.object) return put(Value(Record::fromUniqueFields(std::move(done.fields))));
        return put(Value(std::move(done.items)));
    }

    bool put(Value v) {
        if (_stack.empty()) {
            root = std::move(v);
            return true;
        }
        Open& top = _stack.back();
        if (!top.object) {
            top.items.push_back(std::move(v));
            return true;
        }
        auto [it, fresh] = top.index.try_emplace(top.key, top.fields.size());
        if (fresh) top.fields.emplace_back(std::move(top.key), std::move(v));
        else top.fields[it->second].second = std::move(v);
        return true;
    }

    std::vector<Open> _stack;
};

Value finish(Value v);

// An object as written: {"$map": {...}} is a map of its inner object's names as written; any
// other object is a record whose "$$" names lose one "$".
Value finishObject(Record raw) {
    auto fields = raw.takeFields();
    if (fields.size() == 1 && fields[0].first == kMapKey && fields[0].second.isRecord()) {
        Map m;
        for (auto& [k, e] : fields[0].second.record()->takeFields()) m.emplace(std::move(k), finish(std::move(e)));
        return m;
    }
    std::vector<std::pair<std::string, Value>> out;
    out.reserve(fields.size());
    std::unordered_map<std::string, std::size_t> index;
    for (auto& [k, e] : fields) {
        std::string name = k.size() >= 2 && k[0] == '$' && k[1] == '$' ? k.substr(1) : std::move(k);
        Value value = finish(std::move(e));
        // "$$a" and "$a" both name "$a": as with any repeated name, the last value wins.
        auto [it, fresh] = index.try_emplace(name, out.size());
        if (fresh) out.emplace_back(std::move(name), std::move(value));
        else out[it->second].second = std::move(value);
    }
    return Record::fromUniqueFields(std::move(out));
}

Value finish(Value v) {
    if (Record* r = v.record()) return finishObject(std::move(*r));
    if (List* l = v.list())
        for (auto& e : *l) e = finish(std::move(e));
    return v;
}
}  // namespace

std::string encodeStore(const Record& root) {
    std::string out;
    writeRecord(out, root, 0);
    return out;
}

std::optional<Record> decodeStore(const std::string& text, std::string& error) {
    if (text.size() > kMaxStoreBytes) {
        error = "larger than the " + std::to_string(kMaxStoreBytes) + " bytes a store may hold";
        return std::nullopt;
    }
    TreeBuilder builder;
    const bool parsed = Json::sax_parse(text, &builder, nlohmann::detail::input_format_t::json, true);
    if (builder.tooDeep) {
        error = "nested deeper than " + std::to_string(kMaxDepth) + " levels";
        return std::nullopt;
    }
    if (!parsed || !builder.root) {
        error = "not JSON";
        return std::nullopt;
    }
    Value root = finish(std::move(*builder.root));
    if (!root.isRecord()) {
        error = "the top level is not a record";
        return std::nullopt;
    }
    return std::move(*root.record());
}

}  // namespace runtime
