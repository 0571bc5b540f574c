/*
 * Wraps plain C++ values in engine values for test tables. The lower-case vec, map and intMap
 * return bare containers, for functions that take one, while V, M and IM wrap the same containers
 * in a Value so that they can be nested.
 */
#pragma once
// Short builders for engine values, so that tables of cases read like the values they hold.

#include <initializer_list>
#include <string>
#include <utility>

#include "engine/Value.h"

namespace bnetest::values {

using engine::Value;

inline Value none() { return Value(); }
// The parameter type picks the Value constructor, so byte(1), i(1), f(1) and d(1) are built from
// four different C++ types although the number is the same.
inline Value byte(unsigned char v) { return Value(v); }
inline Value i(int v) { return Value(v); }
inline Value f(float v) { return Value(v); }
inline Value d(double v) { return Value(v); }
inline Value b(bool v) { return Value(v); }
inline Value s(const std::string& v) { return Value(v); }

inline engine::ValueVector vec(std::initializer_list<Value> items) { return engine::ValueVector(items); }
inline engine::ValueMap map(std::initializer_list<std::pair<const std::string, Value>> items) {
    return engine::ValueMap(items);
}
inline engine::ValueMapIntKey intMap(std::initializer_list<std::pair<const int, Value>> items) {
    return engine::ValueMapIntKey(items);
}
inline Value V(std::initializer_list<Value> items) { return Value(vec(items)); }
// Nesting example: M({{"a", V({i(1), s("x")})}}) is {"a": [1, "x"]}.
inline Value M(std::initializer_list<std::pair<const std::string, Value>> items) { return Value(map(items)); }
inline Value IM(std::initializer_list<std::pair<const int, Value>> items) { return Value(intMap(items)); }

// A diff result: {"ADDITIONS": additions, "DELETIONS": deletions}.
inline engine::ValueMap diff(Value additions, Value deletions) {
    // Both keys are present even when a side is none().
    engine::ValueMap result;
    result.emplace("ADDITIONS", std::move(additions));
    result.emplace("DELETIONS", std::move(deletions));
    return result;
}

} // namespace bnetest::values
