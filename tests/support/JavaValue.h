#pragma once
// A value as the Java stand-ins see it: an argument they recorded, an answer programmed for
// them, what a method run on a Java thread returned. Boxed on the Java side (Integer, Long,
// Boolean, Float, Double, String, byte[], long[], String[]); monostate is null.

#include <jni.h>

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "jni/JniHelper.h"

namespace bnetest {

using JavaValue = std::variant<std::monostate, bool, int32_t, int64_t, float, double, std::string, std::vector<uint8_t>,
                               std::vector<int64_t>, std::vector<std::string>>;

// The boxed Java object of a value (null for monostate).
engine::JniLocalRef<jobject> toJava(JNIEnv* env, const JavaValue& value);
// The value of a boxed Java object; an object of another class reads as its toString text.
JavaValue fromJava(JNIEnv* env, jobject object);

} // namespace bnetest
