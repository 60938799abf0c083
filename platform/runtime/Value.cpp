// Deep copies and comparisons of the store's value tree.
#include "runtime/Value.h"

namespace runtime {

// Implements the value tree: a Record is an ordered list of named fields searched from the front,
// and a Value holds its list, map or record behind a shared_ptr. Assignment rebuilds such a
// container instead of sharing the pointer, and equality compares contents. Setting an existing
// name replaces the value in place, so names stay unique and order is kept.
void Record::set(const std::string& name, Value v) {
    if (Value* existing = find(name)) {
        *existing = std::move(v);
        return;
    }
    _fields.emplace_back(name, std::move(v));
}

const Value* Record::find(const std::string& name) const {
    for (auto& f : _fields)
        if (f.first == name) return &f.second;
    return nullptr;
}

// The pointer goes into the field vector, so a set that adds a field, or an erase, can invalidate
// it.
Value* Record::find(const std::string& name) {
    for (auto& f : _fields)
        if (f.first == name) return &f.second;
    return nullptr;
}

bool Record::erase(const std::string& name) {
    for (auto it = _fields.begin(); it != _fields.end(); ++it)
        if (it->first == name) {
            _fields.erase(it);
            // Leaves at once, since the erase has invalidated the iterator.
            return true;
        }
    return false;
}

// Field order counts: {a, b} differs from {b, a}.
bool Record::operator==(const Record& o) const { return _fields == o._fields; }

// Leaves this record without fields.
std::vector<std::pair<std::string, Value>> Record::takeFields() { return std::move(_fields); }

// Names are not checked here, so the caller must ensure they are unique; with a duplicate, find
// would only reach the first.
Record Record::fromUniqueFields(std::vector<std::pair<std::string, Value>> fields) {
    Record r;
    r._fields = std::move(fields);
    return r;
}

Value& Value::operator=(const Value& o) {
    if (this == &o) return *this;
    switch (o.type()) {
        // The new container is complete before _v drops the old one, so a list nested in this
        // value's own tree can be assigned to it.
        case Type::List: _v = std::make_shared<List>(*std::get<std::shared_ptr<List>>(o._v)); break;
        case Type::Map: _v = std::make_shared<Map>(*std::get<std::shared_ptr<Map>>(o._v)); break;
        case Type::Record: _v = std::make_shared<Record>(*std::get<std::shared_ptr<Record>>(o._v)); break;
        default: _v = o._v; break;
    }
    return *this;
}

std::optional<bool> Value::flag() const {
    if (auto* b = std::get_if<bool>(&_v)) return *b;
    return std::nullopt;
}
// Does not convert: a real 3.0 gives none.
std::optional<std::int64_t> Value::integer() const {
    if (auto* i = std::get_if<std::int64_t>(&_v)) return *i;
    return std::nullopt;
}
// Takes integers as well; beyond 2^53 the conversion may round.
std::optional<double> Value::number() const {
    if (auto* i = std::get_if<std::int64_t>(&_v)) return static_cast<double>(*i);
    if (auto* d = std::get_if<double>(&_v)) return *d;
    return std::nullopt;
}
const std::string* Value::text() const { return std::get_if<std::string>(&_v); }
// The list still belongs to this value; the pointer is null for other types.
const List* Value::list() const {
    auto* p = std::get_if<std::shared_ptr<List>>(&_v);
    return p ? p->get() : nullptr;
}
const Map* Value::map() const {
    auto* p = std::get_if<std::shared_ptr<Map>>(&_v);
    return p ? p->get() : nullptr;
}
const Record* Value::record() const {
    auto* p = std::get_if<std::shared_ptr<Record>>(&_v);
    return p ? p->get() : nullptr;
}
List* Value::list() {
    auto* p = std::get_if<std::shared_ptr<List>>(&_v);
    return p ? p->get() : nullptr;
}
Map* Value::map() {
    auto* p = std::get_if<std::shared_ptr<Map>>(&_v);
    return p ? p->get() : nullptr;
}
Record* Value::record() {
    auto* p = std::get_if<std::shared_ptr<Record>>(&_v);
    return p ? p->get() : nullptr;
}

bool Value::operator==(const Value& o) const {
    // Types must match first, so integer 1 and real 1.0 are unequal.
    if (type() != o.type()) return false;
    switch (type()) {
        // Compares the lists themselves; comparing _v would compare shared_ptr addresses, and two
        // equal copies would differ.
        case Type::List: return *list() == *o.list();
        case Type::Map: return *map() == *o.map();
        case Type::Record: return *record() == *o.record();
        default: return _v == o._v;
    }
}

const char* typeName(Value::Type t) {
    switch (t) {
        case Value::Type::Null: return "null";
        case Value::Type::Flag: return "flag";
        case Value::Type::Integer: return "integer";
        case Value::Type::Real: return "real";
        case Value::Type::Text: return "text";
        case Value::Type::List: return "list";
        case Value::Type::Map: return "map";
        case Value::Type::Record: return "record";
    }
    // Reached only by a number outside the enumerators.
    return "?";
}

}  // namespace runtime
