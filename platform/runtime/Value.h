// The value tree kept by local stores: null, flag, integer, real, text, list, text-keyed map
// and record (named fields in the order they were written). Integers stay integers.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace runtime {

class Value;
using List = std::vector<Value>;
using Map = std::map<std::string, Value>;

// A record keeps its fields in insertion order; setting an existing field replaces it in place.
class Record {
public:
    void set(const std::string& name, Value v);
    const Value* find(const std::string& name) const;
    Value* find(const std::string& name);
    bool has(const std::string& name) const { return find(name) != nullptr; }
    bool erase(const std::string& name);
    const std::vector<std::pair<std::string, Value>>& fields() const { return _fields; }
    std::size_t size() const;  // defined below Value: the vector needs the complete type
    bool operator==(const Record& o) const;

    // Readers that have already made the names unique build a record in one step (set() looks
    // every name up, which is slow for thousands of fields).
    static Record fromUniqueFields(std::vector<std::pair<std::string, Value>> fields);
    // Hands the fields over and leaves the record empty.
    std::vector<std::pair<std::string, Value>> takeFields();

private:
    std::vector<std::pair<std::string, Value>> _fields;
};

class Value {
public:
    enum class Type { Null, Flag, Integer, Real, Text, List, Map, Record };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : _v(b) {}
    Value(int i) : _v(static_cast<std::int64_t>(i)) {}
    Value(std::int64_t i) : _v(i) {}
    Value(double d) : _v(d) {}
    Value(const char* s) : _v(std::string(s)) {}
    Value(std::string s) : _v(std::move(s)) {}
    Value(List l) : _v(std::make_shared<List>(std::move(l))) {}
    Value(Map m) : _v(std::make_shared<Map>(std::move(m))) {}
    Value(Record r) : _v(std::make_shared<Record>(std::move(r))) {}

    // Copies are deep: no two values share a container.
    Value(const Value& o) { *this = o; }
    Value(Value&&) noexcept = default;
    Value& operator=(const Value& o);
    Value& operator=(Value&&) noexcept = default;

    Type type() const { return static_cast<Type>(_v.index()); }
    bool isNull() const { return type() == Type::Null; }
    bool isFlag() const { return type() == Type::Flag; }
    bool isInteger() const { return type() == Type::Integer; }
    bool isReal() const { return type() == Type::Real; }
    bool isNumber() const { return isInteger() || isReal(); }
    bool isText() const { return type() == Type::Text; }
    bool isList() const { return type() == Type::List; }
    bool isMap() const { return type() == Type::Map; }
    bool isRecord() const { return type() == Type::Record; }

    // Checked reads: none when the value is of another type.
    std::optional<bool> flag() const;
    std::optional<std::int64_t> integer() const;     // integers only
    std::optional<double> number() const;            // integers and reals
    const std::string* text() const;
    const List* list() const;
    const Map* map() const;
    const Record* record() const;
    List* list();
    Map* map();
    Record* record();

    bool operator==(const Value& o) const;
    bool operator!=(const Value& o) const { return !(*this == o); }

private:
    using Storage = std::variant<std::monostate, bool, std::int64_t, double, std::string, std::shared_ptr<List>,
                                 std::shared_ptr<Map>, std::shared_ptr<Record>>;
    Storage _v;
};

inline std::size_t Record::size() const { return _fields.size(); }

const char* typeName(Value::Type t);

}  // namespace runtime
