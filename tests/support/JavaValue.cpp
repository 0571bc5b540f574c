/*
 * Converts between JavaValue and Java objects in both directions. toJava visits the variant and
 * either boxes a primitive through its wrapper class's valueOf or builds a string or array;
 * fromJava tests the object's class and unwraps it with the matching accessor. The two mirror each
 * other, so a type added to JavaValue needs a branch in both.
 */
#include "JavaValue.h"

#include <type_traits>

namespace bnetest {

using engine::JniHelper;
using engine::JniLocalRef;

namespace {

// The signature picks the overload: Integer.valueOf also exists for String, and "(I)" selects the
// one for int. T must therefore be the C++ type that the signature's parameter names.
template <class T> JniLocalRef<jobject> box(const char* className, const char* signature, T v) {
    return JniHelper::callStaticMethod<JniLocalRef<jobject>>(className, "valueOf", signature, v);
}

// JNI's IsInstanceOf answers true for a null object, so fromJava has to deal with null before it
// asks here. A class that is not found counts as no match.
bool is(JNIEnv* env, jobject object, const char* className) {
    jclass c = JniHelper::findClass(className);
    return c && env->IsInstanceOf(object, c);
}

} // namespace

JniLocalRef<jobject> toJava(JNIEnv* env, const JavaValue& value) {
    return std::visit(
        [env](const auto& v) -> JniLocalRef<jobject> {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return {};
            } else if constexpr (std::is_same_v<T, bool>) {
                return box("java/lang/Boolean", "(Z)Ljava/lang/Boolean;", v);
            } else if constexpr (std::is_same_v<T, int32_t>) {
                return box("java/lang/Integer", "(I)Ljava/lang/Integer;", v);
            } else if constexpr (std::is_same_v<T, int64_t>) {
                return box("java/lang/Long", "(J)Ljava/lang/Long;", v);
            } else if constexpr (std::is_same_v<T, float>) {
                return box("java/lang/Float", "(F)Ljava/lang/Float;", v);
            } else if constexpr (std::is_same_v<T, double>) {
                return box("java/lang/Double", "(D)Ljava/lang/Double;", v);
            } else if constexpr (std::is_same_v<T, std::string>) {
                auto s = JniHelper::newString(env, v);
                // release gives the reference up to the returned JniLocalRef, which then is its
                // one owner.
                return {env, s.release()};
            } else if constexpr (std::is_same_v<T, std::vector<uint8_t>>) {
                auto a = JniHelper::newByteArray(env, v);
                return {env, a.release()};
            } else if constexpr (std::is_same_v<T, std::vector<int64_t>>) {
                auto a = JniHelper::newLongArray(env, v);
                return {env, a.release()};
            } else {
                // What remains is the list of strings. A new alternative of the variant would land
                // here too unless it gets its own branch above.
                auto a = JniHelper::newStringArray(env, v);
                return {env, a.release()};
            }
        },
        value);
}

JavaValue fromJava(JNIEnv* env, jobject o) {
    if (!o) return std::monostate{};
    if (is(env, o, "java/lang/String")) return JniHelper::toStdString(env, static_cast<jstring>(o));
    if (is(env, o, "java/lang/Boolean"))
        return JniHelper::callMethod<bool>(o, "java/lang/Boolean", "booleanValue", "()Z");
    if (is(env, o, "java/lang/Integer"))
        return JniHelper::callMethod<int32_t>(o, "java/lang/Integer", "intValue", "()I");
    if (is(env, o, "java/lang/Long")) return JniHelper::callMethod<int64_t>(o, "java/lang/Long", "longValue", "()J");
    if (is(env, o, "java/lang/Float")) return JniHelper::callMethod<float>(o, "java/lang/Float", "floatValue", "()F");
    if (is(env, o, "java/lang/Double"))
        return JniHelper::callMethod<double>(o, "java/lang/Double", "doubleValue", "()D");
    if (is(env, o, "[B")) return JniHelper::toBytes(env, static_cast<jbyteArray>(o));
    if (is(env, o, "[J")) return JniHelper::toLongs(env, static_cast<jlongArray>(o));
    if (is(env, o, "[Ljava/lang/String;")) return JniHelper::toStrings(env, static_cast<jobjectArray>(o));
    // This direction loses the type: a java.lang.Short of 5 comes back as the string "5", which
    // toJava would turn into a String.
    return JniHelper::callMethod<std::string>(o, "java/lang/Object", "toString", "()Ljava/lang/String;");
}

} // namespace bnetest
