#include "StrUtilsAndroid.h"

#include "UtilityAndroid.h"
#include "jni/JniHelper.h"

std::string StrUtilsAndroid::urlDecode(const std::string& text) {
    return engine::JniHelper::callStaticMethod<std::string>(UtilityAndroid::CLASS_NAME, "urlDecode",
                                                            "(Ljava/lang/String;)Ljava/lang/String;", text);
}
