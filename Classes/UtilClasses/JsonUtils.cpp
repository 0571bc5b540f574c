#include "JsonUtils.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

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
        // to_chars in general form with a precision is "%g" without the locale.
        char buffer[32];
        auto result = std::to_chars(buffer, buffer + sizeof buffer, d, std::chars_format::general, 6);
        return RawValue(buffer, static_cast<size_t>(result.ptr - buffer), rapidjson::kNumberType);
    }
};

std::string textUpToNul(const Json& json) {
    const char* text = json.GetString();
    size_t length = json.GetStringLength();
    if (const void* nul = std::memchr(text, '\0', length)) length = static_cast<const char*>(nul) - text;
    return std::string(text, length);
}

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
    case rapidjson::kObjectType: {
        ValueMap map;
        map.reserve(json.MemberCount());
        return engine::Value(std::move(map));
    }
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
            auto [it, inserted] = frame.map->try_emplace(textUpToNul(member.name));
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

// Iterative, so that deep nesting cannot overflow the stack; the result is that of the
// flagless parse.
bool JsonUtils::_parse(rapidjson::Document& document, const std::string& text) {
    document.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    return !document.HasParseError();
}

ValueMap JsonUtils::getMapFromFilePath(const std::string& path) { return getMapFromJsonString(_readDecodedFile(path)); }

ValueVector JsonUtils::getVectorFromFilePath(const std::string& path) {
    return getVectorFromJsonString(_readDecodedFile(path));
}

ValueMap JsonUtils::getMapFromJsonString(const std::string& json) {
    ValueMap map;
    rapidjson::Document document;
    if (_parse(document, json)) getMapFromDocument(&document, &map);
    return map;
}

ValueVector JsonUtils::getVectorFromJsonString(const std::string& json) {
    ValueVector vector;
    rapidjson::Document document;
    if (_parse(document, json)) getVectorFromDocument(&document, &vector);
    return vector;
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

std::string JsonUtils::getJsonStringFromMap(const ValueMap* map) {
    rapidjson::Document document;
    Json object(rapidjson::kObjectType);
    convertMapToJson(&document, &object, map);
    return _write(object);
}

std::string JsonUtils::getJsonStringFromVector(const ValueVector* vector) {
    rapidjson::Document document;
    Json array(rapidjson::kArrayType);
    convertVectorToJson(&document, &array, vector);
    return _write(array);
}

// ---- Differences ----

ValueMap JsonUtils::getDiffFromFile(const std::string& path1, const std::string& path2) {
    return ValueUtils::getDiff(getMapFromFilePath(path1), getMapFromFilePath(path2));
}

ValueMap JsonUtils::getDiffFromString(const std::string& json1, const std::string& json2) {
    return ValueUtils::getDiff(getMapFromJsonString(json1), getMapFromJsonString(json2));
}

ValueMap JsonUtils::getDiffFromDocument(const rapidjson::Document& document1, const rapidjson::Document& document2) {
    ValueMap map1;
    ValueMap map2;
    getMapFromDocument(&document1, &map1);
    getMapFromDocument(&document2, &map2);
    return ValueUtils::getDiff(map1, map2);
}
