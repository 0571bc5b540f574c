/*
 * Asks Java for the activity on each request and keeps no reference to it between calls.
 */
#include "AppActivityAndroid.h"

using engine::JniHelper;

engine::JniLocalRef<jobject> AppActivityAndroid::getInstance() {
    return JniHelper::callStaticMethod<engine::JniLocalRef<jobject>>(CLASS_NAME, "getInstance",
                                                                     "()Lorg/brivel/nativeengine/AppActivity;");
}

// Looks only at the class, so it needs no activity object and calls nothing.
bool AppActivityAndroid::hasMethod(const char* methodName, const char* signature) {
    engine::JniMethodInfo info;
    return JniHelper::getMethodInfo(info, CLASS_NAME, methodName, signature);
}
