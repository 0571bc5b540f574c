#pragma once
// The engine's variant value and its three containers. The conversions are fixed once for
// the whole system; nothing here throws, and reading a missing key or index gives NONE
// without inserting anything.

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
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

    Value() noexcept = default;
    explicit Value(unsigned char v) noexcept : _kind(Type::BYTE) { store(v); }
    explicit Value(int v) noexcept : _kind(Type::INTEGER) { store(v); }
    explicit Value(float v) noexcept : _kind(Type::FLOAT) { store(v); }
    explicit Value(double v) noexcept : _kind(Type::DOUBLE) { store(v); }
    explicit Value(bool v) noexcept : _kind(Type::BOOLEAN) { store(v); }
    explicit Value(const char* v) { setString(v ? std::string_view(v) : std::string_view()); }
    explicit Value(const std::string& v) { setString(v); }
    explicit Value(std::string&& v) { setString(v); }
    explicit Value(std::string_view v) { setString(v); }
    explicit Value(const ValueVector& v);
    explicit Value(ValueVector&& v);
    explicit Value(const ValueMap& v);
    explicit Value(ValueMap&& v);
    explicit Value(const ValueMapIntKey& v);
    explicit Value(ValueMapIntKey&& v);

    // A MAP whose map has room for count entries in its own allocation, as reserve(count) leaves
    // a new map.
    static Value reservedMap(size_t count);

    Value(const Value& other);
    Value(Value&& other) noexcept : _length(other._length), _kind(other._kind) {
        std::memcpy(_data, other._data, sizeof _data);
        other._kind = Type::NONE;
    }
    ~Value() { reset(); }

    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept {
        if (this != &other) {
            reset();
            std::memcpy(_data, other._data, sizeof _data);
            _length = other._length;
            _kind = other._kind;
            other._kind = Type::NONE;
        }
        return *this;
    }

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

    Type getType() const { return _kind; }
    bool isNull() const { return _kind == Type::NONE; }

    unsigned char asByte() const;
    int asInt() const;
    unsigned int asUnsignedInt() const { return static_cast<unsigned int>(asInt()); }
    int64_t asInt64() const;
    float asFloat() const;
    double asDouble() const;
    bool asBool() const;
    std::string asString() const;
    // A STRING's bytes without a copy, valid while the value holds them; empty for other kinds.
    std::string_view asStringView() const noexcept {
        if (_kind != Type::STRING) return {};
        if (_length != kLongString) return std::string_view(_data, _length);
        const LongString* s = load<LongString*>();
        return std::string_view(s->text(), s->length);
    }

    // On another kind the const forms give an empty container; the mutable forms give a
    // scratch empty container whose changes are lost, and leave this value as it is.
    const ValueVector& asValueVector() const {
        if (_kind == Type::VECTOR) return *load<const ValueVector*>();
        return emptyVector();
    }
    ValueVector& asValueVector();
    const ValueMap& asValueMap() const {
        if (_kind == Type::MAP) return *load<const ValueMap*>();
        return emptyMap();
    }
    ValueMap& asValueMap();
    const ValueMapIntKey& asIntKeyMap() const;
    ValueMapIntKey& asIntKeyMap();

    // A short readable form, for logs.
    std::string getDescription() const;

    void clear() { reset(); }

private:
    // A string this short is held inside the value; a longer one in one allocation of its own.
    static constexpr size_t kShortString = 14;
    static constexpr uint8_t kLongString = 0xff;
    // A MAP made with its first entries in the same allocation, freed by ValueMap::destroy.
    static constexpr uint8_t kMapWithEntries = 1;
    // A long string's bytes follow its length, with a NUL after them for the C conversions.
    struct LongString {
        size_t length;
        const char* text() const { return reinterpret_cast<const char*>(this + 1); }
        char* text() { return reinterpret_cast<char*>(this + 1); }
        static LongString* make(std::string_view from);
    };
    static const ValueVector& emptyVector() noexcept;
    static const ValueMap& emptyMap() noexcept;

    // T may be a pointer to a struct: its size is the one meant. NOLINTBEGIN(bugprone-sizeof-expression)
    template <class T> T load() const noexcept {
        T v;
        std::memcpy(&v, _data, sizeof v);
        return v;
    }
    template <class T> void store(T v) noexcept { std::memcpy(_data, &v, sizeof v); }
    // NOLINTEND(bugprone-sizeof-expression)
    void setString(std::string_view text);
    template <class Convert> auto convertString(Convert convert) const;
    // Only a long string and the containers hold memory of their own.
    void reset() noexcept {
        if (_kind >= Type::VECTOR || (_kind == Type::STRING && _length == kLongString)) release();
        _kind = Type::NONE;
    }
    void release() noexcept;

    // A number or a pointer in the first bytes, or the bytes of a short string.
    alignas(8) char _data[kShortString] = {};
    uint8_t _length = 0; // of a short string, kLongString when it is held apart; kMapWithEntries
    Type _kind : 8 = Type::NONE;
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
