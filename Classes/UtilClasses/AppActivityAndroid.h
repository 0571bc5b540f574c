#pragma once
// The Java side's activity, as the bridges reach it: the one AppActivity object that its static
// getInstance returns, and its instance methods called through the engine's JNI helper. A
// missing activity or method is logged by the helper and gives the neutral result. Any thread.

#include "jni/JniHelper.h"

class AppActivityAndroid {
public:
    AppActivityAndroid() = delete;

    // The Java class, by its JNI name.
    static constexpr const char* CLASS_NAME = "org/brivel/nativeengine/AppActivity";

    // Null when the Java side has no activity to give.
    static engine::JniLocalRef<jobject> getInstance();

    // Calls the activity's instance method; R and the arguments as JniHelper::callMethod.
    template <class R = void, class... Args>
    static R callMethod(const char* methodName, const char* signature, const Args&... args) {
        engine::JniLocalRef<jobject> activity = getInstance();
        return engine::JniHelper::callMethod<R>(activity.get(), CLASS_NAME, methodName, signature, args...);
    }
    // Whether the activity has the instance method.
    static bool hasMethod(const char* methodName, const char* signature);
};
