#include "ValueUtils.h"

#include <cstdio>

#include "Print.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueMapIntKey;
using engine::ValueVector;

namespace {

const char* const KEY_ADDITIONS = "ADDITIONS";
const char* const KEY_DELETIONS = "DELETIONS";

template <class Map> bool isEqualMap(const Map& map1, const Map& map2) {
    if (map1.size() != map2.size()) return false;
    for (const auto& [key, value] : map1) {
        auto it = map2.find(key);
        if (it == map2.end() || !ValueUtils::isEqual(value, it->second)) return false;
    }
    return true;
}

// The map difference for both key kinds: removed and changed entries go to the older side,
// added and changed entries to the newer side.
template <class Map> ValueMap keyedDiff(const Map& map1, const Map& map2) {
    Map additions;
    Map deletions;
    for (const auto& [key, older] : map1) {
        ValueMap diff = ValueUtils::getDiff(older, map2.at(key));
        Value& added = diff[KEY_ADDITIONS];
        Value& deleted = diff[KEY_DELETIONS];
        if (!added.isNull()) additions.emplace(key, std::move(added));
        if (!deleted.isNull()) deletions.emplace(key, std::move(deleted));
    }
    for (const auto& [key, newer] : map2) {
        if (map1.find(key) == map1.end()) additions.emplace(key, newer);
    }
    ValueMap result;
    result.emplace(KEY_ADDITIONS, Value(std::move(additions)));
    result.emplace(KEY_DELETIONS, Value(std::move(deletions)));
    return result;
}

void appendIndent(std::string& out, unsigned count) { out.append(4 * static_cast<size_t>(count), ' '); }

void appendFormatted(std::string& out, const char* format, double number) {
    // %f of the largest double is 317 characters.
    char buffer[400];
    int n = std::snprintf(buffer, sizeof buffer, format, number);
    if (n > 0) out.append(buffer, static_cast<size_t>(n) < sizeof buffer ? static_cast<size_t>(n) : sizeof buffer - 1);
}

} // namespace

bool ValueUtils::isEqual(const Value& value1, const Value& value2) {
    if (value1.getType() != value2.getType()) return false;
    switch (value1.getType()) {
    // The engine compares scalars exactly as wanted here: bytes, integers, booleans and strings
    // exactly, floating values with ==.
    case Value::Type::NONE:
    case Value::Type::BYTE:
    case Value::Type::INTEGER:
    case Value::Type::FLOAT:
    case Value::Type::DOUBLE:
    case Value::Type::BOOLEAN:
    case Value::Type::STRING: return value1 == value2;
    case Value::Type::VECTOR: {
        const ValueVector& vector1 = value1.asValueVector();
        const ValueVector& vector2 = value2.asValueVector();
        if (vector1.size() != vector2.size()) return false;
        for (size_t i = 0; i < vector1.size(); ++i) {
            if (!isEqual(vector1[i], vector2[i])) return false;
        }
        return true;
    }
    case Value::Type::MAP: return isEqualMap(value1.asValueMap(), value2.asValueMap());
    case Value::Type::INT_KEY_MAP: return isEqualMap(value1.asIntKeyMap(), value2.asIntKeyMap());
    }
    Print::error("%s / 引数 value1 の getType() の値が不正です。: %d", __PRETTY_FUNCTION__,
                 static_cast<int>(value1.getType()));
    return false;
}

bool ValueUtils::isContainsValue(const ValueVector& vector, const Value& value) {
    for (const Value& element : vector) {
        if (isEqual(element, value)) return true;
    }
    return false;
}

bool ValueUtils::isExistsKey(const ValueMap& map, const std::string& key, bool isShowError) {
    if (map.find(key) != map.end()) return true;
    if (isShowError) Print::error("%s / Key: %s が見つからなかった", __PRETTY_FUNCTION__, key.c_str());
    return false;
}

bool ValueUtils::isExistsKey(const ValueMapIntKey& map, int key, bool isShowError) {
    if (map.find(key) != map.end()) return true;
    if (isShowError) Print::error("%s / Key: %d が見つからなかった", __PRETTY_FUNCTION__, key);
    return false;
}

bool ValueUtils::checkType(const Value& value, Value::Type type) { return value.getType() == type; }

std::string ValueUtils::translateType(Value::Type type) {
    switch (type) {
    case Value::Type::NONE: return "NONE";
    case Value::Type::BYTE: return "BYTE";
    case Value::Type::INTEGER: return "INTEGER";
    case Value::Type::FLOAT: return "FLOAT";
    case Value::Type::DOUBLE: return "DOUBLE";
    case Value::Type::BOOLEAN: return "BOOLEAN";
    case Value::Type::STRING: return "STRING";
    case Value::Type::VECTOR: return "VECTOR";
    case Value::Type::MAP: return "MAP";
    case Value::Type::INT_KEY_MAP: return "INT_KEY_MAP";
    }
    Print::error("%s / 型が不正。: %d", __PRETTY_FUNCTION__, static_cast<int>(type));
    return "";
}

ValueMap ValueUtils::getDiff(const Value& value1, const Value& value2) {
    ValueMap result;
    result.emplace(KEY_ADDITIONS, Value());
    result.emplace(KEY_DELETIONS, Value());
    if (isEqual(value1, value2)) return result;
    Value::Type type = value1.getType();
    if (type == value2.getType()) {
        if (type == Value::Type::MAP) return getMapDiff(value1.asValueMap(), value2.asValueMap());
        if (type == Value::Type::VECTOR) return getVectorDiff(value1.asValueVector(), value2.asValueVector());
        if (type == Value::Type::INT_KEY_MAP) return getIntKeyMapDiff(value1.asIntKeyMap(), value2.asIntKeyMap());
    }
    if (!value1.isNull()) result[KEY_DELETIONS] = value1;
    if (!value2.isNull()) result[KEY_ADDITIONS] = value2;
    return result;
}

ValueMap ValueUtils::getDiff(const ValueMap& map1, const ValueMap& map2) { return getDiff(Value(map1), Value(map2)); }

ValueMap ValueUtils::getMapDiff(const ValueMap& map1, const ValueMap& map2) { return keyedDiff(map1, map2); }

ValueMap ValueUtils::getIntKeyMapDiff(const ValueMapIntKey& map1, const ValueMapIntKey& map2) {
    return keyedDiff(map1, map2);
}

ValueMap ValueUtils::getVectorDiff(const ValueVector& vector1, const ValueVector& vector2) {
    ValueVector additions;
    ValueVector deletions;
    for (const Value& element : vector1) {
        if (!isContainsValue(vector2, element)) deletions.push_back(element);
    }
    for (const Value& element : vector2) {
        if (!isContainsValue(vector1, element)) additions.push_back(element);
    }
    ValueMap result;
    result.emplace(KEY_ADDITIONS, Value(std::move(additions)));
    result.emplace(KEY_DELETIONS, Value(std::move(deletions)));
    return result;
}

std::string ValueUtils::getDumpString(const Value& value, unsigned level) {
    std::string out;
    _appendDump(out, value, level);
    return out;
}

// One output string for the whole walk, so a deep value is not copied once per level.
void ValueUtils::_appendDump(std::string& out, const Value& value, unsigned level) {
    unsigned closingIndent = level > 1 ? level - 1 : 0;
    switch (value.getType()) {
    case Value::Type::NONE: out += "NONE,\n"; return;
    case Value::Type::BYTE:
        out += "BYTE(";
        out += static_cast<char>(value.asByte());
        out += "),\n";
        return;
    case Value::Type::INTEGER: out += "INTEGER(" + std::to_string(value.asInt()) + "),\n"; return;
    case Value::Type::FLOAT: appendFormatted(out, "FLOAT(%f),\n", static_cast<double>(value.asFloat())); return;
    case Value::Type::DOUBLE: appendFormatted(out, "DOUBLE(%f),\n", value.asDouble()); return;
    case Value::Type::BOOLEAN: out += value.asBool() ? "BOOLEAN(true),\n" : "BOOLEAN(false),\n"; return;
    case Value::Type::STRING: out += "STRING(" + value.asString() + "),\n"; return;
    case Value::Type::VECTOR: {
        const ValueVector& vector = value.asValueVector();
        out += "VECTOR(" + std::to_string(vector.size()) + ")(\n";
        for (const Value& element : vector) {
            appendIndent(out, level);
            _appendDump(out, element, level + 1);
        }
        appendIndent(out, closingIndent);
        out += "),\n";
        return;
    }
    case Value::Type::MAP: {
        const ValueMap& map = value.asValueMap();
        out += "MAP(" + std::to_string(map.size()) + "){\n";
        for (const auto& [key, element] : map) {
            appendIndent(out, level);
            out += "\"" + key + "\": ";
            _appendDump(out, element, level + 1);
        }
        appendIndent(out, closingIndent);
        out += "},\n";
        return;
    }
    case Value::Type::INT_KEY_MAP: {
        const ValueMapIntKey& map = value.asIntKeyMap();
        out += "INT_KEY_MAP(" + std::to_string(map.size()) + "){\n";
        for (const auto& [key, element] : map) {
            appendIndent(out, level);
            out += "\"" + std::to_string(key) + "\": ";
            _appendDump(out, element, level + 1);
        }
        appendIndent(out, closingIndent);
        out += "},\n";
        return;
    }
    }
    Print::error("%s / 引数 value の getType() の値が不正です。: %d", __PRETTY_FUNCTION__,
                 static_cast<int>(value.getType()));
}

void ValueUtils::valueDump(const Value& value) {
    Print::log("%s / \n%s", __PRETTY_FUNCTION__, getDumpString(value, 1).c_str());
}

void ValueUtils::valueDump(const ValueMap& map) { valueDump(Value(map)); }
