#include "engine/Value.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <new>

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

const ValueMapIntKey& emptyIntKeyMap() {
    static const ValueMapIntKey m;
    return m;
}

} // namespace

static_assert(sizeof(Value) == 16);

Value::LongString* Value::LongString::make(std::string_view from) {
    auto* s = new (::operator new(sizeof(LongString) + from.size() + 1)) LongString{from.size()};
    std::memcpy(s->text(), from.data(), from.size());
    s->text()[from.size()] = '\0';
    return s;
}

const ValueVector& Value::emptyVector() noexcept {
    static const ValueVector v;
    return v;
}
const ValueMap& Value::emptyMap() noexcept {
    static const ValueMap m;
    return m;
}

void Value::setString(std::string_view text) {
    _kind = Type::STRING;
    if (text.size() <= kShortString) {
        std::memcpy(_data, text.data(), text.size());
        _length = static_cast<uint8_t>(text.size());
    } else {
        store(LongString::make(text));
        _length = kLongString;
    }
}

Value Value::reservedMap(size_t count) {
    Value value;
    value._kind = Type::MAP;
    value._length = kMapWithEntries;
    value.store(ValueMap::createReserved(count));
    return value;
}

Value::Value(const ValueVector& v) : _kind(Type::VECTOR) { store(new ValueVector(v)); }
Value::Value(ValueVector&& v) : _kind(Type::VECTOR) { store(new ValueVector(std::move(v))); }
Value::Value(const ValueMap& v) : _length(kMapWithEntries), _kind(Type::MAP) { store(ValueMap::createCopy(v)); }
Value::Value(ValueMap&& v) : _kind(Type::MAP) { store(new ValueMap(std::move(v))); }
Value::Value(const ValueMapIntKey& v) : _kind(Type::INT_KEY_MAP) { store(new ValueMapIntKey(v)); }
Value::Value(ValueMapIntKey&& v) : _kind(Type::INT_KEY_MAP) { store(new ValueMapIntKey(std::move(v))); }

Value::Value(const Value& other) : _length(other._length), _kind(other._kind) {
    switch (_kind) {
    case Type::STRING:
        if (_length == kLongString) {
            store(LongString::make(other.asStringView()));
        } else {
            std::memcpy(_data, other._data, _length);
        }
        break;
    case Type::VECTOR: store(new ValueVector(*other.load<ValueVector*>())); break;
    case Type::MAP:
        store(ValueMap::createCopy(*other.load<ValueMap*>()));
        _length = kMapWithEntries;
        break;
    case Type::INT_KEY_MAP: store(new ValueMapIntKey(*other.load<ValueMapIntKey*>())); break;
    default: std::memcpy(_data, other._data, sizeof _data); break;
    }
}

Value& Value::operator=(const Value& other) {
    if (this != &other) {
        Value copy(other);
        *this = std::move(copy);
    }
    return *this;
}

void Value::release() noexcept {
    switch (_kind) {
    case Type::STRING:
        if (_length == kLongString) ::operator delete(load<LongString*>());
        break;
    case Type::VECTOR: delete load<ValueVector*>(); break;
    case Type::MAP:
        if (_length == kMapWithEntries) {
            ValueMap::destroy(load<ValueMap*>());
        } else {
            delete load<ValueMap*>();
        }
        break;
    case Type::INT_KEY_MAP: delete load<ValueMapIntKey*>(); break;
    default: break;
    }
}

bool Value::operator==(const Value& other) const {
    if (_kind != other._kind) return false;
    switch (_kind) {
    case Type::NONE: return true;
    case Type::BYTE: return load<unsigned char>() == other.load<unsigned char>();
    case Type::INTEGER: return load<int>() == other.load<int>();
    case Type::FLOAT: return load<float>() == other.load<float>();
    case Type::DOUBLE: return load<double>() == other.load<double>();
    case Type::BOOLEAN: return load<bool>() == other.load<bool>();
    case Type::STRING: return asStringView() == other.asStringView();
    case Type::VECTOR: {
        const ValueVector &a = asValueVector(), &b = other.asValueVector();
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i] != b[i]) return false;
        return true;
    }
    case Type::MAP: {
        const ValueMap &a = asValueMap(), &b = other.asValueMap();
        if (a.size() != b.size()) return false;
        for (const auto& [key, value] : a) {
            auto it = b.find(key);
            if (it == b.end() || value != it->second) return false;
        }
        return true;
    }
    case Type::INT_KEY_MAP: {
        const ValueMapIntKey &a = asIntKeyMap(), &b = other.asIntKeyMap();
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

// The C conversions of a STRING, on its bytes up to the first NUL.
template <class Convert> auto Value::convertString(Convert convert) const {
    if (_length == kLongString) return convert(load<LongString*>()->text());
    char text[kShortString + 1];
    std::memcpy(text, _data, _length);
    text[_length] = '\0';
    return convert(text);
}

int Value::asInt() const {
    switch (_kind) {
    case Type::BYTE: return load<unsigned char>();
    case Type::INTEGER: return load<int>();
    case Type::FLOAT: return clampToInt(load<float>());
    case Type::DOUBLE: return clampToInt(load<double>());
    case Type::BOOLEAN: return load<bool>() ? 1 : 0;
    case Type::STRING: return convertString([](const char* text) { return std::atoi(text); });
    default: return 0;
    }
}

int64_t Value::asInt64() const {
    switch (_kind) {
    case Type::FLOAT: return clampToInt64(load<float>());
    case Type::DOUBLE: return clampToInt64(load<double>());
    case Type::STRING: return convertString([](const char* text) { return int64_t(std::atoll(text)); });
    default: return asInt();
    }
}

float Value::asFloat() const { return static_cast<float>(asDouble()); }

double Value::asDouble() const {
    switch (_kind) {
    case Type::BYTE: return load<unsigned char>();
    case Type::INTEGER: return load<int>();
    case Type::FLOAT: return load<float>();
    case Type::DOUBLE: return load<double>();
    case Type::BOOLEAN: return load<bool>() ? 1.0 : 0.0;
    case Type::STRING: return convertString([](const char* text) { return std::atof(text); });
    default: return 0.0;
    }
}

bool Value::asBool() const {
    switch (_kind) {
    case Type::BYTE: return load<unsigned char>() != 0;
    case Type::INTEGER: return load<int>() != 0;
    case Type::FLOAT: return load<float>() != 0.0f;
    case Type::DOUBLE: return load<double>() != 0.0;
    case Type::BOOLEAN: return load<bool>();
    case Type::STRING: {
        std::string_view text = asStringView();
        return !(text.empty() || text == "0" || text == "false");
    }
    default: return false;
    }
}

std::string Value::asString() const {
    switch (_kind) {
    case Type::BYTE: return std::to_string(static_cast<int>(load<unsigned char>()));
    case Type::INTEGER: return std::to_string(load<int>());
    case Type::FLOAT: return floatingToString(load<float>());
    case Type::DOUBLE: return floatingToString(load<double>());
    case Type::BOOLEAN: return load<bool>() ? "true" : "false";
    case Type::STRING: return std::string(asStringView());
    default: return {};
    }
}

ValueVector& Value::asValueVector() { return _kind == Type::VECTOR ? *load<ValueVector*>() : scratch<ValueVector>(); }
ValueMap& Value::asValueMap() { return _kind == Type::MAP ? *load<ValueMap*>() : scratch<ValueMap>(); }
const ValueMapIntKey& Value::asIntKeyMap() const {
    return _kind == Type::INT_KEY_MAP ? *load<ValueMapIntKey*>() : emptyIntKeyMap();
}
ValueMapIntKey& Value::asIntKeyMap() {
    return _kind == Type::INT_KEY_MAP ? *load<ValueMapIntKey*>() : scratch<ValueMapIntKey>();
}

std::string Value::getDescription() const {
    switch (_kind) {
    case Type::NONE: return "NONE";
    case Type::STRING: return "\"" + asString() + "\"";
    case Type::VECTOR: {
        const ValueVector& vector = asValueVector();
        std::string out = "[";
        for (size_t i = 0; i < vector.size(); ++i) {
            if (i) out += ", ";
            out += vector[i].getDescription();
        }
        return out + "]";
    }
    case Type::MAP: {
        std::string out = "{";
        bool first = true;
        for (const auto& [key, value] : asValueMap()) {
            if (!first) out += ", ";
            first = false;
            out += "\"" + key + "\": " + value.getDescription();
        }
        return out + "}";
    }
    case Type::INT_KEY_MAP: {
        std::string out = "{";
        bool first = true;
        for (const auto& [key, value] : asIntKeyMap()) {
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
