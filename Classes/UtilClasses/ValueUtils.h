#pragma once

// One meaning, for the whole system, of equality, key presence, membership and difference on
// the engine's values, and a readable dump for the log. Static functions only; nothing is kept.
//
// A diff result is a map with exactly the keys "ADDITIONS" (what the newer value has) and
// "DELETIONS" (what the older value has); NONE under both means the two values are equal.

#include <string>

#include "engine/Value.h"

class ValueUtils {
public:
    static bool isEqual(const engine::Value& value1, const engine::Value& value2);
    static bool isContainsValue(const engine::ValueVector& vector, const engine::Value& value);
    // A present key holding NONE counts as present.
    static bool isExistsKey(const engine::ValueMap& map, const std::string& key, bool isShowError = false);
    static bool isExistsKey(const engine::ValueMapIntKey& map, int key, bool isShowError = false);

    static bool checkType(const engine::Value& value, engine::Value::Type type);
    static std::string translateType(engine::Value::Type type);

    // The older value first.
    static engine::ValueMap getDiff(const engine::Value& value1, const engine::Value& value2);
    static engine::ValueMap getDiff(const engine::ValueMap& map1, const engine::ValueMap& map2);
    static engine::ValueMap getMapDiff(const engine::ValueMap& map1, const engine::ValueMap& map2);
    static engine::ValueMap getVectorDiff(const engine::ValueVector& vector1, const engine::ValueVector& vector2);
    static engine::ValueMap getIntKeyMapDiff(const engine::ValueMapIntKey& map1, const engine::ValueMapIntKey& map2);

    // Callers start at level 1. Values read from JSON nest at most JsonUtils::kMaxDepth deep,
    // which bounds the recursion of the dump and of the diff.
    static std::string getDumpString(const engine::Value& value, unsigned level);
    static void valueDump(const engine::Value& value);
    static void valueDump(const engine::ValueMap& map);

private:
    static void _appendDump(std::string& out, const engine::Value& value, unsigned level);
};
