#include "JsonUtils.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "CommonUtility.h"
#include "Print.h"
#include "ValueUtils.h"
#include "engine/FileUtils.h"

using engine::ValueMap;
using engine::ValueVector;
using Json = rapidjson::Value;

namespace {

// RapidJSON's compact writer, except that doubles come out as "%g" prints them (six
// significant digits), and NaN and infinity, which JSON cannot carry, as null.
class CompactWriter : public rapidjson::Writer<rapidjson::StringBuffer> {
public:
    using Writer::Writer;

    bool Double(double d) {
        if (!std::isfinite(d)) return Null();
        // A whole number of up to six digits is what "%g" prints it as.
        if (std::fabs(d) < 1e6 && d == std::trunc(d)) {
            if (d == 0 && std::signbit(d)) return RawValue("-0", 2, rapidjson::kNumberType);
            return Int(static_cast<int>(d));
        }
        // to_chars in general form with a precision is "%g" without the locale.
        char buffer[32];
        auto result = std::to_chars(buffer, buffer + sizeof buffer, d, std::chars_format::general, 6);
        return RawValue(buffer, static_cast<size_t>(result.ptr - buffer), rapidjson::kNumberType);
    }
};

// A text up to its first NUL. Most names and texts are short, and a NUL in them rare.
std::string_view upToNul(const char* text, size_t length) {
    if (length > 64) {
        if (const void* nul = std::memchr(text, '\0', length))
            length = static_cast<size_t>(static_cast<const char*>(nul) - text);
        return std::string_view(text, length);
    }
    for (size_t n = 0; n < length; ++n) {
        if (text[n] == '\0') return std::string_view(text, n);
    }
    return std::string_view(text, length);
}

std::string_view textUpToNul(const Json& json) { return upToNul(json.GetString(), json.GetStringLength()); }

// A scalar converted; a container as an empty one of its kind, with room for its children.
engine::Value convertShallow(const Json& json) {
    switch (json.GetType()) {
    case rapidjson::kNullType: return engine::Value();
    case rapidjson::kFalseType: return engine::Value(false);
    case rapidjson::kTrueType: return engine::Value(true);
    case rapidjson::kNumberType: return engine::Value(json.GetDouble());
    case rapidjson::kStringType: return engine::Value(textUpToNul(json));
    case rapidjson::kArrayType: {
        ValueVector vector;
        vector.reserve(json.Size());
        return engine::Value(std::move(vector));
    }
    case rapidjson::kObjectType: return engine::Value::reservedMap(json.MemberCount());
    }
    return engine::Value();
}

enum class Fill { Done, TooDeep, OutOfRange };

// RapidJSON refuses 1e309 but reads 1.8e308 as infinity; both are beyond the double range, and
// an infinity could not even be written back, so both make the text unreadable (where read at
// all: not under a repeated member name).
bool outOfRange(const Json& json) { return json.IsNumber() && !std::isfinite(json.GetDouble()); }

// Fills the target with the converted children of a JSON object (into map) or array (into
// vector). The walk keeps its own stack, so nesting costs heap rather than call stack. Stops
// when the text nests deeper than JsonUtils::kMaxDepth or holds a number beyond the double range.
Fill fillContainer(const Json& json, ValueMap* map, ValueVector* vector) {
    struct Frame {
        const Json* json;
        rapidjson::SizeType next; // the next member or element to convert
        ValueMap* map;            // the target of an object
        ValueVector* vector;      // the target of an array
    };
    std::vector<Frame> stack;
    stack.push_back({&json, 0, map, vector});
    while (!stack.empty()) {
        Frame& frame = stack.back();
        const Json* child;
        engine::Value* slot;
        if (frame.map) {
            if (frame.next == frame.json->MemberCount()) {
                stack.pop_back();
                continue;
            }
            const auto& member = *(frame.json->MemberBegin() + frame.next++);
            auto [it, inserted] = frame.map->try_emplace(std::string(textUpToNul(member.name)));
            if (!inserted) continue; // the first of repeated names wins; the others are not read
            if (outOfRange(member.value)) return Fill::OutOfRange;
            child = &member.value;
            slot = &it->second;
            *slot = convertShallow(*child);
        } else {
            if (frame.next == frame.json->Size()) {
                stack.pop_back();
                continue;
            }
            child = &(*frame.json)[frame.next++];
            if (outOfRange(*child)) return Fill::OutOfRange;
            frame.vector->push_back(convertShallow(*child));
            slot = &frame.vector->back();
        }
        // The slot stays put while its children are filled: only the top frame's container grows.
        if (child->IsObject() || child->IsArray()) {
            if (stack.size() >= JsonUtils::kMaxDepth) return Fill::TooDeep;
            if (child->IsObject()) {
                stack.push_back({child, 0, &slot->asValueMap(), nullptr});
            } else {
                stack.push_back({child, 0, nullptr, &slot->asValueVector()});
            }
        }
    }
    return Fill::Done;
}

void reportFailure(const char* function, Fill failure) {
    if (failure == Fill::TooDeep) {
        Print::error("%s / JSON の入れ子が深すぎます。上限: %u", function, JsonUtils::kMaxDepth);
    } else {
        Print::error("%s / JSON の数値が double の範囲を超えています", function);
    }
}

// Most numbers have few digits and no exponent: their digits as an integer are exact in a double,
// and so is a power of ten up to 1e22, so one division rounds them to the nearest double.
bool readShortNumber(const char* text, size_t length, double& number) {
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                         1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const char* p = text + (*text == '-');
    const char* last = text + length;
    uint64_t digits = 0;
    int count = 0;
    int fraction = -1;
    for (; p < last; ++p) {
        if (*p == '.') {
            fraction = 0;
        } else if (*p >= '0' && *p <= '9') {
            digits = digits * 10 + static_cast<unsigned>(*p - '0');
            ++count;
            if (fraction >= 0) ++fraction;
        } else {
            return false; // an exponent
        }
    }
    if (count > 15 || fraction > 22) return false;
    number = fraction > 0 ? static_cast<double>(digits) / kPowers[fraction] : static_cast<double>(digits);
    if (*text == '-') number = -number;
    return true;
}

// A number's text (JSON's grammar, checked by the reader) to its nearest double. False when it
// lies beyond the double range; one too small for the range reads as zero.
bool readNumber(const char* text, size_t length, double& number) {
    if (readShortNumber(text, length, number)) return true;
    auto [end, error] = std::from_chars(text, text + length, number);
    if (error == std::errc()) return true;
    // Too large or too small: the decimal exponent of the first significant digit tells which.
    const char* p = text + (*text == '-');
    const char* last = text + length;
    long magnitude = 0;
    bool significant = false;
    for (bool fraction = false; p < last && *p != 'e' && *p != 'E'; ++p) {
        if (*p == '.') {
            fraction = true;
        } else if (!significant && *p == '0') {
            if (fraction) --magnitude;
        } else if (!significant) {
            significant = true;
            if (!fraction) ++magnitude;
        } else if (!fraction) {
            ++magnitude;
        }
    }
    long exponent = 0;
    if (p < last) {
        // An exponent beyond a long still tells which way the number lies.
        const char* digits = p + 1 + (p[1] == '+');
        if (std::from_chars(digits, last, exponent).ec == std::errc::result_out_of_range)
            exponent = *digits == '-' ? std::numeric_limits<long>::min() / 2 : std::numeric_limits<long>::max() / 2;
    }
    number = *text == '-' ? -0.0 : 0.0;
    return magnitude + exponent <= 0;
}

// Parser events straight into values: each container's children wait on a stack until it
// closes, then go into it in one piece, in the order and with the room the conversion of a
// parsed document gives them. What that conversion would refuse (a number beyond the double
// range, nesting beyond kMaxDepth) marks the value as faulty rather than stopping the parse,
// since under a repeated member name it is never read; the fault reaches the root only through
// values that are kept.
class TreeBuilder : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, TreeBuilder> {
public:
    bool Null() { return add(engine::Value()); }
    bool Bool(bool b) { return add(engine::Value(b)); }
    bool RawNumber(const char* text, rapidjson::SizeType length, bool) {
        if (_skipping) return true;
        double number;
        if (!readNumber(text, length, number)) return addFaulty(Fill::OutOfRange);
        return add(engine::Value(number));
    }
    bool String(const char* text, rapidjson::SizeType length, bool) {
        if (_skipping) return true;
        return add(engine::Value(upToNul(text, length)));
    }
    bool Key(const char* text, rapidjson::SizeType length, bool) {
        if (!_skipping) _keys.push_back(upToNul(text, length));
        return true;
    }
    bool StartObject() { return open(true); }
    bool StartArray() { return open(false); }
    bool EndObject(rapidjson::SizeType) { return close(); }
    bool EndArray(rapidjson::SizeType) { return close(); }

    // After a whole parse: the root, and the first fault of what it keeps.
    Fill result(engine::Value& root) {
        root = std::move(_values.front());
        return _faults.empty() ? Fill::Done : _faults.front().fault;
    }

private:
    struct Frame {
        bool object;
        size_t firstValue;
        size_t firstKey;
    };
    struct Fault {
        size_t index; // in _values
        Fill fault;
    };

    bool add(engine::Value&& value) {
        if (!_skipping) _values.push_back(std::move(value));
        return true;
    }
    bool addFaulty(Fill fault) {
        _faults.push_back({_values.size(), fault});
        return add(engine::Value());
    }

    bool open(bool object) {
        if (_skipping) {
            ++_skipping;
        } else if (_frames.size() >= JsonUtils::kMaxDepth) {
            _skipping = 1;
        } else {
            _frames.push_back({object, _values.size(), _keys.size()});
        }
        return true;
    }

    bool close() {
        if (_skipping) {
            if (--_skipping == 0) addFaulty(Fill::TooDeep);
            return true;
        }
        const Frame frame = _frames.back();
        _frames.pop_back();
        const size_t count = _values.size() - frame.firstValue;
        auto value = _values.begin() + static_cast<std::ptrdiff_t>(frame.firstValue);
        // The faults inside this container, of which only the first kept one goes on.
        auto faults = std::lower_bound(_faults.begin(), _faults.end(), frame.firstValue,
                                       [](const Fault& f, size_t index) { return f.index < index; });
        std::optional<Fill> fault;
        engine::Value container;
        if (frame.object) {
            container = engine::Value::reservedMap(count);
            if (_keptCapacity < count) {
                _keptCapacity = std::max(count, 2 * _keptCapacity);
                _kept = std::make_unique<bool[]>(_keptCapacity);
            }
            container.asValueMap().emplaceReserved(_keys.data() + frame.firstKey, _values.data() + frame.firstValue,
                                                   count, _kept.get());
            for (; faults != _faults.end(); ++faults) {
                if (_kept[faults->index - frame.firstValue]) {
                    fault = faults->fault;
                    break;
                }
            }
            _keys.resize(frame.firstKey);
        } else {
            ValueVector vector;
            vector.reserve(count);
            vector.insert(vector.end(), std::make_move_iterator(value), std::make_move_iterator(_values.end()));
            if (faults != _faults.end()) fault = faults->fault;
            container = engine::Value(std::move(vector));
        }
        _faults.erase(std::lower_bound(_faults.begin(), _faults.end(), frame.firstValue,
                                       [](const Fault& f, size_t index) { return f.index < index; }),
                      _faults.end());
        _values.resize(frame.firstValue);
        if (fault) _faults.push_back({_values.size(), *fault});
        _values.push_back(std::move(container));
        return true;
    }

    std::vector<Frame> _frames;
    std::vector<engine::Value> _values;
    std::vector<std::string_view> _keys; // into the text, which is parsed in place
    std::vector<Fault> _faults;
    std::unique_ptr<bool[]> _kept; // which members of the object closing are kept
    size_t _keptCapacity = 0;
    size_t _skipping = 0; // the depth inside a container nested too deep to be read
};

// Parses text, in place, into root, which must come out as an object (wantObject) or an array.
// Iterative, so that deep nesting cannot overflow the stack. The text reads as a document's parse
// of its bytes reads it: the bytes of a byte order mark skipped, the text ending at its first NUL.
// False, root untouched, when the text does not parse or has the other kind of root; a fault of
// the conversion is logged for function.
bool parseInto(std::string& text, bool wantObject, engine::Value& root, const char* function) {
    size_t start = 0;
    for (unsigned char mark : {0xEF, 0xBB, 0xBF}) {
        if (start < text.size() && static_cast<unsigned char>(text[start]) == mark) ++start;
    }
    rapidjson::InsituStringStream stream(text.data() + start);
    rapidjson::Reader reader;
    TreeBuilder builder;
    constexpr unsigned kFlags =
        rapidjson::kParseInsituFlag | rapidjson::kParseIterativeFlag | rapidjson::kParseNumbersAsStringsFlag;
    if (reader.Parse<kFlags>(stream, builder).IsError()) return false;
    engine::Value parsed;
    Fill fill = builder.result(parsed);
    // A root of the other kind is refused before anything is read from it.
    if (parsed.getType() != (wantObject ? engine::Value::Type::MAP : engine::Value::Type::VECTOR)) return false;
    if (fill != Fill::Done) {
        reportFailure(function, fill);
        return false;
    }
    root = std::move(parsed);
    return true;
}

} // namespace

// ---- Reading ----

std::string JsonUtils::_readDecodedFile(const std::string& path) {
    std::vector<uint8_t> data = engine::FileUtils::getInstance()->getDataFromFile(path);
    unsigned char* buffer = nullptr;
    unsigned size = 0;
    if (!CommonUtility::decode(data.data(), static_cast<unsigned>(data.size()), &buffer, &size)) {
        Print::error("%s / 復号に失敗しました %s", __PRETTY_FUNCTION__, path.c_str());
    }
    std::string text;
    if (buffer) text.assign(reinterpret_cast<const char*>(buffer), size);
    std::free(buffer);
    return text;
}

ValueMap JsonUtils::getMapFromFilePath(const std::string& path) { return getMapFromJsonString(_readDecodedFile(path)); }

ValueVector JsonUtils::getVectorFromFilePath(const std::string& path) {
    return getVectorFromJsonString(_readDecodedFile(path));
}

ValueMap JsonUtils::getMapFromJsonString(std::string json) {
    engine::Value root;
    if (!parseInto(json, true, root, __PRETTY_FUNCTION__)) return ValueMap();
    return std::move(root.asValueMap());
}

ValueVector JsonUtils::getVectorFromJsonString(std::string json) {
    engine::Value root;
    if (!parseInto(json, false, root, __PRETTY_FUNCTION__)) return ValueVector();
    return std::move(root.asValueVector());
}

void JsonUtils::getMapFromDocument(const rapidjson::Document* document, ValueMap* map) {
    if (!map) return;
    map->clear();
    if (document && !document->HasParseError()) convertJsonToMap(document, map);
}

void JsonUtils::getVectorFromDocument(const rapidjson::Document* document, ValueVector* vector) {
    if (!vector) return;
    vector->clear();
    if (document && !document->HasParseError()) convertJsonToVector(document, vector);
}

void JsonUtils::convertJsonToMap(const Json* json, ValueMap* map) {
    if (!map) return;
    map->clear();
    if (!json || !json->IsObject()) return;
    map->reserve(json->MemberCount());
    if (Fill fill = fillContainer(*json, map, nullptr); fill != Fill::Done) {
        map->clear();
        reportFailure(__PRETTY_FUNCTION__, fill);
    }
}

void JsonUtils::convertJsonToVector(const Json* json, ValueVector* vector) {
    if (!vector) return;
    vector->clear();
    if (!json || !json->IsArray()) return;
    vector->reserve(json->Size());
    if (Fill fill = fillContainer(*json, nullptr, vector); fill != Fill::Done) {
        vector->clear();
        reportFailure(__PRETTY_FUNCTION__, fill);
    }
}

engine::Value JsonUtils::getJsonObject(const Json* json) {
    if (!json) return engine::Value();
    if (outOfRange(*json)) {
        reportFailure(__PRETTY_FUNCTION__, Fill::OutOfRange);
        return engine::Value();
    }
    engine::Value value = convertShallow(*json);
    Fill fill = Fill::Done;
    if (json->IsObject()) fill = fillContainer(*json, &value.asValueMap(), nullptr);
    if (json->IsArray()) fill = fillContainer(*json, nullptr, &value.asValueVector());
    if (fill != Fill::Done) {
        value = convertShallow(*json);
        reportFailure(__PRETTY_FUNCTION__, fill);
    }
    return value;
}

// ---- Writing ----

void JsonUtils::getObjJson(rapidjson::Document* document, Json* json, const engine::Value* value) {
    if (!document || !json || !value) return;
    switch (value->getType()) {
    case engine::Value::Type::INTEGER: json->SetInt(value->asInt()); break;
    case engine::Value::Type::FLOAT:
    case engine::Value::Type::DOUBLE: json->SetDouble(value->asDouble()); break;
    case engine::Value::Type::BOOLEAN: json->SetBool(value->asBool()); break;
    case engine::Value::Type::STRING: {
        std::string text = value->asString();
        json->SetString(text.data(), static_cast<rapidjson::SizeType>(text.size()), document->GetAllocator());
        break;
    }
    case engine::Value::Type::VECTOR:
        json->SetArray();
        convertVectorToJson(document, json, &value->asValueVector());
        break;
    case engine::Value::Type::MAP:
        json->SetObject();
        convertMapToJson(document, json, &value->asValueMap());
        break;
    default: break; // NONE, BYTE and INT_KEY_MAP stay null
    }
}

void JsonUtils::convertVectorToJson(rapidjson::Document* document, Json* json, const ValueVector* vector) {
    if (!document || !json || !vector) return;
    auto& allocator = document->GetAllocator();
    // Adding to anything but an array would be undefined in RapidJSON.
    if (!json->IsArray()) json->SetArray();
    json->Reserve(static_cast<rapidjson::SizeType>(json->Size() + vector->size()), allocator);
    for (const engine::Value& element : *vector) {
        Json child;
        getObjJson(document, &child, &element);
        json->PushBack(child, allocator);
    }
}

void JsonUtils::convertMapToJson(rapidjson::Document* document, Json* json, const ValueMap* map) {
    if (!document || !json || !map) return;
    auto& allocator = document->GetAllocator();
    if (!json->IsObject()) json->SetObject();
    for (const auto& [key, element] : *map) {
        Json child;
        getObjJson(document, &child, &element);
        Json name(key.data(), static_cast<rapidjson::SizeType>(key.size()), allocator);
        json->AddMember(name, child, allocator);
    }
}

void JsonUtils::getRapidValueFromMap(rapidjson::Document* document, Json* json, const ValueMap* map) {
    convertMapToJson(document, json, map);
}

void JsonUtils::getRapidValueFromVector(rapidjson::Document* document, Json* json, const ValueVector* vector) {
    convertVectorToJson(document, json, vector);
}

// RapidJSON's own Accept recurses once per level; this walk keeps its stack on the heap, so a
// deep document parsed from outside can be written too.
std::string JsonUtils::_write(const Json& root) {
    rapidjson::StringBuffer buffer;
    CompactWriter writer(buffer);
    struct Frame {
        const Json* json;
        rapidjson::SizeType next;
    };
    std::vector<Frame> stack;
    const Json* current = &root;
    while (current) {
        switch (current->GetType()) {
        case rapidjson::kNullType: writer.Null(); break;
        case rapidjson::kFalseType: writer.Bool(false); break;
        case rapidjson::kTrueType: writer.Bool(true); break;
        case rapidjson::kStringType: writer.String(current->GetString(), current->GetStringLength()); break;
        case rapidjson::kNumberType:
            if (current->IsDouble())
                writer.Double(current->GetDouble());
            else if (current->IsInt())
                writer.Int(current->GetInt());
            else if (current->IsUint())
                writer.Uint(current->GetUint());
            else if (current->IsInt64())
                writer.Int64(current->GetInt64());
            else
                writer.Uint64(current->GetUint64());
            break;
        case rapidjson::kObjectType:
            writer.StartObject();
            stack.push_back({current, 0});
            break;
        case rapidjson::kArrayType:
            writer.StartArray();
            stack.push_back({current, 0});
            break;
        }
        current = nullptr;
        while (!current && !stack.empty()) {
            Frame& frame = stack.back();
            if (frame.json->IsObject()) {
                if (frame.next < frame.json->MemberCount()) {
                    const auto& member = *(frame.json->MemberBegin() + frame.next++);
                    writer.Key(member.name.GetString(), member.name.GetStringLength());
                    current = &member.value;
                } else {
                    writer.EndObject(frame.json->MemberCount());
                    stack.pop_back();
                }
            } else if (frame.next < frame.json->Size()) {
                current = &(*frame.json)[frame.next++];
            } else {
                writer.EndArray(frame.json->Size());
                stack.pop_back();
            }
        }
    }
    return std::string(buffer.GetString(), buffer.GetSize());
}

std::string JsonUtils::getStringFromDocument(const rapidjson::Document* document) {
    return document ? _write(*document) : std::string();
}

namespace {

// A value tree written as its document would be (see getObjJson), straight from the tree. It
// recurses, as the values' own copies and comparisons do.
void writeValue(CompactWriter& writer, const engine::Value& value) {
    switch (value.getType()) {
    case engine::Value::Type::INTEGER: writer.Int(value.asInt()); break;
    case engine::Value::Type::FLOAT:
    case engine::Value::Type::DOUBLE: writer.Double(value.asDouble()); break;
    case engine::Value::Type::BOOLEAN: writer.Bool(value.asBool()); break;
    case engine::Value::Type::STRING: {
        std::string_view text = value.asStringView();
        writer.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
        break;
    }
    case engine::Value::Type::VECTOR:
        writer.StartArray();
        for (const engine::Value& element : value.asValueVector()) writeValue(writer, element);
        writer.EndArray();
        break;
    case engine::Value::Type::MAP:
        writer.StartObject();
        for (const auto& [key, element] : value.asValueMap()) {
            writer.Key(key.data(), static_cast<rapidjson::SizeType>(key.size()));
            writeValue(writer, element);
        }
        writer.EndObject();
        break;
    default: writer.Null(); break; // NONE, BYTE and INT_KEY_MAP
    }
}

template <class Container> std::string writeTree(const Container* container) {
    rapidjson::StringBuffer buffer;
    CompactWriter writer(buffer);
    if constexpr (std::is_same_v<Container, ValueMap>) {
        writer.StartObject();
        if (container) {
            for (const auto& [key, element] : *container) {
                writer.Key(key.data(), static_cast<rapidjson::SizeType>(key.size()));
                writeValue(writer, element);
            }
        }
        writer.EndObject();
    } else {
        writer.StartArray();
        if (container) {
            for (const engine::Value& element : *container) writeValue(writer, element);
        }
        writer.EndArray();
    }
    return std::string(buffer.GetString(), buffer.GetSize());
}

} // namespace

std::string JsonUtils::getJsonStringFromMap(const ValueMap* map) { return writeTree(map); }

std::string JsonUtils::getJsonStringFromVector(const ValueVector* vector) { return writeTree(vector); }

// ---- Differences ----

ValueMap JsonUtils::getDiffFromFile(const std::string& path1, const std::string& path2) {
    return ValueUtils::getDiff(getMapFromFilePath(path1), getMapFromFilePath(path2));
}

ValueMap JsonUtils::getDiffFromString(std::string json1, std::string json2) {
    return ValueUtils::getDiff(getMapFromJsonString(std::move(json1)), getMapFromJsonString(std::move(json2)));
}

ValueMap JsonUtils::getDiffFromDocument(const rapidjson::Document& document1, const rapidjson::Document& document2) {
    ValueMap map1;
    ValueMap map2;
    getMapFromDocument(&document1, &map1);
    getMapFromDocument(&document2, &map2);
    return ValueUtils::getDiff(map1, map2);
}
