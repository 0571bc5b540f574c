/*
 * Talks to the recorder class in the JVM through JNI, in two directions. The answer() overloads
 * store a value under a method's key, and calls() reads back the arguments recorded under a key.
 * Values cross as Java objects, so numbers are boxed first, and what comes back is reduced to
 * strings.
 */
#include "JavaSide.h"

#include "jni/JniHelper.h"

namespace host {

using engine::JniHelper;
using engine::JniLocalRef;

namespace {

constexpr const char* kRecorder = "org/brivel/nativeengine/Recorder";
constexpr const char* kCall = "org/brivel/nativeengine/Recorder$Call";
// A String key and an Object value, returning nothing. Since the value is an Object, an int or a
// double cannot be passed as it is.
constexpr const char* kProgram = "(Ljava/lang/String;Ljava/lang/Object;)V";

} // namespace

void JavaSide::answer(const std::string& key, const std::string& value) {
    JNIEnv* env = JniHelper::getEnv();
    if (!env) return;
    JniLocalRef<jstring> text = JniHelper::newString(env, value);
    JniHelper::callStaticMethod(kRecorder, "program", kProgram, key, text);
}

// The C++ type of the value picks the Java class: 33 is stored as an Integer, 3.0 as a Double.
void JavaSide::answer(const std::string& key, int value) {
    auto boxed = JniHelper::callStaticMethod<JniLocalRef<jobject>>("java/lang/Integer", "valueOf",
                                                                   "(I)Ljava/lang/Integer;", int32_t(value));
    JniHelper::callStaticMethod(kRecorder, "program", kProgram, key, boxed);
}

void JavaSide::answer(const std::string& key, double value) {
    auto boxed = JniHelper::callStaticMethod<JniLocalRef<jobject>>("java/lang/Double", "valueOf",
                                                                   "(D)Ljava/lang/Double;", value);
    JniHelper::callStaticMethod(kRecorder, "program", kProgram, key, boxed);
}

void JavaSide::actAsDevice(const std::string& apiBase, const std::string& webBase, const std::string& deviceId,
                           const std::string& cachePath) {
    answer("UtilityAndroid.getApiUrl", apiBase);
    answer("UtilityAndroid.getWebUrl", webBase);
    answer("UtilityAndroid.getUUID", deviceId);
    answer("UtilityAndroid.getAppVersion", std::string("1.0.0"));
    answer("UtilityAndroid.getDeviceName", std::string("bne-host"));
    answer("UtilityAndroid.getOSVersion", 33);
    answer("UtilityAndroid.getCachePath", cachePath);
    answer("AppActivity.movieSeconds", kMovieSeconds);
    answer("AppActivity.agreementAnswer", kAgreementAccepted);
}

// Gives an empty list when there is no JNI environment, no array, or no field to read, so a caller
// cannot tell these from a key that was never called.
std::vector<std::vector<std::string>> JavaSide::calls(const std::string& key) {
    std::vector<std::vector<std::string>> result;
    JNIEnv* env = JniHelper::getEnv();
    if (!env) return result;
    auto found = JniHelper::callStaticMethod<JniLocalRef<jobject>>(
        kRecorder, "calls", "(Ljava/lang/String;)[Lorg/brivel/nativeengine/Recorder$Call;", key);
    auto* array = static_cast<jobjectArray>(found.get());
    if (!array) return result;
    jclass callClass = JniHelper::findClass(kCall);
    jfieldID argsField = callClass ? env->GetFieldID(callClass, "args", "[Ljava/lang/Object;") : nullptr;
    if (!argsField) return result;
    jclass stringClass = env->FindClass("java/lang/String");
    for (jsize i = 0, n = env->GetArrayLength(array); i < n; ++i) {
        // The wrappers drop their local references on each pass, so a long record does not fill
        // the JVM's local reference table.
        JniLocalRef<jobject> call(env, env->GetObjectArrayElement(array, i));
        JniLocalRef<jobject> args(env, env->GetObjectField(call.get(), argsField));
        std::vector<std::string> strings;
        for (jsize k = 0, m = env->GetArrayLength(static_cast<jobjectArray>(args.get())); k < m; ++k) {
            JniLocalRef<jobject> arg(env, env->GetObjectArrayElement(static_cast<jobjectArray>(args.get()), k));
            // The null test must come first, because JNI's IsInstanceOf answers true for a null
            // object. Null and non-string arguments become empty strings, which keeps the others
            // at their positions: ("a", 5, "b") gives "a", "", "b".
            strings.push_back(arg && env->IsInstanceOf(arg.get(), stringClass)
                                  ? JniHelper::toStdString(env, static_cast<jstring>(arg.get()))
                                  : std::string());
        }
        result.push_back(std::move(strings));
    }
    if (stringClass) env->DeleteLocalRef(stringClass);
    return result;
}

} // namespace host
