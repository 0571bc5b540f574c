/*
 * Looks the Java method up before calling it, since the call itself reports nothing back; true
 * means the method exists, not that a page was opened.
 */
#include "AndroidShareManager.h"

#include "UtilityAndroid.h"
#include "jni/JniHelper.h"

bool AndroidShareManager::openURL(const std::string& url, const std::string& failureMessage) {
    constexpr const char* signature = "(Ljava/lang/String;Ljava/lang/String;)V";
    engine::JniMethodInfo info;
    if (!engine::JniHelper::getStaticMethodInfo(info, UtilityAndroid::CLASS_NAME, "openURL", signature)) return false;
    engine::JniHelper::callStaticMethod(UtilityAndroid::CLASS_NAME, "openURL", signature, url, failureMessage);
    return true;
}
