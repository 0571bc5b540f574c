#pragma once
// The engine's variant value and its three containers. The conversions are fixed once for
// the whole system; nothing here throws, and reading a missing key or index gives NONE
// without inserting anything.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class ValueVector;
class ValueMap;
class ValueMapIntKey;

class Value {
public:
    enum class Type : int {
        NONE = 0,
        BYTE = 1,
        INTEGER = 2,
        FLOAT = 3,
        DOUBLE = 4,
        BOOLEAN = 5,
        STRING = 6,
        VECTOR = 7,
        MAP = 8,
        INT_KEY_MAP = 9,
    };

    static const Value Null;

    Value() noexcept : _type(Type::NONE) { _field.i = 0; }
    explicit Value(unsigned char v) noexcept : _type(Type::BYTE) { _field.byte = v; }
    explicit Value(int v) noexcept : _type(Type::INTEGER) { _field.i = v; }
    explicit Value(float v) noexcept : _type(Type::FLOAT) { _field.f = v; }
    explicit Value(double v) noexcept : _type(Type::DOUBLE) { _field.d = v; }
    explicit Value(bool v) noexcept : _type(Type::BOOLEAN) { _field.b = v; }
    explicit Value(const char* v);
    explicit Value(const std::string& v);
    explicit Value(std::string&& v);
    explicit Value(const ValueVector& v);
    explicit Value(ValueVector&& v);
    explicit Value(const ValueMap& v);
    explicit Value(ValueMap&& v);
    explicit Value(const ValueMapIntKey& v);
    explicit Value(ValueMapIntKey&& v);

    Value(const Value& other);
    Value(Value&& other) noexcept : _type(other._type), _field(other._field) {
        other._type = Type::NONE;
        other._field.i = 0;
    }
    ~Value() { reset(); }

    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;

    // Assignment from the held kinds, as the engine allows.
    Value& operator=(unsigned char v) { return *this = Value(v); }
    Value& operator=(int v) { return *this = Value(v); }
    Value& operator=(float v) { return *this = Value(v); }
    Value& operator=(double v) { return *this = Value(v); }
    Value& operator=(bool v) { return *this = Value(v); }
    Value& operator=(const char* v) { return *this = Value(v); }
    Value& operator=(const std::string& v) { return *this = Value(v); }
    Value& operator=(std::string&& v) { return *this = Value(std::move(v)); }
    Value& operator=(const ValueVector& v) { return *this = Value(v); }
    Value& operator=(ValueVector&& v) { return *this = Value(std::move(v)); }
    Value& operator=(const ValueMap& v) { return *this = Value(v); }
    Value& operator=(ValueMap&& v) { return *this = Value(std::move(v)); }
    Value& operator=(const ValueMapIntKey& v) { return *this = Value(v); }
    Value& operator=(ValueMapIntKey&& v) { return *this = Value(std::move(v)); }

    // Deep equality: kinds must match; floating values compare with ==.
    bool operator==(const Value& other) const;
    bool operator!=(const Value& other) const { return !(*this == other); }

    Type getType() const { return _type; }
    bool isNull() const { return _type == Type::NONE; }

    unsigned char asByte() const;
    int asInt() const;
    unsigned int asUnsignedInt() const { return static_cast<unsigned int>(asInt()); }
    int64_t asInt64() const;
    float asFloat() const;
    double asDouble() const;
    bool asBool() const;
    std::string asString() const;

    // On another kind the const forms give an empty container; the mutable forms give a
    // scratch empty container whose changes are lost, and leave this value as it is.
    const ValueVector& asValueVector() const;
    ValueVector& asValueVector();
    const ValueMap& asValueMap() const;
    ValueMap& asValueMap();
    const ValueMapIntKey& asIntKeyMap() const;
    ValueMapIntKey& asIntKeyMap();

    // A short readable form, for logs.
    std::string getDescription() const;

    void clear() { reset(); }

private:
    void reset() noexcept;

    Type _type;
    union Field {
        unsigned char byte;
        int i;
        float f;
        double d;
        bool b;
        std::string* s;
        ValueVector* vec;
        ValueMap* map;
        ValueMapIntKey* intMap;
    } _field;
};

// The containers are the standard ones with reads that never throw and never insert.
class ValueVector : public std::vector<Value> {
public:
    using std::vector<Value>::vector;
    ValueVector() = default;

    // Out of range gives NONE.
    const Value& at(size_t index) const noexcept { return index < size() ? data()[index] : Value::Null; }
};

class ValueMapIntKey : public std::unordered_map<int, Value> {
public:
    using base = std::unordered_map<int, Value>;
    using base::base;
    ValueMapIntKey() = default;

    using base::operator[];
    const Value& operator[](int key) const noexcept;
    const Value& at(int key) const noexcept;
};

} // namespace engine

// The map needs the whole value; either header may be included first.
#include "engine/ValueMap.h"
