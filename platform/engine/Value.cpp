#include "engine/Value.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace engine {

const Value Value::Null;

namespace {

int clampToInt(double d) {
    if (std::isnan(d)) return 0;
    if (d >= 2147483647.0) return std::numeric_limits<int>::max();
    if (d <= -2147483648.0) return std::numeric_limits<int>::min();
    return static_cast<int>(d); // truncates toward zero
}

int64_t clampToInt64(double d) {
    if (std::isnan(d)) return 0;
    if (d >= 9223372036854775807.0) return std::numeric_limits<int64_t>::max();
    if (d <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(d);
}

// Integral values print without a fraction ("18"); others in the shortest form that reads
// back to the same number.
template <class F> std::string floatingToString(F value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    char buffer[64];
    if (value == std::trunc(value) && std::fabs(value) < 9.2e18) {
        auto r = std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(value));
        return std::string(buffer, r.ptr);
    }
    auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, r.ptr);
}

template <class C> C& scratch() {
    thread_local C empty;
    empty.clear();
    return empty;
}

const ValueVector& emptyVector() {
    static const ValueVector v;
    return v;
}
const ValueMap& emptyMap() {
    static const ValueMap m;
    return m;
}
const ValueMapIntKey& emptyIntKeyMap() {
    static const ValueMapIntKey m;
    return m;
}

} // namespace

Value::Value(const char* v) : _type(Type::STRING) { _field.s = new std::string(v ? v : ""); }
Value::Value(const std::string& v) : _type(Type::STRING) { _field.s = new std::string(v); }
Value::Value(std::string&& v) : _type(Type::STRING) { _field.s = new std::string(std::move(v)); }
Value::Value(const ValueVector& v) : _type(Type::VECTOR) { _field.vec = new ValueVector(v); }
Value::Value(ValueVector&& v) : _type(Type::VECTOR) { _field.vec = new ValueVector(std::move(v)); }
Value::Value(const ValueMap& v) : _type(Type::MAP) { _field.map = new ValueMap(v); }
Value::Value(ValueMap&& v) : _type(Type::MAP) { _field.map = new ValueMap(std::move(v)); }
Value::Value(const ValueMapIntKey& v) : _type(Type::INT_KEY_MAP) { _field.intMap = new ValueMapIntKey(v); }
Value::Value(ValueMapIntKey&& v) : _type(Type::INT_KEY_MAP) { _field.intMap = new ValueMapIntKey(std::move(v)); }

Value::Value(const Value& other) : _type(other._type) {
    switch (_type) {
    case Type::STRING: _field.s = new std::string(*other._field.s); break;
    case Type::VECTOR: _field.vec = new ValueVector(*other._field.vec); break;
    case Type::MAP: _field.map = new ValueMap(*other._field.map); break;
    case Type::INT_KEY_MAP: _field.intMap = new ValueMapIntKey(*other._field.intMap); break;
    default: _field = other._field; break;
    }
}

Value& Value::operator=(const Value& other) {
    if (this != &other) {
        Value copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Value& Value::operator=(Value&& other) noexcept {
    if (this != &other) {
        reset();
        _type = other._type;
        _field = other._field;
        other._type = Type::NONE;
        other._field.i = 0;
    }
    return *this;
}

void Value::reset() noexcept {
    switch (_type) {
    case Type::STRING: delete _field.s; break;
    case Type::VECTOR: delete _field.vec; break;
    case Type::MAP: delete _field.map; break;
    case Type::INT_KEY_MAP: delete _field.intMap; break;
    default: break;
    }
    _type = Type::NONE;
    _field.i = 0;
}

bool Value::operator==(const Value& other) const {
    if (_type != other._type) return false;
    switch (_type) {
    case Type::NONE: return true;
    case Type::BYTE: return _field.byte == other._field.byte;
    case Type::INTEGER: return _field.i == other._field.i;
    case Type::FLOAT: return _field.f == other._field.f;
    case Type::DOUBLE: return _field.d == other._field.d;
    case Type::BOOLEAN: return _field.b == other._field.b;
    case Type::STRING: return *_field.s == *other._field.s;
    case Type::VECTOR: {
        const ValueVector &a = *_field.vec, &b = *other._field.vec;
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i] != b[i]) return false;
        return true;
    }
    case Type::MAP: {
        const ValueMap &a = *_field.map, &b = *other._field.map;
        if (a.size() != b.size()) return false;
        for (const auto& [key, value] : a) {
            auto it = b.find(key);
            if (it == b.end() || value != it->second) return false;
        }
        return true;
    }
    case Type::INT_KEY_MAP: {
        const ValueMapIntKey &a = *_field.intMap, &b = *other._field.intMap;
        if (a.size() != b.size()) return false;
        for (const auto& [key, value] : a) {
            auto it = b.find(key);
            if (it == b.end() || value != it->second) return false;
        }
        return true;
    }
    }
    return false;
}

unsigned char Value::asByte() const { return static_cast<unsigned char>(asInt()); }

int Value::asInt() const {
    switch (_type) {
    case Type::BYTE: return _field.byte;
    case Type::INTEGER: return _field.i;
    case Type::FLOAT: return clampToInt(_field.f);
    case Type::DOUBLE: return clampToInt(_field.d);
    case Type::BOOLEAN: return _field.b ? 1 : 0;
    case Type::STRING: return std::atoi(_field.s->c_str());
    default: return 0;
    }
}

int64_t Value::asInt64() const {
    switch (_type) {
    case Type::FLOAT: return clampToInt64(_field.f);
    case Type::DOUBLE: return clampToInt64(_field.d);
    case Type::STRING: return std::atoll(_field.s->c_str());
    default: return asInt();
    }
}

float Value::asFloat() const { return static_cast<float>(asDouble()); }

double Value::asDouble() const {
    switch (_type) {
    case Type::BYTE: return _field.byte;
    case Type::INTEGER: return _field.i;
    case Type::FLOAT: return _field.f;
    case Type::DOUBLE: return _field.d;
    case Type::BOOLEAN: return _field.b ? 1.0 : 0.0;
    case Type::STRING: return std::atof(_field.s->c_str());
    default: return 0.0;
    }
}

bool Value::asBool() const {
    switch (_type) {
    case Type::BYTE: return _field.byte != 0;
    case Type::INTEGER: return _field.i != 0;
    case Type::FLOAT: return _field.f != 0.0f;
    case Type::DOUBLE: return _field.d != 0.0;
    case Type::BOOLEAN: return _field.b;
    case Type::STRING: return !(_field.s->empty() || *_field.s == "0" || *_field.s == "false");
    default: return false;
    }
}

std::string Value::asString() const {
    switch (_type) {
    case Type::BYTE: return std::to_string(static_cast<int>(_field.byte));
    case Type::INTEGER: return std::to_string(_field.i);
    case Type::FLOAT: return floatingToString(_field.f);
    case Type::DOUBLE: return floatingToString(_field.d);
    case Type::BOOLEAN: return _field.b ? "true" : "false";
    case Type::STRING: return *_field.s;
    default: return {};
    }
}

const ValueVector& Value::asValueVector() const { return _type == Type::VECTOR ? *_field.vec : emptyVector(); }
ValueVector& Value::asValueVector() { return _type == Type::VECTOR ? *_field.vec : scratch<ValueVector>(); }
const ValueMap& Value::asValueMap() const { return _type == Type::MAP ? *_field.map : emptyMap(); }
ValueMap& Value::asValueMap() { return _type == Type::MAP ? *_field.map : scratch<ValueMap>(); }
const ValueMapIntKey& Value::asIntKeyMap() const {
    return _type == Type::INT_KEY_MAP ? *_field.intMap : emptyIntKeyMap();
}
ValueMapIntKey& Value::asIntKeyMap() { return _type == Type::INT_KEY_MAP ? *_field.intMap : scratch<ValueMapIntKey>(); }

std::string Value::getDescription() const {
    switch (_type) {
    case Type::NONE: return "NONE";
    case Type::STRING: return "\"" + *_field.s + "\"";
    case Type::VECTOR: {
        std::string out = "[";
        for (size_t i = 0; i < _field.vec->size(); ++i) {
            if (i) out += ", ";
            out += (*_field.vec)[i].getDescription();
        }
        return out + "]";
    }
    case Type::MAP: {
        std::string out = "{";
        bool first = true;
        for (const auto& [key, value] : *_field.map) {
            if (!first) out += ", ";
            first = false;
            out += "\"" + key + "\": " + value.getDescription();
        }
        return out + "}";
    }
    case Type::INT_KEY_MAP: {
        std::string out = "{";
        bool first = true;
        for (const auto& [key, value] : *_field.intMap) {
            if (!first) out += ", ";
            first = false;
            out += std::to_string(key) + ": " + value.getDescription();
        }
        return out + "}";
    }
    default: return asString();
    }
}

const Value& ValueMapIntKey::operator[](int key) const noexcept { return at(key); }

const Value& ValueMapIntKey::at(int key) const noexcept {
    auto it = find(key);
    return it == end() ? Value::Null : it->second;
}

} // namespace engine
