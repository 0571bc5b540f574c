#include "StrUtilsAndroid.h"

#include "jni/JniHelper.h"

std::string StrUtilsAndroid::urlDecode(const std::string& text) {
    return engine::JniHelper::callStaticMethod<std::string>("org/brivel/nativeengine/UtilityAndroid", "urlDecode",
                                                            "(Ljava/lang/String;)Ljava/lang/String;", text);
}
